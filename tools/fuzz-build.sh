# Configures and builds the libFuzzer targets with clang in build-fuzz, as the
# sanitized build of tools/sanitized-build.sh. Sourced by ./fuzz and ./test
# after tools/deps.sh.
. "$(dirname "${BASH_SOURCE[0]}")/sanitized-build.sh"

atelier_fuzz_build() {
  atelier_need "${ATELIER_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
  cmake -S . -B "${ATELIER_FUZZ_BUILD:-build-fuzz}" "${ATELIER_SANITIZED_CONFIG[@]}" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DATELIER_FUZZ=ON -DATELIER_TESTS=OFF >/dev/null
  local targets=()
  local f
  for f in fuzzing/*.cpp; do
    f=${f##*/}
    targets+=("fuzz_${f%.cpp}")
  done
  cmake --build "${ATELIER_FUZZ_BUILD:-build-fuzz}" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}"
}
