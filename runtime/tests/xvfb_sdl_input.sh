#!/usr/bin/env bash
# The sdl backend in a real window on a virtual X display: pointer positions in
# back-buffer pixels after the window is resized, buttons and keys in the
# DirectInput numbering, and a capture at the screen's own size.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_sdl_input.sh BIN_DIR ASSETS_DIR}
name=xvfb_sdl_input
. "$(dirname "$0")/xvfb_common.bash"
on_fail() { [ -f "$scratch/out.log" ] && cat "$scratch/out.log" >&2; }

start_xvfb
start_program "$scratch" "$bin_dir/probe_pointer" ATELIER_CAPTURE="$scratch/capture"
wait_for_window "probe pointer"

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool windowsize --sync "$window" 400 300 2>/dev/null || xdotool windowsize "$window" 400 300
sleep 0.5
# The middle of the half-size window is the middle of the 800x600 back buffer.
xdotool mousemove --window "$window" 200 150
sleep 0.4
xdotool mousemove --window "$window" 100 225
sleep 0.4
xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
sleep 0.2
xdotool keydown Left; sleep 0.3; xdotool keyup Left
sleep 0.2
xdotool keydown Escape; sleep 0.5; xdotool keyup Escape

wait_for_exit
[ "$status" -eq 0 ] || fail "the probe ended with exit code $status"

log="$scratch/out.log"
grep -q "^mouse 400 300 button 0 left 0$" "$log" || fail "pointer at the window's middle did not read (400, 300)"
grep -q "^mouse 200 450 button 0 left 0$" "$log" || fail "pointer at (100, 225) of the window did not read (200, 450)"
grep -q "^mouse 200 450 button 1 left 0$" "$log" || fail "left button not seen"
grep -q "^mouse 200 450 button 0 left 1$" "$log" || fail "Left arrow not seen as key 203"

capture=$(ls "$scratch/capture" 2>/dev/null)
[ -n "$capture" ] || fail "no capture written"
case "$capture" in frame-[0-9][0-9][0-9][0-9][0-9][0-9].png) ;; *) fail "unexpected capture files: $capture" ;; esac
size=$(od -An -tu1 -j16 -N8 "$scratch/capture/$capture" | tr -s ' ')
[ "$size" = " 0 0 3 32 0 0 2 88" ] || fail "capture is not 800x600 (header bytes$size)"
echo "xvfb_sdl_input: pointer scaled to the back buffer, button, key and capture as expected"
