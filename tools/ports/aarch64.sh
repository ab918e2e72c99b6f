#!/usr/bin/env bash
# tools/ports/aarch64.sh: the 64-bit ARM Linux port, checked on this machine.
# Installs what is missing (Debian's cross compiler, the arm64 libraries,
# qemu's user mode), cross-builds everything into build-aarch64 (the pixel
# loops in their portable form and their SSE2 form on NEON through SIMDe, the
# latter drawing), runs the runtime and program tests
# under qemu, checks that the asset generator writes the same files as on
# x86-64, and compares every tenth capture of the seven programs, and the
# last, with the list recorded on x86-64 (every frame is drawn). Exits
# non-zero on any failure.
#
# Left to the x86-64 run of ./test: the sanitizers (LeakSanitizer does not run
# under qemu, and the rest would double the emulated time), the long runs
# (soak.*, memory growth over thousands of frames), the fuzz replay, and the
# windowed tests on a virtual X display (runtime.xvfb_*: they hold a key for
# half a second, which an emulated frame on a busy machine can outlast; the
# window system path is the same on every processor), the captures at each
# count of drawing threads (captures.threads_*: those below are drawn on the
# default count), and the tests of the build itself (outside.*: another
# project built against the installed runtime, the same CMake and pkg-config
# on every processor; tools.*: the repository's scripts, which run x86-64 code
# whatever the target).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/deps.sh
. tools/ports/generator-check.sh
start=$SECONDS
step() { echo "== aarch64: $* ($((SECONDS - start)) s)"; }

step "packages"
atelier_need_architecture arm64
atelier_need "${ATELIER_BUILD_PACKAGES[@]}" "${ATELIER_AARCH64_PACKAGES[@]}"

# Tests that start a program as a child process exec an arm64 file: the
# kernel must hand those to qemu.
binfmt=/proc/sys/fs/binfmt_misc
if ! grep -qx enabled "$binfmt/qemu-aarch64" 2>/dev/null; then
  step "handing arm64 programs to qemu"
  [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
  update-binfmts --enable qemu-aarch64
  grep -qx enabled "$binfmt/qemu-aarch64" || { echo "aarch64: binfmt_misc has no qemu-aarch64 entry" >&2; exit 1; }
fi

build=build-aarch64
step "building into $build"
# -O2 without NDEBUG, as the tests expect assertions to hold.
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 \
  -DATELIER_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

status=0
step "runtime and program tests under qemu"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900 \
  -E '^(soak\.|captures\.identical$|captures\.sound$|runtime\.xvfb_|captures\.threads_|outside\.|tools\.)' || status=1

step "the generator's files against those of an x86-64 generator"
port_generator_matches "$build" aarch64 || status=1

step "captures against the x86-64 list"
# Every frame is drawn; every tenth and the last are written and compared, as
# compressing a PNG under qemu costs some fifteen times drawing the frame.
ATELIER_COMPARE_EVERY=${ATELIER_COMPARE_EVERY:-10} ATELIER_COMPARE_RUNNER=qemu-aarch64-static \
  tools/compare-captures.sh "$build" || status=1

step "sound capture against the x86-64 one"
ATELIER_COMPARE_RUNNER=qemu-aarch64-static tools/compare-sound-capture.sh "$build" || status=1

step "done, status $status"
exit $status
