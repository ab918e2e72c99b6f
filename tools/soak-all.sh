#!/usr/bin/env bash
# tools/soak-all.sh [FRAMES [SEED]]: the long runs at full length. Builds the
# sanitized tree of ./test and runs every program headless for FRAMES frames
# (default 100000) with a seeded random script, all of programs.txt side by side, then
# prints each one's memory figures.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-100000}
seed=${2:-7}
. tools/deps.sh
atelier_need "${ATELIER_BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev
. tools/sanitized-build.sh
. tools/programs.sh
build=build-test
atelier_sanitized_build "$build"
atelier_sanitizer_options
pids=()
for p in $(atelier_programs); do
  "$build/bin/soak" "$PWD/$build/bin" "$PWD/$build/assets" "$p" "$frames" "$seed" > "$build/soak-$p.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$build"/soak-*.log
exit $status
