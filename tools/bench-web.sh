#!/usr/bin/env bash
# tools/bench-web.sh NATIVE WEB: times each program's node build (WEB/bin/NAME
# under node) against its native build (NATIVE/bin/NAME), both headless on one
# drawing thread with the fixed script of tools/captures and nothing captured,
# and prints one line per program ending `wasm/native: R`.
#
# A frame's time is (T(N) - T(1)) / (N - 1), T(N) being the time of a whole
# run of N frames: what start-up costs (node itself, compiling the wasm,
# reading the assets) falls out. N is the script's 300 frames, doubled until
# the native run of N frames takes half a second, so that node's start-up,
# which varies by some milliseconds, is lost in the time measured (past frame
# 300 the program goes on with the script's last input). Each side
# runs RUNS times, the two sides in turn, and the median counts.
# ATELIER_BENCH_WEB_FRAMES (N for every program), ATELIER_BENCH_WEB_RUNS
# (default 5) and ATELIER_BENCH_WEB_PROGRAMS (default all seven) change that.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fixed_frames=${ATELIER_BENCH_WEB_FRAMES:-}
runs=${ATELIER_BENCH_WEB_RUNS:-5}
[[ -z "$fixed_frames" || ("$fixed_frames" =~ ^[0-9]+$ && "$fixed_frames" -gt 1) ]] ||
  { echo "bench-web: ATELIER_BENCH_WEB_FRAMES is a number of frames above 1, not '$fixed_frames'" >&2; exit 2; }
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
echo "a frame's time: the median of $runs runs of N frames less a run of 1, one drawing thread"
for name in $programs; do
  frames=$fixed_frames
  if [ -z "$frames" ]; then
    t=$(run_time "$name" 300 "$native/bin/$name")
    frames=300
    while [ $((t * frames / 300)) -lt 500000 ] && [ "$frames" -lt 76800 ]; do frames=$((frames * 2)); done
  fi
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
    printf "%-11s %6d frames  native %8.1f us  wasm %8.1f us  wasm/native: %.2f\n", name, f, n / (f - 1), w / (f - 1), w / n }'
done
