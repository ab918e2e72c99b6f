#!/usr/bin/env bash
# tools/make-pictures.sh: the README's pictures, made by the programs themselves.
# Builds like ./run, drives each program of programs.txt and each example headless with its
# script tools/pictures/NAME.script and keeps one capture as
# docs/pictures/NAME.png. The script's first line says which frame:
# "# Picture: frame N, ..."; without a script a program runs 60 frames untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. tools/deps.sh
. tools/programs.sh
atelier_need "${ATELIER_BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DATELIER_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# picture NAME: runs NAME up to its picture's frame and keeps that frame. It
# starts where ./run starts it: its generated data folder, else its own.
picture() {
  local name=$1 script="tools/pictures/$1.script" frame=60 dir=build/assets/$1
  [ -d "$dir" ] || dir=$(tools/program-folders.sh | awk -v n="$name" '$1 == n { print $2 }')
  if [ -f "$script" ]; then
    frame=$(sed -n '1s/^# Picture: frame \([0-9][0-9]*\).*/\1/p' "$script")
    [ -n "$frame" ] || { echo "$script: the first line names no frame" >&2; return 1; }
    script=$root/$script
  else
    script="$scratch/$name.script"
    : > "$script"
  fi
  # Saves go to a scratch folder, so no picture shows this machine's own high scores.
  (cd "$dir" && XDG_DATA_HOME="$scratch/saves" ATELIER_BACKEND=headless ATELIER_SCRIPT="$script" \
    ATELIER_FRAMES="$frame" ATELIER_CAPTURE="$scratch/$name" ATELIER_OPEN_FILE=samples/hills.bmp \
    "$root/build/bin/$name" 2>/dev/null)
  cp "$scratch/$name/$(printf 'frame-%06d.png' "$frame")" "docs/pictures/$name.png"
  echo "docs/pictures/$name.png"
}

examples=$(tools/program-folders.sh | awk '$2 ~ /^examples\// && $1 != "template" { print $1 }')
for name in $(atelier_programs) $examples; do picture "$name"; done
