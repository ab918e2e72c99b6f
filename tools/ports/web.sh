#!/usr/bin/env bash
# tools/ports/web.sh: the browser build. Builds build-web with Emscripten
# (installing emscripten, Chromium and its driver where missing), then
#  1. runs each program's node build against the fixed script of
#     tools/captures, every frame drawn, and checks every third capture and
#     the last against the Linux list (writing a PNG under node costs several
#     times drawing the frame), and examples/sound's sound capture against its
#     recorded SHA-256;
#  2. opens each page of the gallery (web/gallery.json: the programs and the
#     examples) in headless Chromium (web_browser_test.py) against headless
#     frames of the same build, and the input example's page with
#     scripted game pads and typed text against tools/ports/input-pads.script.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/ports/web-deps.sh
. tools/programs.sh
web_deps_packages chromium chromium-driver python3-selenium
build=${ATELIER_WEB_BUILD:-build-web}
start=$SECONDS
web_build "$build"
echo "web: built in $((SECONDS - start)) s"
pages=$(node -e 'for (const p of require(process.argv[1])) console.log(p.name)' "$PWD/web/gallery.json")
for name in $pages; do
  for f in js wasm data; do
    [ -f "$build/web/$name.$f" ] && printf '%s.%s %s KB  ' "$name" "$f" $(( $(stat -c %s "$build/web/$name.$f") / 1024 ))
  done
  echo
done
du -b "$build/web/index.html" "$build/web/site.css" "$build/web/programs.js" "$build/web/terms.js" \
  "$build/web/gallery.js" "$build/web/thumbnails" | awk '{ total += $1 } END { printf "the gallery page: %d KB\n", total / 1024 }'

status=0
node=(node --no-experimental-fetch)
ATELIER_COMPARE_EVERY=${ATELIER_COMPARE_EVERY:-3} ATELIER_COMPARE_RUNNER="${node[*]}" \
  tools/compare-captures.sh "$build" || status=1
ATELIER_COMPARE_RUNNER="${node[*]}" tools/compare-sound-capture.sh "$build" || status=1

# The first frames of each program with no input, for the pages to match.
bin=$(cd "$build/bin" && pwd)
reference=$(mktemp -d "${TMPDIR:-/tmp}/atelier-web-reference.XXXXXX")
trap 'rm -rf "$reference"' EXIT
for name in $pages; do
  # Each runs where ./run starts it: its generated data folder, else its own.
  data=$build/assets/$name
  [ -d "$data" ] || data=$(tools/program-folders.sh | awk -v n="$name" '$1 == n { print $2 }')
  (cd "$data" &&
    env $(compgen -e | grep '^ATELIER_' | sed 's/^/-u /') ATELIER_BACKEND=headless ATELIER_FRAMES=180 \
      ATELIER_CAPTURE="$reference/$name" ATELIER_CAPTURE_FRAMES=all ATELIER_OPEN_FILE=samples/hills.bmp \
      "${node[@]}" "$bin/$name" >/dev/null 2>&1) &
done
# The input example with game pads and text, for the pad page to match.
(cd examples/input &&
  env $(compgen -e | grep '^ATELIER_' | sed 's/^/-u /') ATELIER_BACKEND=headless \
    ATELIER_SCRIPT="$OLDPWD/tools/ports/input-pads.script" ATELIER_CAPTURE="$reference/input-pads" \
    ATELIER_CAPTURE_FRAMES=all "${node[@]}" "$bin/input" >/dev/null 2>&1) &
wait
# The shared web zip of tanks, unpacked, is served and played as the gallery's page is.
shared=$reference/shared
if ATELIER_PACKAGE_DIST="$reference/dist" bash tools/package.sh tanks web >"$reference/package.log" 2>&1; then
  mkdir -p "$shared" && python3 -m zipfile -e "$reference/dist/tanks-web.zip" "$shared"
else
  tail -5 "$reference/package.log"; echo "web: ./run --package tanks web failed"; status=1
fi
/usr/bin/python3 tools/ports/web_browser_test.py "$build/web" "$reference" \
  "$build/assets/heightwire/samples/hills.bmp" "$shared" || status=1
echo "web: done in $((SECONDS - start)) s"
exit $status
