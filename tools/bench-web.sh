#!/usr/bin/env bash
# tools/bench-web.sh NATIVE WEB: times each program's node build (WEB/bin/NAME
# under node) against its native build (NATIVE/bin/NAME), both headless on one
# drawing thread with the fixed script of tools/captures and nothing captured,
# and prints one line per program ending `wasm/native: R`.
#
# A frame's time is (T(N) - T(1)) / (N - 1), T(N) being the time of a whole
# run of N frames: what start-up costs (node itself, compiling the wasm,
# reading the assets) falls out. N is 2400 frames, the script's 300 and then
# the program going on with the script's last input, so that node's start-up,
# which varies by some milliseconds, is lost in the time of the quickest
# program's frames; the same N every time, so that runs compare the same
# frames. Each side runs RUNS times, the two sides in turn, and the median
# counts. ATELIER_BENCH_WEB_FRAMES (N, default 2400), ATELIER_BENCH_WEB_RUNS
# (default 5) and ATELIER_BENCH_WEB_PROGRAMS (default all seven) change that.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
frames=${ATELIER_BENCH_WEB_FRAMES:-2400}
runs=${ATELIER_BENCH_WEB_RUNS:-5}
[[ "$frames" =~ ^[0-9]+$ && "$frames" -gt 1 ]] ||
  { echo "bench-web: ATELIER_BENCH_WEB_FRAMES is a number of frames above 1, not '$frames'" >&2; exit 2; }
[[ "$runs" =~ ^[0-9]+$ && "$runs" -gt 0 ]] ||
  { echo "bench-web: ATELIER_BENCH_WEB_RUNS is a number of runs above 0, not '$runs'" >&2; exit 2; }
[ $# -eq 2 ] && [ -d "$1/bin" ] && [ -d "$2/bin" ] ||
  { echo "bench-web: expected the native build folder and the web build folder, each with bin/" >&2; exit 2; }
native=$(cd "$1" && pwd)
web=$(cd "$2" && pwd)
. "$here/programs.sh"
programs=${ATELIER_BENCH_WEB_PROGRAMS:-$(atelier_programs | paste -sd' ' -)}

# Microseconds one run of BIN takes for N frames in NAME's data folder, given
# as: NAME N RUNNER... BIN
run_time() {
  local name=$1 n=$2
  shift 2
  local start end
  start=${EPOCHREALTIME/./}
  (cd "$native/assets/$name" &&
    for v in $(compgen -e | grep '^ATELIER_' | grep -v '^ATELIER_TEST_PIXEL_LOOPS$'); do unset "$v"; done &&
    ATELIER_BACKEND=headless ATELIER_SCRIPT="$here/captures/input.script" ATELIER_FRAMES="$n" \
      ATELIER_THREADS=1 ATELIER_OPEN_FILE=samples/hills.bmp "$@" >/dev/null 2>"$log") ||
    { echo "bench-web: $* failed for $name:" >&2; tail -5 "$log" >&2; exit 1; }
  end=${EPOCHREALTIME/./}
  echo $((end - start))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

log=$(mktemp "${TMPDIR:-/tmp}/atelier-bench-web.XXXXXX")
trap 'rm -f "$log"' EXIT
node=(node --no-experimental-fetch)
echo "a frame's time: the median of $runs runs of $frames frames less a run of 1, one drawing thread"
for name in $programs; do
  n_times=() w_times=()
  for _ in $(seq "$runs"); do
    long=$(run_time "$name" "$frames" "$native/bin/$name")
    short=$(run_time "$name" 1 "$native/bin/$name")
    n_times+=($((long - short)))
    long=$(run_time "$name" "$frames" "${node[@]}" "$web/bin/$name")
    short=$(run_time "$name" 1 "${node[@]}" "$web/bin/$name")
    w_times+=($((long - short)))
  done
  n=$(printf '%s\n' "${n_times[@]}" | median)
  w=$(printf '%s\n' "${w_times[@]}" | median)
  awk -v name="$name" -v n="$n" -v w="$w" -v f="$frames" 'BEGIN {
    printf "%-11s native %8.1f us  wasm %8.1f us  wasm/native: %.2f\n", name, n / (f - 1), w / (f - 1), w / n }'
done
