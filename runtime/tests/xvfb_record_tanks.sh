#!/usr/bin/env bash
# tanks full screen on a virtual X display, driven by xdotool, with its input
# recorded: driving with held arrows, braking into dust, the turret turned by
# the mouse, a tapped Page Down to the next tank. Smoke and dust read the
# clock and random numbers every frame, so the replay needs the recorded seed
# and clock to give, headless, every frame the screen showed, byte for byte.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_record_tanks.sh BIN_DIR ASSETS_DIR}
assets_dir=${2:?usage: xvfb_record_tanks.sh BIN_DIR ASSETS_DIR}
name=xvfb_record_tanks
. "$(dirname "$0")/xvfb_common.bash"
. "$(dirname "$0")/xvfb_replay.bash"
on_fail() { [ -f "$scratch/out.log" ] && cat "$scratch/out.log" >&2; }

# hold KEY SECONDS
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

start_xvfb
work="$assets_dir/tanks"
# shellcheck disable=SC2046
start_program "$work" "$bin_dir/tanks" $(recording_settings)
wait_for_window ""
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.3

xdotool keydown Up; sleep 1.5
xdotool keydown Left; sleep 0.4; xdotool keyup Left
for _ in 1 2 3 4 5; do xdotool mousemove_relative -- 15 0; sleep 0.05; done
xdotool keyup Up
hold Down 0.5
for _ in 1 2 3; do xdotool mousemove_relative -- -20 0; sleep 0.05; done
xdotool key --delay 0 Next; sleep 0.3
hold Up 0.5
xdotool key --delay 0 Escape

wait_for_exit
[ "$status" -eq 0 ] || fail "tanks ended with exit code $status"
recording_has "key 200 down" "Up arrow"
recording_has "key 209 down" "Page Down"
recording_has "time [0-9]+" "clock"
recording_has "(move|mouse) -?[0-9]+ -?[0-9]+" "mouse movement"

replay_and_compare "$work" "$bin_dir/tanks"
echo "xvfb_record_tanks: $frames frames replayed identically"
