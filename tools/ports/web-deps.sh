# Sourced by tools/ports/web.sh and ./run --web: the packages of the browser
# build, and zlib and libpng built with emcc from Debian's sources, cached in a
# build folder, and FreeType from Debian's patched sources. web_deps_packages;
# web_deps_libs PREFIX.
here_web_deps=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$here_web_deps/tools/deps.sh"
. "$here_web_deps/tools/ports/debian-sources.sh"

# Debian's emscripten runs on the system's node through its shared modules.
export NODE_PATH=/usr/share/nodejs
web_deps_packages() {
  atelier_need "${ATELIER_BUILD_PACKAGES[@]}" emscripten nodejs python3 python3-pil "$@"
  web_deps_cache
}

# Debian's emscripten comes with its system libraries prebuilt in its cache and
# will not build them anew, so where that cache is not writable (another user
# than root) emcc works in a per-user copy of it. Decided once the package is
# there: before, the folder does not exist yet.
web_deps_cache() {
  local system=/usr/share/emscripten/cache
  [ -n "${EM_CACHE:-}" ] && return 0
  [ -w "$system" ] && return 0
  export EM_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/atelier-emscripten
  if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
    rm -rf "$EM_CACHE" && mkdir -p "$(dirname "$EM_CACHE")"
    cp -R "$system" "$EM_CACHE"
  fi
}

# Builds PREFIX/lib/libz.a, PREFIX/lib/libpng.a and PREFIX/lib/libfreetype.a
# with their headers, and PREFIX/lib/libsincosf.a, once; then the sound
# libraries (web_deps_sound).
web_deps_libs() {
  local prefix=$1
  web_deps_sound "$prefix" || return
  [ -f "$prefix/lib/libpng.a" ] && [ -f "$prefix/lib/libz.a" ] && [ -f "$prefix/lib/libsincosf.a" ] &&
    [ -f "$prefix/lib/libfreetype.a" ] && return 0
  local work
  work=$(mktemp -d "${TMPDIR:-/tmp}/atelier-web-deps.XXXXXX")
  (
    set -e
    mkdir -p "$prefix/lib" "$prefix/include"
    debian_source_unpack zlib "$work/zlib"
    debian_source_unpack libpng1.6 "$work/libpng"
    debian_zlib emcc emar "$work/zlib" "$prefix/lib/libz.a"
    cp "$work/zlib/zlib.h" "$work/zlib/zconf.h" "$prefix/include/"
    cd "$work/libpng"
    cp scripts/pnglibconf.h.prebuilt pnglibconf.h
    for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil; do
      emcc -O2 -I"$prefix/include" -c "$f.c" -o "$f.o"
    done
    emar rcs "$prefix/lib/libpng.a" ./*.o
    cp png.h pngconf.h pnglibconf.h "$prefix/include/"
    debian_sincosf emcc emar "$prefix/lib/libsincosf.a"
    debian_source_patched freetype "$work/freetype"
    debian_freetype "$work/freetype" "$work/freetype-build" "$prefix" "$prefix/lib/libpng.a" \
      cmake -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
  )
  local status=$?
  rm -rf "$work"
  return $status
}

# Builds libogg, libvorbis (vorbisfile and vorbisenc with it) and SDL2's WAV
# reader with emcc from Debian's sources into PREFIX, with their pkg-config
# files, once. The runtime uses SDL2 in the browser only for its WAV reader
# (the page plays sound through Web Audio), so only the files that reader
# needs are compiled, with SDL's own minimal configuration: SDL's CMake build
# asks emcc hundreds of questions, each a compile and a link.
web_deps_sound() {
  local prefix=$1
  [ -f "$prefix/lib/libvorbisfile.a" ] && [ -f "$prefix/lib/libSDL2.a" ] && return 0
  local work
  work=$(mktemp -d "${TMPDIR:-/tmp}/atelier-web-sound.XXXXXX")
  (
    set -e
    mkdir -p "$prefix"
    debian_source_unpack libogg "$work/ogg"
    debian_source_unpack libvorbis "$work/vorbis"
    debian_source_unpack libsdl2 "$work/sdl2"
    debian_ogg_vorbis emcc emar "$work/ogg" "$work/vorbis" "$prefix"
    local sdl=$work/sdl2 objects=$work/sdl2-objects
    mkdir -p "$prefix/include/SDL2" "$objects"
    cp "$sdl/include/"*.h "$prefix/include/SDL2/"
    cp "$sdl/include/SDL_config_minimal.h" "$prefix/include/SDL2/SDL_config.h"
    (cd "$sdl/src" && ls SDL.c SDL_assert.c SDL_dataqueue.c SDL_error.c SDL_guid.c SDL_hints.c SDL_list.c SDL_log.c \
        SDL_utils.c audio/SDL_audio.c audio/SDL_audiocvt.c audio/SDL_audiotypecvt.c audio/SDL_mixer.c \
        audio/SDL_wave.c audio/dummy/SDL_dummyaudio.c atomic/*.c cpuinfo/SDL_cpuinfo.c file/SDL_rwops.c \
        stdlib/*.c thread/SDL_thread.c thread/generic/*.c timer/SDL_timer.c timer/dummy/SDL_systimer.c) |
      xargs -P "$(nproc)" -I{} sh -c 'emcc -O2 -I"$1" -include stdlib.h -c "$2/$3" -o "$4/$(echo "$3" | tr / _).o"' \
        sh "$prefix/include/SDL2" "$sdl/src" {} "$objects"
    emar rcs "$prefix/lib/libSDL2.a" "$objects"/*.o
    printf 'Name: sdl2\nDescription: SDL2'"'"'s WAV reader, built with emcc from Debian'"'"'s sources\nVersion: 2\nCflags: -I%s/include/SDL2\nLibs: -L%s/lib -lSDL2\n' \
      "$prefix" "$prefix" >"$prefix/lib/pkgconfig/sdl2.pc"
  )
  local status=$?
  rm -rf "$work"
  return $status
}

# Configures and builds the Emscripten build folder BUILD (default build-web):
# bin/NAME for node, web/ the gallery and the pages; or only the targets
# named after BUILD (./bench web builds the programs' node builds alone).
web_build() {
  local build=${1:-build-web}
  shift || true
  web_deps_libs "$here_web_deps/$build/deps"
  cmake -S "$here_web_deps" -B "$here_web_deps/$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here_web_deps/cmake/toolchains/emscripten.cmake" \
    -DATELIER_WEB_DEPS="$here_web_deps/$build/deps" -DATELIER_TESTS=OFF >/dev/null
  local targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  cmake --build "$here_web_deps/$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}" >&2
}
