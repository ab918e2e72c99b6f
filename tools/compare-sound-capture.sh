#!/usr/bin/env bash
# tools/compare-sound-capture.sh BUILD [--record]: runs examples/sound headless
# from BUILD/bin with the fixed input of tools/captures/sound.script and its
# sound captured (ATELIER_CAPTURE_AUDIO), and compares the WAV file's SHA-256
# with tools/captures/sound.sha256; --record writes that anew instead. The mix
# is integer arithmetic from the program's calls and the frame count, so every
# port gives the same bytes. ATELIER_COMPARE_RUNNER runs the program (Wine, qemu, node).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mode=${2:-compare}
out=$(mktemp -d "${TMPDIR:-/tmp}/atelier-sound-capture.XXXXXX")
trap 'rm -rf "$out"' EXIT
exe=$build/bin/sound
if [ -e "$exe.exe" ]; then exe=$exe.exe; fi
if ! (cd "$here/../examples/sound" &&
  for v in $(compgen -e | grep '^ATELIER_' | grep -v '^ATELIER_COMPARE_'); do unset "$v"; done &&
  ATELIER_BACKEND=headless ATELIER_SCRIPT="$here/captures/sound.script" ATELIER_SEED=1 \
    ATELIER_CAPTURE="$out/frames" ATELIER_CAPTURE_AUDIO="$out/sound.wav" \
    ${ATELIER_COMPARE_RUNNER:-} "$exe" >"$out/log" 2>&1); then
  tail -5 "$out/log" >&2
  echo "compare-sound-capture: examples/sound failed" >&2
  exit 1
fi
(cd "$out" && sha256sum sound.wav) >"$out/actual.sha256"
if [ "$mode" = --record ]; then
  cp "$out/actual.sha256" "$here/captures/sound.sha256"
  echo "recorded the sound capture: $(cat "$out/actual.sha256")"
  exit 0
fi
if ! diff -q "$here/captures/sound.sha256" "$out/actual.sha256" >/dev/null; then
  echo "compare-sound-capture: the sound capture differs from tools/captures/sound.sha256:" >&2
  cat "$out/actual.sha256" >&2
  exit 1
fi
echo "compare-sound-capture: the sound capture ($(stat -c %s "$out/sound.wav") bytes) is identical"
