#!/usr/bin/env bash
# tools/program-folders.sh: one line "NAME FOLDER" for every program folder, sorted by
# folder. A program folder is a folder in programs/, in examples/ or at the top
# level whose CMakeLists.txt calls atelier_program(NAME); cmake/ProgramFolders.cmake
# applies the same rule.
set -euo pipefail
cd "$(dirname "$0")/.."
for list in */CMakeLists.txt programs/*/CMakeLists.txt examples/*/CMakeLists.txt; do
  [ -f "$list" ] || continue
  name=$(sed -n 's/^[[:space:]]*atelier_program[[:space:]]*([[:space:]]*\([A-Za-z0-9_-]*\).*/\1/p' "$list" | head -1)
  [ -n "$name" ] && echo "$name ${list%/CMakeLists.txt}"
done | LC_ALL=C sort -k2
