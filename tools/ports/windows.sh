#!/usr/bin/env bash
# tools/ports/windows.sh [BUILD]: the Windows x86-64 port, cross-built with
# mingw-w64 and checked under Wine. Builds SDL2, libpng and zlib once into
# BUILD/deps, cross-builds the runtime, the programs and their tests into
# BUILD/atelier, runs the tests that make sense on Windows, checks that the
# generator writes the same files as on Linux and that the captures of all
# seven programs (every third frame and the last) match
# tools/captures/expected.sha256. BUILD defaults to
# build-windows.
#
# What runs differently under Wine, and why:
# - left out: the Xvfb tests (runtime.xvfb_*: they drive the X11 windows of
#   Linux programs), the long runs (tools/soak reads Linux's /proc; not
#   built), captures.identical, which runs below with Wine as its runner (on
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
. tools/ports/windows-build.sh
. tools/ports/generator-check.sh
root=$(realpath -m "${1:-build-windows}")
jobs=$(nproc)
start=$SECONDS
step() { echo "== windows: $1 ($((SECONDS - start)) s)"; }

step "libraries and cross-build"
windows_build "$root"
build=$root/atelier
wine=$windows_wine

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
  -E '^(runtime\.xvfb_|captures\.identical$|captures\.threads_|tools\.|outside\.subdirectory$)' || status=1

step "generator against Linux"
port_generator_matches "$build" windows || status=1

step "captures under Wine"
# Every frame is drawn; every third and the last are written and compared.
ATELIER_COMPARE_EVERY=${ATELIER_COMPARE_EVERY:-3} ATELIER_COMPARE_RUNNER="$wine" \
  bash tools/compare-captures.sh "$build" || status=1

step "the shared zip"
# As a friend gets it: unpacked under a path with a space, started from
# another folder, tanks.exe (a GUI program) finds its data beside it and draws
# the frames recorded on Linux.
check_shared_zip() (
  here=$PWD
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/atelier-zip.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  ATELIER_PACKAGE_DIST="$scratch/dist" bash tools/package.sh tanks windows >"$scratch/package.log" 2>&1 ||
    { tail -5 "$scratch/package.log"; echo "windows: ./run --package tanks windows failed"; return 1; }
  games="$scratch/a friend's games"
  mkdir -p "$games" "$scratch/elsewhere"
  python3 -m zipfile -e "$scratch/dist/tanks-windows-x86_64.zip" "$games"
  exe="$games/tanks/tanks.exe"
  headers=$(x86_64-w64-mingw32-objdump -p "$exe")
  grep -q 'Subsystem.*Windows GUI' <<<"$headers" || { echo "windows: tanks.exe is not a GUI program"; return 1; }
  (cd "$scratch/elsewhere" && env -i PATH="$PATH" HOME="$HOME" WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all \
      ATELIER_BACKEND=headless ATELIER_SCRIPT="$here/tools/captures/input.script" \
      ATELIER_FRAMES=20 ATELIER_CAPTURE="$scratch/shared" "$wine" "$exe") >"$scratch/run.log" 2>&1 ||
    { tail -5 "$scratch/run.log"; echo "windows: the unpacked tanks.exe failed"; return 1; }
  want=$(awk '$2 == "tanks/frame-000020.png" { print $1 }' tools/captures/expected.sha256)
  got=$(sha256sum "$scratch/shared/frame-000020.png" 2>/dev/null | cut -d' ' -f1)
  [ -n "$want" ] && [ "$want" = "$got" ] || { echo "windows: the unpacked tanks.exe drew another frame 20"; return 1; }
  echo "windows: tanks packed, unpacked under a path with a space and run from elsewhere: frame 20 as on Linux"
)
check_shared_zip || status=1

step "done, status $status"
exit $status
