#!/usr/bin/env bash
# examples/sound in a window on a virtual X display with SDL's disk audio
# driver as its sound device, driven by xdotool with its input recorded: the
# device receives the mix, the sound capture holds every frame's samples, and
# the recording replays headless to the very same WAV file, byte for byte.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_sound.sh BIN_DIR ASSETS_DIR}
name=xvfb_sound
. "$(dirname "$0")/xvfb_common.bash"
on_fail() { [ -f "$scratch/out.log" ] && cat "$scratch/out.log" >&2; }
work=$(cd "$(dirname "$0")/../../examples/sound" && pwd)

start_xvfb
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$scratch/device.raw"
start_program "$work" "$bin_dir/sound" ATELIER_RECORD="$scratch/run.script" ATELIER_CAPTURE_AUDIO="$scratch/heard.wav"
wait_for_window "sound"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.3
for key in 1 h 2 Right Right 3 Down 1; do
    xdotool key --delay 0 "$key"
    sleep 0.15
done
sleep 0.3
xdotool key --delay 0 h Escape

wait_for_exit
[ "$status" -eq 0 ] || fail "examples/sound ended with exit code $status"
grep -Eq "^[0-9]+ key 35 down$" "$scratch/run.script" || fail "the recorded run has no H: $(cat "$scratch/run.script")"
[ -s "$scratch/heard.wav" ] || fail "no sound capture was written"
tail -c +45 "$scratch/heard.wav" | od -An -v -tx1 | grep -qv '^\( 00\)*$' || fail "the sound capture is silent"
# The device was given sound, not only silence.
od -An -v -tx1 "$scratch/device.raw" 2>/dev/null | grep -qv '^\( 00\)*$' || fail "the sound device received only silence"

(
    cd "$work" || exit 1
    for setting in $(env | sed -n 's/^\(ATELIER_[A-Z_]*\)=.*/\1/p'); do unset "$setting"; done
    exec env ATELIER_BACKEND=headless ATELIER_SCRIPT="$scratch/run.script" ATELIER_CAPTURE_AUDIO="$scratch/replayed.wav" \
        "$bin_dir/sound"
) >"$scratch/replay.log" 2>&1 || fail "the replay ended with exit code $?: $(cat "$scratch/replay.log")"
cmp -s "$scratch/heard.wav" "$scratch/replayed.wav" ||
    fail "the replay's sound differs from the window's ($(stat -c %s "$scratch/heard.wav") and $(stat -c %s "$scratch/replayed.wav") bytes)"
echo "xvfb_sound: $(( ($(stat -c %s "$scratch/heard.wav") - 44) / 3200 )) frames of sound replayed identically"
