#!/usr/bin/env bash
# tools/make-pictures.sh: the README's pictures, made by the programs themselves.
# Builds like ./run, drives each program headless with a short script and keeps
# one capture as docs/pictures/NAME.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. tools/deps.sh
atelier_need "${ATELIER_BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DATELIER_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# picture NAME FRAME SCRIPT: runs NAME for FRAME frames and keeps the last one.
# It starts where ./run starts it: its generated data folder, else its own.
picture() {
  local name=$1 frame=$2 script=$3 dir
  dir=build/assets/$name
  [ -d "$dir" ] || dir=$(tools/program-folders.sh | awk -v n="$name" '$1 == n { print $2 }')
  printf '%s\n' "$script" > "$scratch/$name.txt"
  (cd "$dir" && ATELIER_BACKEND=headless ATELIER_SCRIPT="$scratch/$name.txt" \
    ATELIER_FRAMES="$frame" ATELIER_CAPTURE="$scratch/$name" ATELIER_OPEN_FILE=samples/hills.bmp \
    "$root/build/bin/$name" 2>/dev/null)
  cp "$scratch/$name/$(printf 'frame-%06d.png' "$frame")" "docs/pictures/$name.png"
  echo "docs/pictures/$name.png"
}

# The map scrolled so that all of it is on the screen.
picture isomap 40 "1 key 203 down
18 key 203 up
1 key 200 down
15 key 200 up"

# Forest, then a lake (coast appears around it), then a road across the grass.
picture isoedit 70 "2 mouse 128 352
2 wheel 1
3 button 1 down
4 button 1 up
6 tap 209
9 wheel 1
10 wheel 1
11 mouse 384 288
12 button 1 down
13 button 1 up
15 tap 201
17 tap 201
19 tap 201
21 tap 201
23 tap 201
25 tap 201
27 tap 201
29 tap 201
31 wheel -1
32 wheel -1
33 wheel -1
34 wheel -1
36 mouse 96 16
36 button 1 down
37 mouse 128 32
38 mouse 160 48
39 mouse 192 64
40 mouse 224 80
41 mouse 256 96
42 mouse 288 112
43 mouse 320 128
44 mouse 352 144
45 mouse 384 160
46 mouse 416 176
47 button 1 up
50 mouse 600 200"

# The first tank driven forward, turning, with smoke and a braking cloud of dust.
picture tanks 160 "1 key 200 down
40 key 205 down
75 key 205 up
100 move 6 0
101 move 6 0
102 move 6 0
103 move 6 0
104 move 6 0
105 move 6 0
120 key 200 up
120 key 208 down
160 key 208 up"

picture bumpcube 150 ""
picture heightwire 30 "1 key 200 down
10 key 200 up"

# Points raised and lowered around the grid.
picture heightedit 200 "2 key 78 down
60 key 78 up
62 tap 205
64 tap 205
66 key 78 down
100 key 78 up
102 tap 208
104 tap 208
106 key 74 down
130 key 74 up
132 tap 205
134 tap 205
136 key 78 down
190 key 78 up"

picture wavegrid 120 ""

# The examples, each showing its one facility.
picture sprites 200 ""
picture quads 40 ""
picture text 30 ""
picture input 12 "1 mouse 300 330
2 key 30 down
2 key 200 down
3 key 57 down
4 button 1 down
5 wheel 3
10 key 30 up
12 key 30 down
12 key 200 up"
picture files 2 ""
