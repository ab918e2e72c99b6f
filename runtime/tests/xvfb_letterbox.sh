#!/usr/bin/env bash
# The sdl backend keeps the back buffer's shape in a window resized to another
# shape, and with ATELIER_SCALE=integer shows it by whole factors only. The
# pointer is read through the same placement as the picture, so where a
# window position lands in the back buffer tells where the picture lies.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_letterbox.sh BIN_DIR ASSETS_DIR}
name=xvfb_letterbox
. "$(dirname "$0")/xvfb_common.bash"
on_fail() { [ -f "$scratch/out.log" ] && cat "$scratch/out.log" >&2; }

# run_resized WIDTH HEIGHT [SETTING...]: the 800x600 probe in a window of that size,
# the pointer moved to each "X Y" of $points until the probe reports the matching
# back-buffer point of $expected (a loaded machine may take a while to see the
# new size); its lines are left in $scratch/out.log.
run_resized() {
    local width=$1 height=$2
    shift 2
    start_program "$scratch" "$bin_dir/probe_pointer" "$@"
    wait_for_window "probe pointer"
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    xdotool windowsize --sync "$window" "$width" "$height" 2>/dev/null || xdotool windowsize "$window" "$width" "$height"
    local i
    for i in "${!points[@]}"; do
        for _ in $(seq 50); do
            # Away and back, so each try is a motion the probe sees.
            xdotool mousemove --window "$window" 1 1
            # shellcheck disable=SC2086
            xdotool mousemove --window "$window" ${points[$i]}
            sleep 0.2
            grep -q "^mouse ${expected[$i]} button 0 left 0$" "$scratch/out.log" && break
        done
    done
    xdotool keydown Escape; sleep 0.5; xdotool keyup Escape
    wait_for_exit
    [ "$status" -eq 0 ] || fail "the probe ended with exit code $status"
}

expect() { grep -q "^mouse $1 button 0 left 0$" "$scratch/out.log" || fail "$2: expected the back buffer's ($1)"; }

start_xvfb

# 800x300: the picture is 400x300 in the middle, with bars 200 wide left and right.
points=("400 150" "250 30") expected=("400 300" "100 60")
run_resized 800 300
expect "400 300" "the window's middle"
expect "100 60" "(250, 30) of the window"

# 1000x700, fitted: 933x700 from x = 33. Whole factors: 800x600 from (100, 50).
points=("150 100") expected=("100 85")
run_resized 1000 700
expect "100 85" "(150, 100) of a fitted 1000x700 window"
expected=("50 50")
run_resized 1000 700 ATELIER_SCALE=integer
expect "50 50" "(150, 100) of a 1000x700 window at a whole factor"
echo "xvfb_letterbox: shape kept in a resized window, whole factors with ATELIER_SCALE=integer"
