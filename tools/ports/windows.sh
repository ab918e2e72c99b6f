#!/usr/bin/env bash
# tools/ports/windows.sh [BUILD]: the Windows x86-64 port, cross-built with
# mingw-w64 and checked under Wine. Builds SDL2, libpng, zlib, libogg and libvorbis once into
# BUILD/deps, cross-builds the runtime, the programs and their tests into
# BUILD/atelier, runs the tests that make sense on Windows, checks that the
# generator writes the same files as on Linux and that the captures of all
# seven programs (every third frame and the last) match
# tools/captures/expected.sha256, and the sound capture of examples/sound
# tools/captures/sound.sha256. BUILD defaults to
# build-windows.
#
# What runs differently under Wine, and why:
# - left out: the Xvfb tests (runtime.xvfb_*: they drive the X11 windows of
#   Linux programs), the long runs (tools/soak reads Linux's /proc; not
#   built), captures.sound, which runs below with Wine as its runner,
#   captures.identical, which runs below with Wine as its runner (on
#   the default count of drawing threads), the captures at each count of
#   drawing threads (captures.threads_*), and the checks that do not depend on
#   the system (tools.*, outside.subdirectory), which ./test runs;
# - in their Windows form: FIFOs become a pipe that a server offers but never
#   writes, NUL and CON; an unreadable file is one that another handle holds
#   open without sharing; a 64 GiB file is made sparse the Windows way; the
#   bumpcube priority check asks for the high priority class; links in a
#   listed folder become entries of the same kinds;
# - without a Windows counterpart, so not built or skipped there: standard
#   streams closed at start (a Windows process gets its handles from its
#   parent), the full disk and the run killed by a signal (a small tmpfs
#   mounted for the test), the zenity, kdialog and terminal requesters
#   (Windows asks through its own Open dialog, which needs a person), names
#   Windows cannot hold ("...", a backslash), and the tile-table script (a
#   Python tool of the Linux checkout).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/deps.sh
. tools/ports/generator-check.sh
atelier_need "${ATELIER_BUILD_PACKAGES[@]}" "${ATELIER_WINDOWS_PACKAGES[@]}"
root=$(realpath -m "${1:-build-windows}")
jobs=$(nproc)
start=$SECONDS
step() { echo "== windows: $1 ($((SECONDS - start)) s)"; }

step "libraries"
bash tools/ports/windows-deps.sh "$root/deps"

step "cross-build"
build=$root/atelier
# Optimised as ./run builds, without debug information, which only slows the cross-build.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64.cmake" -DATELIER_WINDOWS_DEPS="$root/deps" \
  -DATELIER_TESTS=ON >/dev/null
wine=$(sed -n 's/^ATELIER_WINE:FILEPATH=//p' "$build/CMakeCache.txt")
wineserver=$(dirname "$wine")/wineserver
export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all
# One Wine server for the whole run, started on its own: a server that a test
# started would hold that test's output open until the server ended (ctest
# waited minutes for such tests), and every new server costs a start.
"$wineserver" -p >/dev/null 2>&1 </dev/null || true
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# A prefix of our own, made before anything runs in it (the generator runs in
# the build). Its services start here, with their output on /dev/null, and the
# server keeps them for the whole run: started by a test, they would hold that
# test's output open in the same way.
if [ -f "$WINEPREFIX/system.reg" ]; then "$wine" cmd /c exit; else "$wine" wineboot -i; fi >/dev/null 2>&1 </dev/null
cmake --build "$build" -j "$jobs"

step "tests under Wine"
# Left out (see above): the Xvfb tests, the capture comparisons, which run
# below with Wine as their runner, and what does not depend on the system the
# programs run on, which ./test checks: the tools' own tests (tools.*: shell
# scripts of this machine; new_program builds a whole program again) and the
# runtime built a second time as another project's subdirectory. Wine, busy,
# now and then fails to start a process (error 1359): a failed test gets one
# more run.
status=0
# Twice as many at once as there are cores: a test under Wine mostly waits for its start.
ctest --test-dir "$build" --output-on-failure -j $((jobs * 2)) --timeout 900 --repeat until-pass:2 \
  -E '^(runtime\.xvfb_|captures\.identical$|captures\.sound$|captures\.threads_|tools\.|outside\.subdirectory$)' || status=1

step "generator against Linux"
port_generator_matches "$build" windows || status=1

step "captures under Wine"
# Every frame is drawn; every third and the last are written and compared.
ATELIER_COMPARE_EVERY=${ATELIER_COMPARE_EVERY:-3} ATELIER_COMPARE_RUNNER="$wine" \
  bash tools/compare-captures.sh "$build" || status=1

step "sound capture under Wine"
# Headless, as the capture is compared everywhere; the sdl backend under Wine
# has no sound device and plays to nothing.
ATELIER_COMPARE_RUNNER="$wine" tools/compare-sound-capture.sh "$build" || status=1

step "done, status $status"
exit $status
