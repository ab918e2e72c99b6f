#!/usr/bin/env bash
# docs/cheatsheet.md is what tools/make-cheatsheet.sh makes from the header now.
# Argument: SOURCE, the checkout (default: the one holding this script).
set -euo pipefail
source_dir=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
"$source_dir/tools/make-cheatsheet.sh" "$fresh"
if ! diff -u "$source_dir/docs/cheatsheet.md" "$fresh" >&2; then
  echo "cheatsheet: docs/cheatsheet.md is out of date with runtime.h; run tools/make-cheatsheet.sh" >&2
  exit 1
fi
# Every operation declared in the header has its line.
missing=0
for op in $(sed -n 's/^[A-Za-z][A-Za-z0-9:<>_*& ]* \**\([a-z_][a-z0-9_]*\)(.*/\1/p' "$source_dir/runtime/include/runtime/runtime.h" | sort -u); do
  grep -q " $op(" "$fresh" || { echo "cheatsheet: $op is missing" >&2; missing=1; }
done
[ $missing -eq 0 ]
echo "cheatsheet: up to date"
