#!/usr/bin/env bash
# Starts isomap in a real window on a virtual X display, holds Escape, and
# expects the program to end by itself with exit code 0.
# Arguments: BIN_DIR ASSETS_DIR. Needs Xvfb and xdotool (./test installs them).
set -u

bin_dir=${1:?usage: xvfb_isomap.sh BIN_DIR ASSETS_DIR}
assets_dir=${2:?usage: xvfb_isomap.sh BIN_DIR ASSETS_DIR}
program="$bin_dir/isomap"
title="Exemple 01"

fail() { echo "xvfb_isomap: $*" >&2; exit 1; }

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
done
[ -x "$program" ] || fail "no program at $program"

scratch=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$scratch/display")"

work="$assets_dir/isomap"
[ -d "$work" ] || work="$scratch"
# Only the backend is chosen; no other setting of the environment reaches the program.
(
    cd "$work" || exit 1
    for name in $(env | sed -n 's/^\(ATELIER_[A-Z_]*\)=.*/\1/p'); do unset "$name"; done
    # SDL unloads the X11 and dbus libraries at exit, so their own small leaks
    # cannot be told apart by name; leak checking is left to the headless tests.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    ATELIER_BACKEND=sdl exec "$program"
) >"$scratch/out.log" 2>&1 &
program_pid=$!

# SDL may make its window anew when it sets up the renderer, so the window
# counts once the same one is found twice in a row, half a second apart.
window=""
previous=""
for _ in $(seq 40); do
    kill -0 "$program_pid" 2>/dev/null || fail "isomap ended before its window appeared: $(cat "$scratch/out.log")"
    window=$(xdotool search --name "$title" 2>/dev/null | tail -n1)
    if [ -n "$window" ] && [ "$window" = "$previous" ] && xdotool getwindowgeometry "$window" >/dev/null 2>&1; then
        break
    fi
    previous=$window
    window=""
    sleep 0.5
done
[ -n "$window" ] || fail "no window titled '$title' appeared"

# Held long enough for several frames' keyboard snapshots to see it.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool keydown Escape
sleep 0.5
xdotool keyup Escape

for _ in $(seq 150); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
    fail "isomap did not end within 15 s of Escape"
fi
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "isomap ended with exit code $status: $(cat "$scratch/out.log")"
echo "xvfb_isomap: isomap opened its window on $DISPLAY and ended with exit code 0 on Escape"
