# Configures and builds the libFuzzer targets with clang in build-fuzz.
# Sourced by ./fuzz and ./test after tools/deps.sh.
atelier_fuzz_build() {
  atelier_need "${ATELIER_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
  cmake -S . -B "${ATELIER_FUZZ_BUILD:-build-fuzz}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DATELIER_SANITIZE=ON -DATELIER_FUZZ=ON -DATELIER_TESTS=OFF >/dev/null
  local targets=()
  local f
  for f in fuzzing/*.cpp; do
    f=${f##*/}
    targets+=("fuzz_${f%.cpp}")
  done
  cmake --build "${ATELIER_FUZZ_BUILD:-build-fuzz}" -j "$(nproc)" --target "${targets[@]}"
}
