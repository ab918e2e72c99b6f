#!/usr/bin/env bash
# isoedit in a real window on a virtual X display, driven by xdotool, with
# its input recorded: painting strokes, the wheel, a tapped Page Down, a
# resize of the window that changes the pointer's mapping, and F12. The
# recording replayed headless gives every frame the window showed, byte for
# byte, and the F12 screenshot is the frame it was taken in.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_record_isoedit.sh BIN_DIR ASSETS_DIR}
assets_dir=${2:?usage: xvfb_record_isoedit.sh BIN_DIR ASSETS_DIR}
name=xvfb_record_isoedit
. "$(dirname "$0")/xvfb_common.bash"
. "$(dirname "$0")/xvfb_replay.bash"
on_fail() { [ -f "$scratch/out.log" ] && cat "$scratch/out.log" >&2; }

# stroke X1 Y1 X2 Y2: the left button held from (X1, Y1) to (X2, Y2), in window units.
stroke() {
    local x=$1 y=$2 i
    xdotool mousemove --window "$window" "$x" "$y"; sleep 0.1
    xdotool mousedown 1; sleep 0.1
    for i in 1 2 3 4; do
        xdotool mousemove --window "$window" $((x + ($3 - x) * i / 4)) $((y + ($4 - y) * i / 4)); sleep 0.05
    done
    xdotool mouseup 1; sleep 0.2
}

start_xvfb
work="$assets_dir/isoedit"
# shellcheck disable=SC2046
start_program "$work" "$bin_dir/isoedit" $(recording_settings)
wait_for_window TARVELLO
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

stroke 200 150 420 260
xdotool click 4; sleep 0.1; xdotool click 4; sleep 0.2
stroke 500 200 300 330
xdotool key --delay 0 Next; sleep 0.2
xdotool key --delay 0 Next; sleep 0.2
stroke 250 350 600 250
# Half the size: a window unit is now two back-buffer pixels.
xdotool windowsize --sync "$window" 400 300 2>/dev/null || xdotool windowsize "$window" 400 300
sleep 0.5
stroke 100 60 300 120
xdotool click 5; sleep 0.2
stroke 320 40 80 180
xdotool key --delay 0 F12; sleep 0.5
xdotool key --delay 0 Escape

wait_for_exit
[ "$status" -eq 0 ] || fail "isoedit ended with exit code $status"
recording_has "button 1 down" "left button"
recording_has "wheel -?[0-9]+" "wheel"
recording_has "key 209 down" "Page Down"
recording_has "end" "end"

replay_and_compare "$work" "$bin_dir/isoedit"

shot_line=$(grep '^atelier: screenshot of frame ' "$scratch/out.log") || fail "F12 said nothing on stderr"
[ "$(echo "$shot_line" | wc -l)" -eq 1 ] || fail "one F12 gave several lines: $shot_line"
shot_frame=$(echo "$shot_line" | sed -n 's/^atelier: screenshot of frame \([0-9]*\) saved as .*/\1/p')
shot=${shot_line#* saved as }
[ -f "$shot" ] || fail "no screenshot at $shot"
case "$shot" in "$scratch/seen/screenshot-"*.png) ;; *) fail "the screenshot is not in the capture folder: $shot" ;; esac
cmp -s "$shot" "$(printf '%s/seen/frame-%06d.png' "$scratch" "$shot_frame")" ||
    fail "the screenshot is not the frame $shot_frame the window showed"
echo "xvfb_record_isoedit: $frames frames replayed identically; F12 saved frame $shot_frame"
