# Sourced by tools/ports/web.sh and ./run --web: the packages of the browser
# build, and zlib and libpng built with emcc from Debian's sources, cached in a
# build folder. web_deps_packages; web_deps_libs PREFIX.
here_web_deps=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$here_web_deps/tools/deps.sh"

# Debian's emscripten runs on the system's node through its shared modules.
export NODE_PATH=/usr/share/nodejs
web_deps_packages() {
  atelier_need "${ATELIER_BUILD_PACKAGES[@]}" emscripten nodejs python3 "$@"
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

# apt-get source needs a deb-src line for the release.
web_deps_sources() {
  if apt-get source --print-uris -qq zlib >/dev/null 2>&1; then
    return 0
  fi
  local codename sudo=()
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" | "${sudo[@]}" tee /etc/apt/sources.list.d/atelier-src.sources >/dev/null
  "${sudo[@]}" apt-get update -qq >&2
}

# Builds PREFIX/lib/libz.a and PREFIX/lib/libpng.a with their headers, and
# PREFIX/lib/libsincosf.a, once.
web_deps_libs() {
  local prefix=$1
  [ -f "$prefix/lib/libpng.a" ] && [ -f "$prefix/lib/libz.a" ] && [ -f "$prefix/lib/libsincosf.a" ] && return 0
  web_deps_sources
  local work
  work=$(mktemp -d "${TMPDIR:-/tmp}/atelier-web-deps.XXXXXX")
  (
    set -e
    cd "$work"
    apt-get source --download-only -qq zlib libpng1.6 >/dev/null 2>&1
    mkdir zlib libpng "$prefix/lib" "$prefix/include" -p
    tar -xf zlib_*.orig.tar.* -C zlib --strip-components=1
    tar -xf libpng1.6_*.orig.tar.* -C libpng --strip-components=1
    cd zlib
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
      emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$f.c" -o "$f.o"
    done
    emar rcs "$prefix/lib/libz.a" ./*.o
    cp zlib.h zconf.h "$prefix/include/"
    cd ../libpng
    cp scripts/pnglibconf.h.prebuilt pnglibconf.h
    for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil; do
      emcc -O2 -I"$prefix/include" -c "$f.c" -o "$f.o"
    done
    emar rcs "$prefix/lib/libpng.a" ./*.o
    cp png.h pngconf.h pnglibconf.h "$prefix/include/"
    cd ..
    web_deps_sincosf "$prefix"
  )
  local status=$?
  rm -rf "$work"
  return $status
}

# glibc's single-precision sine and cosine in place of the wasm C library's:
# the programs' float trigonometry then gives the very bits it gives on Linux
# (musl's sinf and cosf differ from glibc's in the last bit now and then,
# which moves a pixel of bumpcube's wave grid). Runs in a scratch folder.
web_deps_sincosf() {
  local prefix=$1 flt=glibc-2.36/sysdeps/ieee754/flt-32
  apt-get source --download-only -qq glibc >/dev/null 2>&1
  local tarball
  tarball=$(ls glibc_*.orig.tar.*)
  local top=${tarball%.orig.tar.*}; top=${top/_/-}
  flt=$top/sysdeps/ieee754/flt-32
  tar -xf "$tarball" "$flt/s_sinf.c" "$flt/s_cosf.c" "$flt/s_sincosf.h" "$flt/s_sincosf_data.c" \
    "$flt/sincosf_poly.h" "$flt/math_config.h"
  mkdir -p sincosf-shim
  # The few glibc-internal headers that these files include.
  printf '%s\n' '#define attribute_hidden' '#define __glibc_likely(c) __builtin_expect ((c), 1)' \
    '#define __glibc_unlikely(c) __builtin_expect ((c), 0)' > sincosf-shim/math_private.h
  echo '#define HIGH_ORDER_BIT_IS_SET_FOR_SNAN 0' > sincosf-shim/nan-high-order-bit.h
  cat > sincosf-shim/math-barriers.h <<'SHIM'
#define math_opt_barrier(x) ({ __typeof (x) __x = (x); __asm ("" : "+r" (__x)); __x; })
#define math_force_eval(x) ({ __typeof (x) __x = (x); __asm __volatile__ ("" : : "r" (__x)); })
SHIM
  echo '#define libm_alias_float(from, to) float to##f (float x) { return from##f (x); }' \
    > sincosf-shim/libm-alias-float.h
  cat > sincosf-shim/math_err.c <<'SHIM'
#include <errno.h>
float __math_invalidf (float x)
{
  float y = (x - x) / (x - x);
  if (!__builtin_isnan (x))
    errno = EDOM;
  return y;
}
SHIM
  local f objects=()
  for f in "$flt/s_sinf.c" "$flt/s_cosf.c" "$flt/s_sincosf_data.c" sincosf-shim/math_err.c; do
    emcc -O2 -ffp-contract=off -Isincosf-shim -I"$flt" -c "$f" -o "$(basename "$f" .c).o"
    objects+=("$(basename "$f" .c).o")
  done
  emar rcs "$prefix/lib/libsincosf.a" "${objects[@]}"
}

# Configures and builds the Emscripten build folder BUILD (default build-web):
# bin/NAME for node, web/ the gallery and the pages.
web_build() {
  local build=${1:-build-web}
  web_deps_libs "$here_web_deps/$build/deps"
  cmake -S "$here_web_deps" -B "$here_web_deps/$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here_web_deps/cmake/toolchains/emscripten.cmake" \
    -DATELIER_WEB_DEPS="$here_web_deps/$build/deps" -DATELIER_TESTS=OFF >/dev/null
  cmake --build "$here_web_deps/$build" -j "$(nproc)" >&2
}
