#!/usr/bin/env bash
# A new program as a newcomer makes one: in a copy of the project's build files,
# runtime and template, ./run --new mygame makes the folder, ./run mygame builds
# it and runs it headless, then in a real window on a virtual X display, where
# its title is its name and Escape ends it.
# Argument: SOURCE, the checkout (default: the one holding this script). Needs Xvfb and xdotool (./test installs them).
set -u
source_dir=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
name=new_program
. "$source_dir/runtime/tests/xvfb_common.bash"

on_fail() { [ -f "$scratch/run.log" ] && tail -20 "$scratch/run.log" >&2; }

copy=$scratch/project
mkdir -p "$copy/examples"
cp -r "$source_dir"/{CMakeLists.txt,run,cmake,runtime,tools} "$copy/"
cp -r "$source_dir/examples/template" "$copy/examples/"
[ -f "$source_dir/programs.txt" ] && cp "$source_dir/programs.txt" "$copy/"
cd "$copy" || fail "no copy"
for setting in $(env | sed -n 's/^\(ATELIER_[A-Z_]*\)=.*/\1/p'); do unset "$setting"; done
unset DISPLAY WAYLAND_DISPLAY

./run --new mygame >"$scratch/run.log" 2>&1 || fail "./run --new mygame failed"
[ -f programs/mygame/main.cpp ] && [ -f programs/mygame/ball.png ] || fail "programs/mygame/ lacks main.cpp or ball.png"
grep -q '^atelier_program(mygame)$' programs/mygame/CMakeLists.txt || fail "programs/mygame/CMakeLists.txt does not declare mygame"
./run --new mygame >>"$scratch/run.log" 2>&1 && fail "a second ./run --new mygame did not refuse"
./run | grep -q '^  mygame ' || fail "./run does not list mygame"

# Headless: the run ends by itself and leaves the last frame where it says.
ATELIER_FRAMES=5 ATELIER_LOG=1 ./run mygame >"$scratch/run.log" 2>&1 || fail "./run mygame headless failed"
[ -f build/captures/mygame/frame-000005.png ] || fail "no capture of frame 5 in build/captures/mygame"
grep -q "ball.png" "$scratch/run.log" && fail "mygame did not find its picture: $(grep ball.png "$scratch/run.log")"

# A real window: the program has given no caption, so the title is its name.
start_xvfb
( exec ./run mygame ) >"$scratch/out.log" 2>&1 &
program_pid=$!
wait_for_window '^mygame$'
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool keydown Escape
sleep 0.5
xdotool keyup Escape
wait_for_exit
[ "$status" -eq 0 ] || fail "mygame ended with exit code $status in a window: $(cat "$scratch/out.log")"
echo "new_program: made mygame, ran it headless and in a window titled mygame, ended on Escape"
