#!/usr/bin/env bash
# Keys tapped faster than a frame (xdotool key presses and lets go at once)
# reach the programs in a real window on a virtual X display: heightedit ends
# on a tapped Escape, and isoedit changes its tile on a tapped Page Down.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_taps.sh BIN_DIR ASSETS_DIR}
assets_dir=${2:?usage: xvfb_taps.sh BIN_DIR ASSETS_DIR}
name=xvfb_taps
. "$(dirname "$0")/xvfb_common.bash"
on_fail() { [ -f "$scratch/out.log" ] && cat "$scratch/out.log" >&2; }

focus() { xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"; }
captures() { ls "$scratch/capture" 2>/dev/null | grep -c '^frame-'; }

start_xvfb

start_program "$assets_dir/heightedit" "$bin_dir/heightedit"
wait_for_window ""
focus
sleep 0.3
xdotool key --delay 0 Escape
wait_for_exit
[ "$status" -eq 0 ] || fail "heightedit ended with exit code $status after a tapped Escape"

# isoedit draws only when an event arrives, and shows its tile only where it
# paints: the same cells painted before and after the tap differ only by what
# the tap changed.
start_program "$assets_dir/isoedit" "$bin_dir/isoedit" ATELIER_CAPTURE="$scratch/capture" ATELIER_CAPTURE_FRAMES=all
wait_for_window TARVELLO
focus
# A short stroke across a few cells.
paint() {
    xdotool mousemove --window "$window" 360 280; sleep 0.2
    xdotool mousedown 1; sleep 0.2
    xdotool mousemove --window "$window" 400 300; sleep 0.2
    xdotool mousemove --window "$window" 440 320; sleep 0.2
    xdotool mouseup 1; sleep 0.3
}
paint
before=$(captures)
[ "$before" -gt 0 ] || fail "isoedit presented no frame"
xdotool key --delay 0 Next
sleep 0.3
paint
xdotool key --delay 0 Escape
wait_for_exit
[ "$status" -eq 0 ] || fail "isoedit ended with exit code $status after a tapped Escape"
last=$(captures)
[ "$last" -gt "$before" ] || fail "isoedit drew nothing after the taps"
frame() { printf '%s/capture/frame-%06d.png' "$scratch" "$1"; }
cmp -s "$(frame "$before")" "$(frame "$last")" && fail "a tapped Page Down did not change isoedit's tile"
echo "xvfb_taps: a tapped Escape ended heightedit, a tapped Page Down changed isoedit's tile"
