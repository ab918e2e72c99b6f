#!/usr/bin/env bash
# A full-screen program on an X display with no window manager, larger than
# its screen: its window must cover the display (the picture letterboxed into
# it), not keep the program's size while the picture is drawn for the display's.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_fullscreen_no_wm.sh BIN_DIR ASSETS_DIR}
name=xvfb_fullscreen_no_wm
. "$(dirname "$0")/xvfb_common.bash"
on_fail() { [ -f "$scratch/out.log" ] && cat "$scratch/out.log" >&2; }

start_xvfb # 1024x768, the probe's screen is 512x384
start_program "$scratch" "$bin_dir/probe_noise"
wait_for_window "probe noise"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
position=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p')
[ "$geometry" = "1024x768" ] || fail "the full-screen window is $geometry, not the display's 1024x768"
[ "$position" = "0,0" ] || fail "the full-screen window is at $position, not at the display's corner"
echo "xvfb_fullscreen_no_wm: with no window manager the full-screen window covers the display ($geometry at $position)"
