#!/usr/bin/env bash
# Cross-builds the Windows libraries that Debian does not ship for mingw
# (zlib, libpng, FreeType, SDL2, libogg, libvorbis, and glibc's sinf and cosf for Linux's float bits) from
# Debian's own source packages, statically, into PREFIX; adds the stb_image
# header and GoogleTest. Each library is built once:
# a stamp in PREFIX says it is there, so a later run costs nothing.
#   tools/ports/windows-deps.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "${1:?usage: windows-deps.sh PREFIX}")
work=$prefix.build
jobs=$(nproc)
host=x86_64-w64-mingw32
toolchain=$(cd "$(dirname "$0")/../.." && pwd)/cmake/toolchains/mingw-w64.cmake
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$work"
. "$(dirname "$0")/debian-sources.sh"

built() { [ -f "$prefix/.built-$1" ]; }
mark() { touch "$prefix/.built-$1"; }

# The upstream sources of a Debian source package, unpacked once into $work/NAME.
unpack() {
  debian_source_unpack "$1" "$work/$2"
  echo "$work/$2"
}

cmake_build() {
  local src=$1 build=$2
  shift 2
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DATELIER_WINDOWS_DEPS="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" >/dev/null
}

if ! built zlib; then
  src=$(unpack zlib zlib)
  debian_zlib $host-gcc $host-ar "$src" "$prefix/lib/libz.a"
  install -m 644 "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  printf 'Name: zlib\nDescription: zlib, cross-built statically for Windows\nVersion: 1\nCflags: -I%s/include\nLibs: -L%s/lib -lz\n' \
    "$prefix" "$prefix" >"$prefix/lib/pkgconfig/zlib.pc"
  mark zlib
fi

if ! built png; then
  src=$(unpack libpng1.6 libpng)
  cmake_build "$src" "$work/libpng-build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
  printf 'Name: libpng\nDescription: libpng, cross-built statically for Windows\nVersion: 1.6\nRequires: zlib\nCflags: -I%s/include\nLibs: -L%s/lib -lpng16\n' \
    "$prefix" "$prefix" >"$prefix/lib/pkgconfig/libpng.pc"
  mark png
fi

if ! built freetype; then
  debian_source_patched freetype "$work/freetype"
  debian_freetype "$work/freetype" "$work/freetype-build" "$prefix" "$prefix/lib/libpng16.a" \
    cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DATELIER_WINDOWS_DEPS="$prefix"
  mark freetype
fi

# The stamp names the audio: a folder built before SDL's audio drivers were
# asked for builds SDL again.
if ! built sdl2-audio; then
  src=$(unpack libsdl2 SDL2)
  # Video, events, rendering, audio and the WAV reader are all the runtime asks of SDL.
  cmake_build "$src" "$work/sdl2-build" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_VULKAN=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
    -DSDL_FILESYSTEM=OFF
  # The programs keep their own main and their console: no SDL2main, no -mwindows.
  cat >"$prefix/lib/pkgconfig/sdl2.pc" <<EOF
prefix=$prefix
Name: sdl2
Description: SDL2, cross-built statically for Windows
Version: $(sed -n 's/^Version: //p' "$work/sdl2-build/sdl2.pc")
Cflags: -I$prefix/include/SDL2 -DSDL_MAIN_HANDLED
Libs: -L$prefix/lib -lSDL2 -lm -lkernel32 -luser32 -lgdi32 -lwinmm -limm32 -lole32 -loleaut32 -lversion -luuid -ladvapi32 -lsetupapi -lshell32
EOF
  mark sdl2-audio
fi

if ! built vorbis; then
  debian_ogg_vorbis $host-gcc $host-ar "$(unpack libogg libogg)" "$(unpack libvorbis libvorbis)" "$prefix"
  mark vorbis
fi

if ! built sincosf; then
  debian_sincosf $host-gcc $host-ar "$prefix/lib/libsincosf.a"
  mark sincosf
fi

if ! built stb; then
  # The runtime compiles stb_image's implementation itself; only the header is needed.
  mkdir -p "$prefix/include/stb"
  install -m 644 /usr/include/stb/stb_image.h "$prefix/include/stb/"
  printf 'Name: stb\nDescription: stb_image header\nVersion: 1\nCflags: -I%s/include/stb\nLibs:\n' "$prefix" \
    >"$prefix/lib/pkgconfig/stb.pc"
  mark stb
fi

if ! built gtest; then
  cmake_build /usr/src/googletest "$work/gtest-build" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
  mark gtest
fi
