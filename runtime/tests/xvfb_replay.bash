# Shared by the recording tests (sourced after xvfb_common.bash): a person's
# run in a window is recorded into $scratch/run.script with every frame it
# showed in $scratch/seen; the recording is then replayed headless and every
# frame compared.

recording_settings() {
    echo ATELIER_RECORD="$scratch/run.script" ATELIER_CAPTURE="$scratch/seen" ATELIER_CAPTURE_FRAMES=all
}

# recording_has PATTERN WHAT: the recording holds a line matching PATTERN (ERE
# after the frame number), else the run did not exercise WHAT.
recording_has() {
    grep -Eq "^[0-9]+ $1\$" "$scratch/run.script" || fail "the recorded run has no $2: $(cat "$scratch/run.script")"
}

# replay_and_compare DIR PROGRAM: replays the recording headless in DIR and
# expects the very frames the window showed, byte for byte.
replay_and_compare() {
    local dir=$1 program=$2
    (
        cd "$dir" || exit 1
        for setting in $(env | sed -n 's/^\(ATELIER_[A-Z_]*\)=.*/\1/p'); do unset "$setting"; done
        exec env ATELIER_BACKEND=headless ATELIER_SCRIPT="$scratch/run.script" ATELIER_CAPTURE="$scratch/replayed" \
            ATELIER_CAPTURE_FRAMES=all "$program"
    ) >"$scratch/replay.log" 2>&1 || fail "the replay ended with exit code $?: $(cat "$scratch/replay.log")"
    (cd "$scratch/seen" && sha256sum frame-*.png) >"$scratch/seen.sha256"
    (cd "$scratch/replayed" && sha256sum frame-*.png) >"$scratch/replayed.sha256"
    frames=$(wc -l <"$scratch/seen.sha256")
    [ "$frames" -gt 0 ] || fail "the window showed no frame"
    diff "$scratch/seen.sha256" "$scratch/replayed.sha256" >"$scratch/frames.diff" ||
        fail "the replay differs from what the window showed ($frames frames):
$(head -6 "$scratch/frames.diff")"
}
