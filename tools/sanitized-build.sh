# The sanitized build of ./test, tools/soak-all.sh and the fuzz targets,
# configured in one place. Sourced after tools/deps.sh:
#   ATELIER_SANITIZED_CONFIG        the configure options: lightly optimised, with
#                                   AddressSanitizer and UndefinedBehaviorSanitizer
#   atelier_sanitized_build BUILD   configures BUILD so, with the tests, and builds it
#   atelier_sanitizer_options       exports how the sanitizers report
ATELIER_SANITIZED_CONFIG=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DATELIER_SANITIZE=ON)

atelier_sanitized_build() {
  local build=$1
  cmake -S . -B "$build" "${ATELIER_SANITIZED_CONFIG[@]}" -DATELIER_TESTS=ON >/dev/null
  cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

atelier_lsan_suppressions="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"

atelier_sanitizer_options() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$atelier_lsan_suppressions"
}
