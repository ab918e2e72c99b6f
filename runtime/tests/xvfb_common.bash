# Shared by the Xvfb tests (sourced, not run): a virtual X display, a program
# started on it with the sdl backend, and its window found. The sourcing script
# sets `name` (for messages) and may define `on_fail` to print more.

scratch=$(mktemp -d)
xvfb_pid=""
program_pid=""

fail() {
    echo "$name: $*" >&2
    declare -F on_fail >/dev/null && on_fail
    exit 1
}

cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# Checks the tools and starts Xvfb; it picks a free display itself and writes
# its number to the given descriptor. Sets DISPLAY.
start_xvfb() {
    local tool
    for tool in Xvfb xdotool; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
    done
    # -noreset: the server would otherwise reset when its last client leaves,
    # refusing for a moment a program started right after another ends.
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
        sleep 0.1
    done
    [ -s "$scratch/display" ] || fail "Xvfb gave no display number"
    export DISPLAY=":$(head -n1 "$scratch/display")"
}

# start_program DIR PROGRAM [SETTING=VALUE...]: runs PROGRAM in DIR with the sdl
# backend and only the given run-time settings, its output in $scratch/out.log.
start_program() {
    local dir=$1 program=$2
    shift 2
    [ -x "$program" ] || fail "no program at $program"
    (
        cd "$dir" || exit 1
        for setting in $(env | sed -n 's/^\(ATELIER_[A-Z_]*\)=.*/\1/p'); do unset "$setting"; done
        # SDL unloads the X11 and dbus libraries at exit, so their own small leaks
        # cannot be told apart by name; leak checking is left to the headless tests.
        export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
        exec env ATELIER_BACKEND=sdl "$@" "$program"
    ) >"$scratch/out.log" 2>&1 &
    program_pid=$!
}

# wait_for_window TITLE: sets `window`; an empty TITLE (the full-screen
# programs') finds the program's window by its process. SDL may make its window
# anew when it sets up the renderer, so the window counts once the same one is
# found twice in a row, half a second apart.
wait_for_window() {
    local title=$1 previous=""
    window=""
    for _ in $(seq 40); do
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window appeared: $(cat "$scratch/out.log")"
        if [ -n "$title" ]; then
            window=$(xdotool search --name "$title" 2>/dev/null | tail -n1)
        else
            window=$(xdotool search --pid "$program_pid" 2>/dev/null | tail -n1)
        fi
        if [ -n "$window" ] && [ "$window" = "$previous" ] && xdotool getwindowgeometry "$window" >/dev/null 2>&1; then
            return 0
        fi
        previous=$window
        window=""
        sleep 0.5
    done
    fail "no window titled '$title' appeared"
}

# wait_for_exit: waits up to 15 s for the program to end by itself; sets `status`.
wait_for_exit() {
    for _ in $(seq 150); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program_pid" 2>/dev/null && fail "the program did not end within 15 s"
    wait "$program_pid"
    status=$?
    program_pid=""
}
