#!/usr/bin/env bash
# tools/package.sh NAME [linux|windows|web] (./run --package): makes the
# archives that share program NAME with someone who has not got the project,
# in dist/; with no target, all three.
#   dist/NAME-linux-ARCH.tar.gz   NAME/NAME, the libraries it needs beyond the
#                                 system's own in NAME/lib (found through an
#                                 $ORIGIN run path), its data in NAME/data
#   dist/NAME-windows-x86_64.zip  NAME/NAME.exe (GUI subsystem, all linked in)
#                                 with its data beside it
#   dist/NAME-web.zip             NAME/index.html, the page with its js, wasm
#                                 and data, for any static web server
# The Linux and Windows archives hold atelier-package.txt beside the program,
# naming its data folder: the runtime starts there, whatever the current
# folder. The web page has its data preloaded. Builds what is
# missing (build/ as ./run, the ports' folders build-windows/ and build-web/)
# and says where each archive went. A target that cannot be built here fails
# with one line; the others are still made. ATELIER_PACKAGE_DIST picks
# another folder than dist/; ATELIER_PACKAGE_BUILD packs the Linux program of
# a build folder already made (the tests pack their own build's).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. tools/programs.sh
. tools/deps.sh

usage="usage: ./run --package NAME [linux|windows|web]"
name=${1:-}
[ -n "$name" ] || { echo "$usage" >&2; exit 2; }
folder=$(tools/program-folders.sh | awk -v n="$name" '$1 == n { print $2 }')
if [ -z "$folder" ]; then
  echo "./run --package: no program named '$name'; ./run alone lists them" >&2
  exit 2
fi
targets=("${@:2}")
[ ${#targets[@]} -gt 0 ] || targets=(linux windows web)
for target in "${targets[@]}"; do
  case $target in linux | windows | web) ;; *) echo "./run --package: no target '$target'; $usage" >&2; exit 2 ;; esac
done
dist=$(realpath -m "${ATELIER_PACKAGE_DIST:-dist}")
mkdir -p "$dist"
stage_root=$(mktemp -d "${TMPDIR:-/tmp}/atelier-package.XXXXXX")
trap 'rm -rf "$stage_root"' EXIT

# Copies the program's data into FOLDER: what the generator made for the
# programs of programs.txt (in BUILD/assets/NAME); for any other program the
# files of its own folder but its sources and tests, as ./run starts it there,
# with what the generator makes for it besides (a font it may not keep in the
# folder, say).
copy_data() {
  local build=$1 into=$2
  mkdir -p "$into"
  if ! atelier_is_program "$name"; then
    (cd "$folder" && find . -mindepth 1 -maxdepth 1 ! -name CMakeLists.txt ! -name '*.cpp' ! -name '*.h' \
        ! -name tests -exec cp -R {} "$into/" \;)
  fi
  if [ -d "$build/assets/$name" ]; then
    cp -R "$build/assets/$name/." "$into/"
  fi
}

# Libraries carried beside a Linux program: the project's own dependencies
# (and SDL's and FreeType's), never the system's C and C++ libraries or its
# X11, Wayland, audio and graphics libraries.
carried_library() {
  case $(basename "$1") in
    libSDL2* | libpng* | libz.so* | libstb* | libsamplerate* | libvorbis* | libogg* | libfreetype* | libbrotli* | libbz2*) return 0 ;;
  esac
  return 1
}

package_linux() {
  atelier_need "${ATELIER_BUILD_PACKAGES[@]}" patchelf binutils
  local build=${ATELIER_PACKAGE_BUILD:-build} arch
  arch=$(uname -m)
  if [ -z "${ATELIER_PACKAGE_BUILD:-}" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DATELIER_TESTS=OFF >/dev/null
    cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "$name" >&2
  fi
  local stage=$stage_root/linux/$name
  mkdir -p "$stage/lib"
  cp "$build/bin/$name" "$stage/$name"
  strip --strip-unneeded "$stage/$name"
  # What the program needs, then what each carried library needs in turn.
  local -A where=()
  local lib path
  while read -r lib path; do where[$lib]=$path; done < <(ldd "$build/bin/$name" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }')
  local queue=("$stage/$name")
  while [ ${#queue[@]} -gt 0 ]; do
    local file=${queue[0]}
    queue=("${queue[@]:1}")
    for lib in $(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      carried_library "$lib" && [ -n "${where[$lib]:-}" ] && [ ! -e "$stage/lib/$lib" ] || continue
      cp -L "${where[$lib]}" "$stage/lib/$lib"
      queue+=("$stage/lib/$lib")
    done
  done
  patchelf --set-rpath '$ORIGIN/lib' "$stage/$name"
  # A carried library finds the others beside it.
  for lib in "$stage"/lib/*; do
    [ -e "$lib" ] || continue
    chmod u+w "$lib"
    patchelf --set-rpath '$ORIGIN' "$lib"
  done
  copy_data "$build" "$stage/data"
  echo data > "$stage/atelier-package.txt"
  local archive=$dist/$name-linux-$arch.tar.gz
  tar -C "$stage_root/linux" --sort=name --owner=0 --group=0 --numeric-owner -czf "$archive.part" "$name"
  mv "$archive.part" "$archive"
  echo "linux: $archive"
}

# Zips FOLDER's last component with everything in it into ARCHIVE.
zip_folder() {
  local parent=$1 top=$2 archive=$3
  (cd "$parent" && python3 -m zipfile -c "$archive.part" "$top/") >/dev/null
  mv "$archive.part" "$archive"
}

package_windows() {
  . tools/ports/windows-build.sh
  local root=$root/build-windows
  windows_build "$root" "$name" >&2
  local build=$root/atelier
  local stage=$stage_root/windows/$name
  mkdir -p "$stage"
  cp "$build/bin/$name.exe" "$stage/"
  x86_64-w64-mingw32-strip --strip-unneeded "$stage/$name.exe"
  copy_data "$build" "$stage"
  printf '.\r\n' > "$stage/atelier-package.txt"
  local archive=$dist/$name-windows-x86_64.zip
  zip_folder "$stage_root/windows" "$name" "$archive"
  echo "windows: $archive"
}

package_web() {
  . tools/ports/web-deps.sh
  web_deps_packages
  web_build build-web
  local web=$root/build-web/web
  if [ ! -f "$web/$name.wasm" ]; then
    echo "web: $name has no browser page (the programs of web/gallery.json build for the browser)" >&2
    return 1
  fi
  local stage=$stage_root/web/$name f
  mkdir -p "$stage/sources" "$stage/src/$folder"
  for f in "$name.js" "$name.wasm" "$name.data" "$name.files.json" play.html play.js programs.js terms.js site.css; do
    [ -f "$web/$f" ] && cp "$web/$f" "$stage/"
  done
  cp "$web/sources/$name.html" "$stage/sources/"
  cp -R "$web/src/$folder/." "$stage/src/$folder/"
  printf '<!DOCTYPE html>\n<meta charset="utf-8">\n<title>%s</title>\n<link rel="icon" href="data:,">\n<meta http-equiv="refresh" content="0; url=play.html?%s">\n<a href="play.html?%s">%s</a>\n' \
    "$name" "$name" "$name" "$name" > "$stage/index.html"
  local archive=$dist/$name-web.zip
  zip_folder "$stage_root/web" "$name" "$archive"
  echo "web: $archive"
}

status=0
for target in "${targets[@]}"; do
  if ! ( "package_$target" ); then
    echo "./run --package: the $target archive of $name could not be made here (see above)" >&2
    status=1
  fi
done
exit $status
