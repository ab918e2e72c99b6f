#!/usr/bin/env bash
# A shared game as a friend gets it: ./run --package tanks linux packs the
# build's tanks; unpacked in a folder whose path holds a space, it is started
# from another folder with an empty environment (PATH and the run's own
# settings only), finds its data, takes the libraries it carries from beside
# itself, and draws the same frames as the build's tanks started in its data
# folder. ATELIER_TEST_BUILD names the build (ctest sets it); unset, the test
# is skipped.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=${ATELIER_TEST_BUILD:-}
name=package
fail() { echo "$name: $*" >&2; exit 1; }
[ -n "$build" ] && [ -x "$build/bin/tanks" ] || { echo "$name: no build with bin/tanks; skipped"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for setting in $(env | sed -n 's/^\(ATELIER_[A-Z_]*\)=.*/\1/p'); do
  [ "$setting" = ATELIER_TEST_BUILD ] || unset "$setting"
done

ATELIER_PACKAGE_BUILD=$build ATELIER_PACKAGE_DIST="$scratch/dist" "$source_dir/run" --package tanks linux \
  >"$scratch/package.log" 2>&1 || fail "./run --package tanks linux failed: $(tail -5 "$scratch/package.log")"
archive=$(ls "$scratch"/dist/tanks-linux-*.tar.gz 2>/dev/null) || fail "no archive in dist/"
grep -q "^linux: $archive\$" "$scratch/package.log" || fail "the command did not say where the archive went"

unpacked="$scratch/a friend's games"
mkdir -p "$unpacked" "$scratch/elsewhere"
tar -C "$unpacked" -xzf "$archive" || fail "the archive does not unpack"
program="$unpacked/tanks/tanks"
[ -x "$program" ] || fail "the archive holds no tanks/tanks"
[ -d "$unpacked/tanks/data/Data" ] || fail "the archive holds no data folder with Data/"
# The libraries it carries are the ones it loads.
ldd "$program" | grep -q "libSDL2-2.0.so.0 => $unpacked/tanks/lib/" || fail "SDL2 is not taken from the archive: $(ldd "$program" | grep SDL2)"
ldd "$program" | grep -q "libpng16.so.16 => $unpacked/tanks/lib/" || fail "libpng is not taken from the archive"
ldd "$program" | grep "not found" && fail "a library is missing"

script="$source_dir/tools/captures/input.script"
settings=(ATELIER_BACKEND=headless ATELIER_SCRIPT="$script" ATELIER_FRAMES=20 ATELIER_CAPTURE_FRAMES=all)
sanitizers=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [ -n "${!v:-}" ] && sanitizers+=("$v=${!v}"); done
(cd "$scratch/elsewhere" && env -i PATH="$PATH" "${sanitizers[@]}" "${settings[@]}" ATELIER_CAPTURE="$scratch/shared" "$program") \
  >"$scratch/shared.log" 2>&1 || fail "the unpacked tanks failed: $(tail -5 "$scratch/shared.log")"
(cd "$build/assets/tanks" && env "${settings[@]}" ATELIER_CAPTURE="$scratch/built" "$build/bin/tanks") \
  >"$scratch/built.log" 2>&1 || fail "the build's tanks failed: $(tail -5 "$scratch/built.log")"
[ -f "$scratch/shared/frame-000020.png" ] || fail "the unpacked tanks wrote no frame 20"
[ -z "$(ls "$scratch/elsewhere")" ] || fail "the unpacked tanks wrote into the folder it was started from"
diff -r "$scratch/built" "$scratch/shared" >/dev/null || fail "the unpacked tanks draws other frames than the build's"
echo "$name: tanks packed, unpacked under a path with a space and run from elsewhere: 20 identical frames"
