#!/usr/bin/env bash
# The sdl backend in a real window on a virtual X display: pointer positions in
# back-buffer pixels after the window is resized, buttons and keys in the
# DirectInput numbering, and a capture at the screen's own size.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_sdl_input.sh BIN_DIR ASSETS_DIR}
program="$bin_dir/probe_pointer"
title="probe pointer"

fail() { echo "xvfb_sdl_input: $*" >&2; [ -f "$scratch/out.log" ] && cat "$scratch/out.log" >&2; exit 1; }

scratch=$(mktemp -d)
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
done
[ -x "$program" ] || fail "no program at $program"

xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$scratch/display")"

(
    cd "$scratch" || exit 1
    for name in $(env | sed -n 's/^\(ATELIER_[A-Z_]*\)=.*/\1/p'); do unset "$name"; done
    # SDL unloads the X11 libraries at exit, so their own leaks cannot be told apart by name.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    ATELIER_BACKEND=sdl ATELIER_CAPTURE="$scratch/capture" exec "$program"
) >"$scratch/out.log" 2>&1 &
program_pid=$!

# SDL may make its window anew when it sets up the renderer, so the window
# counts once the same one is found twice in a row, half a second apart.
window=""
previous=""
for _ in $(seq 40); do
    kill -0 "$program_pid" 2>/dev/null || fail "the probe ended before its window appeared"
    window=$(xdotool search --name "$title" 2>/dev/null | tail -n1)
    if [ -n "$window" ] && [ "$window" = "$previous" ] && xdotool getwindowgeometry "$window" >/dev/null 2>&1; then
        break
    fi
    previous=$window
    window=""
    sleep 0.5
done
[ -n "$window" ] || fail "no window titled '$title' appeared"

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

for _ in $(seq 150); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the probe did not end on Escape"
wait "$program_pid"
status=$?
program_pid=""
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
