#!/usr/bin/env bash
# thumbnail.sh NODE PROGRAM DATA OWN OUT: the program's first frame, drawn by
# its node build headless with no input in its data folder (DATA, else its own
# folder OWN), as the gallery's small picture OUT.
set -euo pipefail
node=$1 program=$2 data=$3 own=$4 out=$5
[ -d "$data" ] || data=$own
scratch=$(mktemp -d "${TMPDIR:-/tmp}/atelier-thumbnail.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
(cd "$data" && env $(compgen -e | grep '^ATELIER_' | sed 's/^/-u /') ATELIER_BACKEND=headless ATELIER_FRAMES=1 \
  ATELIER_CAPTURE="$scratch" ATELIER_CAPTURE_FRAMES=all ATELIER_OPEN_FILE=samples/hills.bmp \
  "$node" --no-experimental-fetch "$program" >/dev/null)
mkdir -p "$(dirname "$out")"
# Debian's python, which has PIL (python3-pil), whatever else is on PATH.
/usr/bin/python3 "$(dirname "$0")/thumbnail.py" "$scratch/frame-000001.png" "$out"
