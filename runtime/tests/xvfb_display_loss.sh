#!/usr/bin/env bash
# A program whose X server goes away while it runs: it must end by itself at
# once (not spin inside the window system), with a nonzero code, one line
# saying why, and the capture of its last frame and its sound capture written whole.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_display_loss.sh BIN_DIR ASSETS_DIR}
name=xvfb_display_loss
. "$(dirname "$0")/xvfb_common.bash"
on_fail() { [ -f "$scratch/out.log" ] && cat "$scratch/out.log" >&2; }

start_xvfb
start_program "$scratch" "$bin_dir/probe_pointer" ATELIER_CAPTURE="$scratch/capture" ATELIER_CAPTURE_AUDIO="$scratch/sound.wav"
wait_for_window "probe pointer"
# Some frames presented: wait for captures rather than for a time, which a
# loaded machine can spend before the first frame.
for _ in $(seq 100); do
  [ "$(ls "$scratch/capture" 2>/dev/null | wc -l)" -ge 3 ] && break
  sleep 0.1
done

kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""

wait_for_exit
[ "$status" -ne 0 ] || fail "the program ended with exit code 0, as if nothing had happened"
grep -q "connection to the display was lost" "$scratch/out.log" || fail "no line says the display was lost"
capture=$(ls "$scratch/capture"/frame-*.png 2>/dev/null | tail -n1)
[ -n "$capture" ] || fail "no capture of the last frame was written"
[ "$(head -c 8 "$capture" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$capture is not a PNG"
[ "$(tail -c 8 "$capture" | head -c 4)" = "IEND" ] || fail "$capture is cut short"
[ -f "$scratch/sound.wav" ] || fail "no sound capture was written"
sound_bytes=$(stat -c %s "$scratch/sound.wav")
[ $(( (sound_bytes - 44) % 3200 )) -eq 0 ] && [ "$sound_bytes" -gt 44 ] || fail "the sound capture is $sound_bytes bytes, not whole frames"
[ "$(head -c 4 "$scratch/sound.wav")" = RIFF ] || fail "the sound capture is not a WAV file"
[ "$(od -An -tu4 -j40 -N4 "$scratch/sound.wav" | tr -d ' ')" = $((sound_bytes - 44)) ] || fail "the sound capture's header does not give its length"
echo "xvfb_display_loss: the program ended with exit code $status when its X server went away; $(basename "$capture") and the sound capture are whole"
