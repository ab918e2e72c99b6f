#!/usr/bin/env bash
# F12 on a virtual X display with no capture folder set: heightedit's full
# screen is scaled up to fill the 1024x768 display, yet each screenshot is the
# 800x600 frame itself, the very picture a headless run draws; the default
# folder is named once and each screenshot says where it went in one line.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_screenshot.sh BIN_DIR ASSETS_DIR}
name=xvfb_screenshot
. "$(dirname "$0")/xvfb_common.bash"
on_fail() { [ -f "$scratch/out.log" ] && cat "$scratch/out.log" >&2; }

start_xvfb
mkdir -p "$scratch/work"
start_program "$scratch/work" "$bin_dir/heightedit"
wait_for_window ""
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.3
# wait_for_screenshots N: until N screenshots are said, however slow the frames.
wait_for_screenshots() {
    for _ in $(seq 150); do
        [ "$(grep -c '^atelier: screenshot of frame ' "$scratch/out.log")" -ge "$1" ] && return 0
        sleep 0.1
    done
    fail "F12 gave no screenshot line within 15 s"
}
xdotool key --delay 0 F12
wait_for_screenshots 1
xdotool key --delay 0 F12
wait_for_screenshots 2
xdotool key --delay 0 Escape
wait_for_exit
[ "$status" -eq 0 ] || fail "heightedit ended with exit code $status"

folder="$scratch/work/atelier-capture"
log="$scratch/out.log"
[ "$(grep -c 'screenshots go to' "$log")" -eq 1 ] || fail "the default folder was not named exactly once"
grep -qx "atelier: ATELIER_CAPTURE is unset; screenshots go to $folder" "$log" || fail "the default folder is not $folder"
shots=$(sed -n 's/^atelier: screenshot of frame [0-9]* saved as //p' "$log")
[ "$(echo "$shots" | grep -c .)" -eq 2 ] || fail "two F12 presses did not give two screenshot lines"
[ "$(ls "$folder")" = "$(cd "$folder" && echo "$shots" | xargs -n1 basename | sort)" ] ||
    fail "the folder holds other files than the screenshots named: $(ls "$folder")"

# The same frame drawn headless, where no input has arrived either.
(
    cd "$scratch/work" || exit 1
    for setting in $(env | sed -n 's/^\(ATELIER_[A-Z_]*\)=.*/\1/p'); do unset "$setting"; done
    exec env ATELIER_BACKEND=headless ATELIER_FRAMES=1 ATELIER_CAPTURE="$scratch/headless" "$bin_dir/heightedit"
) >"$scratch/headless.log" 2>&1 || fail "the headless run failed: $(cat "$scratch/headless.log")"
for shot in $shots; do
    cmp -s "$shot" "$scratch/headless/frame-000001.png" || fail "$shot is not the 800x600 frame heightedit draws"
done
echo "xvfb_screenshot: two F12 presses saved the unstretched frame into $folder"
