# Sourced by tools/ports/windows.sh and tools/package.sh: the Windows x86-64
# cross-build with mingw-w64, its programs and tests run under Wine.
#   windows_build ROOT [TARGET...]  builds the libraries into ROOT/deps once,
#                                   configures ROOT/atelier and builds the
#                                   targets (default: everything)
# Afterwards windows_wine names Wine, and one Wine server runs for the
# caller's whole run in the build's own prefix (stopped when the caller ends).
here_windows_build=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$here_windows_build/tools/deps.sh"

windows_build() {
  local root=$1; shift
  local build=$root/atelier
  atelier_need "${ATELIER_BUILD_PACKAGES[@]}" "${ATELIER_WINDOWS_PACKAGES[@]}"
  bash "$here_windows_build/tools/ports/windows-deps.sh" "$root/deps"
  # Optimised as ./run builds, without debug information, which only slows the cross-build.
  cmake -S "$here_windows_build" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$here_windows_build/cmake/toolchains/mingw-w64.cmake" \
    -DATELIER_WINDOWS_DEPS="$root/deps" -DATELIER_TESTS=ON >/dev/null
  windows_wine=$(sed -n 's/^ATELIER_WINE:FILEPATH=//p' "$build/CMakeCache.txt")
  local wineserver
  wineserver=$(dirname "$windows_wine")/wineserver
  export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all
  # One Wine server for the whole run, started on its own: a server that a test
  # started would hold that test's output open until the server ended (ctest
  # waited minutes for such tests), and every new server costs a start.
  "$wineserver" -p >/dev/null 2>&1 </dev/null || true
  windows_wineserver=$wineserver
  trap '"$windows_wineserver" -k 2>/dev/null || true' EXIT
  # A prefix of our own, made before anything runs in it (the generator runs in
  # the build). Its services start here, with their output on /dev/null, and the
  # server keeps them for the whole run: started by a test, they would hold that
  # test's output open in the same way.
  if [ -f "$WINEPREFIX/system.reg" ]; then "$windows_wine" cmd /c exit; else "$windows_wine" wineboot -i; fi >/dev/null 2>&1 </dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$build" -j "$(nproc)" --target "$@"
  else
    cmake --build "$build" -j "$(nproc)"
  fi
}
