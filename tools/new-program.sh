#!/usr/bin/env bash
# tools/new-program.sh NAME (also ./run --new NAME): makes the folder programs/NAME/ of
# a new program from examples/template: one main.cpp (a window, a sprite moved
# by the keys, a line of text, the close box handled), its picture and a test.
# ./run NAME then builds and starts it in that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:-}
fail() { echo "new program: $*" >&2; exit 1; }
[ -n "$name" ] || fail "usage: ./run --new NAME (lower case letters, digits and _, starting with a letter)"
[[ $name =~ ^[a-z][a-z0-9_]{0,31}$ ]] || fail "'$name' is not a usable name: lower case letters, digits and _, starting with a letter"
case $name in
  all|clean|help|install|test|package|edit_cache|rebuild_cache|assets|make_assets|soak|template|*_lib|*_tests)
    fail "'$name' is taken by the build; choose another name" ;;
esac
folder=programs/$name
[ ! -e "$folder" ] || fail "'$folder' already exists"
if tools/program-folders.sh | grep -q "^$name "; then fail "a program named '$name' exists already"; fi

mkdir -p programs
cp -r examples/template "$folder"
sed -i "s/atelier_program(template)/atelier_program($name)/" "$folder/CMakeLists.txt"
sed -i -e "1s|^// template:|// $name:|" -e "s|message_box(\"template\"|message_box(\"$name\"|" "$folder/main.cpp"
echo "Made $folder/: main.cpp, ball.png, CMakeLists.txt, tests/program_test.cpp"
echo "Start it with: ./run $name"
