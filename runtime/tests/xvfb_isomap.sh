#!/usr/bin/env bash
# Starts isomap in a real window on a virtual X display, holds Escape, and
# expects the program to end by itself with exit code 0.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_isomap.sh BIN_DIR ASSETS_DIR}
assets_dir=${2:?usage: xvfb_isomap.sh BIN_DIR ASSETS_DIR}
name=xvfb_isomap
. "$(dirname "$0")/xvfb_common.bash"

start_xvfb
work="$assets_dir/isomap"
[ -d "$work" ] || work="$scratch"
start_program "$work" "$bin_dir/isomap"
wait_for_window "Exemple 01"

# Held long enough for several frames' keyboard snapshots to see it; pressed
# again while the program goes on, as a machine under load may still be
# starting it when the first press comes.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
for _ in 1 2 3 4 5; do
    xdotool keydown Escape
    sleep 0.5
    xdotool keyup Escape
    for _ in $(seq 20); do
        kill -0 "$program_pid" 2>/dev/null || break 2
        sleep 0.1
    done
done
wait_for_exit
[ "$status" -eq 0 ] || fail "isomap ended with exit code $status: $(cat "$scratch/out.log")"
echo "xvfb_isomap: isomap opened its window on $DISPLAY and ended with exit code 0 on Escape"
