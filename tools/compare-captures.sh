#!/usr/bin/env bash
# tools/compare-captures.sh BUILD [--record]: runs the programs of programs.txt headless
# from BUILD/bin in BUILD/assets with the fixed input of tools/captures, every
# frame captured, and compares the SHA-256 of every capture with
# tools/captures/expected.sha256. --record writes that list anew instead.
# Any pixel that changes changes a capture, so this guards every redesign.
# ATELIER_COMPARE_EVERY=N captures and compares only frames 1, 1+N, 1+2N, ... and
# the last (every frame is still drawn): for emulators, where writing a PNG
# costs far more than drawing the frame.
# ATELIER_COMPARE_FRAMES=N runs the first N frames only (compared with the
# list's first N); ATELIER_THREADS passes through to the programs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mode=${2:-compare}
frames=${ATELIER_COMPARE_FRAMES:-300}
every=${ATELIER_COMPARE_EVERY:-1}
if [ "$every" -gt 1 ]; then
  captured=$( (seq 1 "$every" "$frames"; echo "$frames") | sort -un | paste -sd, -)
else
  captured=all
fi
. "$here/programs.sh"
all_programs=$(atelier_programs | tr '\n' ' ')
all_programs=${all_programs% }
programs=${ATELIER_COMPARE_PROGRAMS:-$all_programs}
out=$(mktemp -d "${TMPDIR:-/tmp}/atelier-captures.XXXXXX")
trap 'rm -rf "$out"' EXIT

pids=()
for name in $programs; do
  (cd "$build/assets/$name" &&
    for v in $(compgen -e | grep '^ATELIER_' | grep -v '^ATELIER_COMPARE_\|^ATELIER_THREADS$\|^ATELIER_TEST_PIXEL_LOOPS$'); do unset "$v"; done &&
    ATELIER_BACKEND=headless ATELIER_SCRIPT="$here/captures/input.script" ATELIER_FRAMES="$frames" \
    ATELIER_CAPTURE="$out/$name" ATELIER_CAPTURE_FRAMES="$captured" ATELIER_OPEN_FILE=samples/hills.bmp \
    ${ATELIER_COMPARE_RUNNER:-} "$build/bin/$name$(test -e "$build/bin/$name.exe" && echo .exe)" \
      >"$out/$name.log" 2>&1) &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
if [ $status -ne 0 ]; then
  for name in $programs; do echo "== $name"; tail -5 "$out/$name.log"; done >&2
  echo "compare-captures: a program failed" >&2
  exit 1
fi

(cd "$out" && for name in $programs; do
   find "$name" -name 'frame-*.png' | LC_ALL=C sort | xargs sha256sum
 done) > "$out/actual.sha256"

if [ "$mode" = --record ]; then
  [ "$captured" = all ] || { echo "compare-captures: --record takes every frame; unset ATELIER_COMPARE_EVERY" >&2; exit 2; }
  cp "$out/actual.sha256" "$here/captures/expected.sha256"
  echo "recorded $(wc -l < "$out/actual.sha256") captures"
  exit 0
fi
expected="$here/captures/expected.sha256"
if [ "$programs" != "$all_programs" ] || [ "$captured" != all ] || [ "$frames" != 300 ]; then
  frame_names='[0-9]+'
  [ "$captured" != all ] && frame_names=$(echo "$captured" | tr ',' '\n' | xargs printf '%06d\n' | paste -sd'|' -)
  grep -E "^[0-9a-f]+  ($(echo $programs | tr ' ' '|'))/frame-($frame_names)\.png$" "$expected" |
    awk -v last="$frames" '{ n = $2; sub(/.*frame-/, "", n); sub(/\.png$/, "", n); if (n + 0 <= last) print }' \
    > "$out/expected.sha256"
  expected="$out/expected.sha256"
fi
if ! diff -q "$expected" "$out/actual.sha256" >/dev/null; then
  echo "compare-captures: captures differ from tools/captures/expected.sha256:" >&2
  diff "$expected" "$out/actual.sha256" | grep '^[<>]' | head -20 >&2
  exit 1
fi
echo "compare-captures: $(wc -l < "$out/actual.sha256") captures identical"
