# The sanitized build of ./test and tools/soak-all.sh, configured in one place.
# Sourced after tools/deps.sh:
#   atelier_sanitized_build BUILD   configures and builds BUILD with
#                                   AddressSanitizer and UndefinedBehaviorSanitizer
#   atelier_sanitizer_options       exports how the sanitizers report
atelier_sanitized_build() {
  local build=$1
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DATELIER_SANITIZE=ON -DATELIER_TESTS=ON >/dev/null
  cmake --build "$build" -j "$(nproc)"
}

atelier_lsan_suppressions="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"

atelier_sanitizer_options() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$atelier_lsan_suppressions"
}
