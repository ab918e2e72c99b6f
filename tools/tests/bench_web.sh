#!/usr/bin/env bash
# tools/bench-web.sh against stand-in builds: programs that note what they were
# started with and take a fixed time per frame, node a stand-in on PATH. Each
# run must be headless on one drawing thread, with the captures' script, in the
# program's data folder, with none of the caller's other settings (a capture
# would be timed with the frames); each program gets its one line, with web
# time over native time; a failing program stops the tool and is named.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "bench_web: $*" >&2; failures=$((failures + 1)); }

# A stand-in program: notes its settings and folder, then sleeps MS
# milliseconds per frame; exits 3 at once where ATELIER_FRAMES is 7.
stand_in() {
  local file=$1 side=$2 ms=$3
  cat >"$file" <<EOF
#!/usr/bin/env bash
echo "$side \$(basename "\$0") dir=\$PWD \$(env | grep '^ATELIER_' | sort | tr '\n' ' ')" >>"$scratch/started"
[ "\$ATELIER_FRAMES" = 7 ] && { echo "no such sprite" >&2; exit 3; }
sleep "\$(awk -v n="\$ATELIER_FRAMES" 'BEGIN { print n * $ms / 1000 }')"
EOF
  chmod +x "$file"
}
mkdir -p "$scratch/native/bin" "$scratch/web/bin" "$scratch/path"
for name in isomap tanks; do
  mkdir -p "$scratch/native/assets/$name"
  # Long enough frames that starting a process on a busy machine, some tenths
  # of a second at worst, moves the ratio little.
  stand_in "$scratch/native/bin/$name" native 5
  stand_in "$scratch/web/bin/$name" web 15
done
# node FLAG FILE: runs FILE, checking that node's fetch is off as the build needs.
cat >"$scratch/path/node" <<'EOF'
#!/usr/bin/env bash
[ "$1" = --no-experimental-fetch ] || { echo "node started without --no-experimental-fetch" >&2; exit 9; }
exec "$2"
EOF
chmod +x "$scratch/path/node"

bench() {
  env PATH="$scratch/path:$PATH" ATELIER_BENCH_WEB_PROGRAMS="isomap tanks" ATELIER_BENCH_WEB_RUNS=1 \
    ATELIER_CAPTURE="$scratch/captured" ATELIER_SCALE=3 ATELIER_TEST_PIXEL_LOOPS=portable "$@" \
    "$root/tools/bench-web.sh" "$scratch/native" "$scratch/web"
}

out=$(bench ATELIER_BENCH_WEB_FRAMES=201 2>"$scratch/err") || fail "a run of good programs failed: $(cat "$scratch/err")"
for name in isomap tanks; do
  line=$(grep "^$name " <<<"$out")
  ratio=$(sed -n 's/.*wasm\/native: \([0-9.]*\)$/\1/p' <<<"$line")
  # Web frames take three times the native ones, start-up aside.
  if [ -z "$ratio" ] || ! awk -v r="$ratio" 'BEGIN { exit !(r > 1.5 && r < 6) }'; then
    fail "$name's line is not 'NAME ... wasm/native: R' with R about 3: '$line'"
  fi
done
[ "$(grep -c 'wasm/native' <<<"$out")" -eq 2 ] || fail "not one line per program: $out"
# Each side ran each program for 1 and for 201 frames, and nothing else.
for side in native web; do
  for name in isomap tanks; do
    runs=$(grep "^$side $name " "$scratch/started" | sed 's/.*ATELIER_FRAMES=\([0-9]*\).*/\1/' | sort -n | paste -sd, -)
    [ "$runs" = 1,201 ] || fail "$side $name ran for frames '$runs', expected 1 and 201"
  done
done
while read -r side name dir settings; do
  [ "$dir" = "dir=$scratch/native/assets/$name" ] || fail "$side $name ran in ${dir#dir=}"
  for want in ATELIER_BACKEND=headless ATELIER_THREADS=1 "ATELIER_SCRIPT=$root/tools/captures/input.script" \
      ATELIER_TEST_PIXEL_LOOPS=portable; do
    grep -qF -- " $want " <<<" $settings " || fail "$side $name ran without $want: $settings"
  done
  for unwanted in ATELIER_CAPTURE= ATELIER_SCALE=; do
    grep -qF -- " $unwanted" <<<" $settings" && fail "$side $name ran with the caller's ${unwanted%=}: $settings"
  done
done <"$scratch/started"

# A program that fails ends the run, named with what it said.
rm -f "$scratch/started"
status=0
bench ATELIER_BENCH_WEB_FRAMES=7 >/dev/null 2>"$scratch/err" || status=$?
[ "$status" -ne 0 ] || fail "a failing program still gave a result"
grep -q "isomap" "$scratch/err" && grep -q "no such sprite" "$scratch/err" ||
  fail "the failure does not name the program and what it said: $(cat "$scratch/err")"

# Settings out of range are refused in one line, before any program runs.
rm -f "$scratch/started"
for setting in ATELIER_BENCH_WEB_FRAMES=1 ATELIER_BENCH_WEB_FRAMES=many ATELIER_BENCH_WEB_RUNS=0; do
  status=0
  bench "$setting" >/dev/null 2>"$scratch/err" || status=$?
  [ "$status" -eq 2 ] && [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$setting ended with $status: $(cat "$scratch/err")"
done
[ -e "$scratch/started" ] && fail "a refused setting still started a program"

[ "$failures" -eq 0 ] && echo "bench_web: one line per program, each run headless on one thread with the captures' script and nothing captured"
exit $((failures > 0))
