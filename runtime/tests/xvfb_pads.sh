#!/usr/bin/env bash
# The sdl backend's game pads and typed text in a real window on a virtual X
# display: the probe plugs in SDL's virtual pads and checks each snapshot
# (presses, the once-per-press rule, dead zones, numbers kept across hot
# plugging), then reads the text typed at its window on a French keyboard
# layout: the keys of Q, 2 and AltGr+E type "aé€", the layout applied by the
# system. Arguments: BIN_DIR ASSETS_DIR.
set -u

bin_dir=${1:?usage: xvfb_pads.sh BIN_DIR ASSETS_DIR}
name=xvfb_pads
. "$(dirname "$0")/xvfb_common.bash"
on_fail() { [ -f "$scratch/out.log" ] && cat "$scratch/out.log" >&2; }

start_xvfb
# Keys are sent by key code, so nothing is remapped while the probe reads them.
setxkbmap -display "$DISPLAY" fr 2>"$scratch/setxkbmap.log" || fail "setxkbmap fr: $(cat "$scratch/setxkbmap.log")"
start_program "$scratch" "$bin_dir/probe_sdl_pads"
wait_for_window "probe sdl pads"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

for _ in $(seq 100); do
    grep -q "^type now$" "$scratch/out.log" && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
grep -q "^type now$" "$scratch/out.log" || fail "the pad checks did not finish"
# AZERTY: the key of Q is A, the key of 2 is é, AltGr and the key of E is €.
xdotool key --delay 100 24 11
xdotool keydown 108 key --delay 100 26 keyup 108

wait_for_exit
[ "$status" -eq 0 ] || fail "the probe ended with exit code $status"
grep -q "^all [0-9]* checks passed$" "$scratch/out.log" || fail "the probe did not finish its checks"
echo "xvfb_pads: $(grep -c '^ok: ' "$scratch/out.log") checks of pads and typed text passed"
