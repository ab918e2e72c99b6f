#!/usr/bin/env bash
# tools/tests/include_rule.sh [SOURCE]: the layer rule of runtime/src/README.md,
# checked on every file of runtime/src. Prints each include the rule forbids,
# FILE:LINE and why, and fails when there is one:
# - a part includes only the parts it uses: system uses display, sound and
#   backend; display, sound and backend use only common; every part but platform may use
#   platform and runtime/runtime.h; platform uses nothing of the runtime;
#   context.h/.cpp, above them all, uses any part;
# - a folder within a part (backend/sdl, platform/posix, ...) is only for
#   the files in it, since only some builds compile it;
# - the system's own headers (POSIX, Win32) only in platform/, but for the
#   sdl backend's X11 look-ups (dlfcn.h, unistd.h in backend/sdl/);
# - each library in its part: SDL2 in backend/sdl/ and sound/ (its WAV reader), Emscripten's in
#   backend/web/, libpng in display/ and system/, stb_image in display/.
set -u
source_dir=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
src=$source_dir/runtime/src
[ -d "$src" ] || { echo "include_rule: no $src" >&2; exit 1; }

# The parts each part may include; "contract" is runtime/runtime.h, "top" context.h.
declare -A uses=(
  [top]="top system display sound backend common platform contract"
  [system]="system display sound backend common platform contract"
  [display]="display common platform contract"
  [sound]="sound common platform contract"
  [backend]="backend common platform contract"
  [common]="common platform contract"
  [platform]="platform"
)
system_headers='^(unistd|dlfcn|dirent|fcntl|poll|signal|spawn|sched|pthread|termios|windows|commdlg|shlobj|io|direct|winsock2)\.h$|^(sys|mach-o|X11)/'
# Where each library's headers may be included: a regular expression on the
# including file's folder, in library_folder.
library_folder() {
  case $1 in
    SDL*) library_folder='^(backend/sdl|sound)$' ;;
    emscripten*) library_folder='^(backend/web|platform/posix)$' ;;
    png.h|pngconf.h|zlib.h) library_folder='^(display|system)$' ;;
    stb_image*) library_folder='^display$' ;;
    ft2build.h|freetype/*) library_folder='^display$' ;;
    *) library_folder='' ;;
  esac
}

# check_tree SRC [FILE...]: prints every include of the files of SRC (or
# only of those FILEs, relative to SRC) that the rule forbids; its status is
# their count (at most 255), 0 when there is none.
check_tree() {
  local failures=0 file folder part line text name target inner
  forbid() {
    echo "$file:$line: $1"
    failures=$((failures + 1))
  }
  while IFS= read -r file; do
    file=${file#"$1"/}
    folder=${file%/*}
    [ "$folder" = "$file" ] && folder=""
    part=${folder%%/*}
    [ -n "$part" ] || part=top
    if [ -z "${uses[$part]+x}" ]; then
      line=1 forbid "'$part' is not a part the README's map names"
      continue
    fi
    while IFS=: read -r line text; do
      if [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        name=${BASH_REMATCH[1]}
        # A bare name is the file's neighbour; context.h is the top's.
        if [[ $name != */* ]] && [ -n "$folder" ] && [ -f "$1/$folder/$name" ]; then
          name=$folder/$name
        fi
        if [ "$name" = runtime/runtime.h ]; then
          target=contract
        elif [[ $name == */* ]]; then
          target=${name%%/*}
        else
          target=top
        fi
        if [[ " ${uses[$part]} " != *" $target "* ]]; then
          forbid "$part may not include $name ($target)"
        fi
        # part/folder/file.h: a folder within a part, for its own files alone.
        inner=${name%/*}
        if [[ $inner == */* ]] && [ "$inner" != "$folder" ]; then
          forbid "$name is for the files of $inner/ alone"
        fi
      elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
        name=${BASH_REMATCH[1]}
        if [[ $name =~ $system_headers ]] && [ "$part" != platform ] &&
           ! { [ "$folder" = backend/sdl ] && [[ $name =~ ^(dlfcn|unistd)\.h$ ]]; }; then
          forbid "<$name> is the system's: only platform/ includes it"
        fi
        library_folder "$name"
        if [ -n "$library_folder" ] && ! [[ $folder =~ $library_folder ]]; then
          forbid "<$name> belongs in ${library_folder//[\^\$]/}, not in ${folder:-the top}"
        fi
      fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$1/$file")
  done < <(if [ $# -gt 1 ]; then printf "$1/%s\n" "${@:2}"; else
             find "$1" -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort; fi)
  return $((failures > 255 ? 255 : failures))
}

check_tree "$src" >&2
failures=$?

# The check itself: a copy of the tree with one forbidden include of each
# kind planted must fail on that line, and only there.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/atelier-include-rule.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
plants=(
  'display/text.cpp|#include "system/system.h"'
  'backend/headless.cpp|#include "display/state.h"'
  'common/paths.cpp|#include "context.h"'
  'platform/posix/posix.cpp|#include "common/paths.h"'
  'system/screen.cpp|#include "backend/sdl/scancodes.h"'
  'display/drawing.cpp|#include <unistd.h>'
  'display/decode.cpp|#include <SDL.h>'
)
cp -r "$src" "$scratch/src"
for plant in "${plants[@]}"; do
  file=${plant%%|*}
  if [ ! -f "$src/$file" ]; then
    echo "include_rule: the plant's file $file is gone; choose another" >&2
    failures=$((failures + 1))
    continue
  fi
  echo "${plant#*|}" >>"$scratch/src/$file"
  planted_line=$(wc -l <"$scratch/src/$file")
  found=$(check_tree "$scratch/src" "$file")
  cp "$src/$file" "$scratch/src/$file"
  if [[ $found != "$file:$planted_line: "* ]] || [ "$(echo "$found" | wc -l)" -ne 1 ]; then
    echo "include_rule: '${plant#*|}' planted in $file was not found alone: ${found:-nothing found}" >&2
    failures=$((failures + 1))
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "include_rule: $failures failures (forbidden includes, or plants the check missed)" >&2
  exit 1
fi
echo "include_rule: every include of runtime/src keeps the rule of runtime/src/README.md"
