#!/usr/bin/env bash
# tools/soak-all.sh [FRAMES [SEED]]: the long runs at full length. Builds the
# sanitized tree of ./test and runs every program headless for FRAMES frames
# (default 100000) with a seeded random script, all seven side by side, then
# prints each one's memory figures.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-100000}
seed=${2:-7}
. tools/deps.sh
atelier_need "${ATELIER_BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev
build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DATELIER_SANITIZE=ON -DATELIER_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for p in isomap isoedit tanks bumpcube heightwire heightedit wavegrid; do
  "$build/bin/soak" "$PWD/$build/bin" "$PWD/$build/assets" "$p" "$frames" "$seed" > "$build/soak-$p.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$build"/soak-*.log
exit $status
