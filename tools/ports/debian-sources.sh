# Sourced by the ports that build libraries from Debian's own source packages
# (tools/ports/web-deps.sh, tools/ports/windows-deps.sh):
#   debian_sources_enable               a deb-src line for the release, where none is
#   debian_source_unpack PACKAGE FOLDER the upstream tarball of PACKAGE unpacked into FOLDER
#   debian_zlib CC AR SRC LIBRARY       zlib's C files compiled into LIBRARY
#   debian_sincosf CC AR LIBRARY        glibc's sinf and cosf compiled into LIBRARY

# apt-get source needs a deb-src line; the base release is named, so the
# sources are those of the release rather than of its security updates.
debian_sources_enable() {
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

# Downloads PACKAGE's sources into FOLDER.download and unpacks its upstream
# tarball into FOLDER, once; extra arguments name the only members to unpack.
debian_source_unpack() {
  local package=$1 folder=$2
  shift 2
  [ -d "$folder" ] && return 0
  debian_sources_enable
  rm -rf "$folder.download" && mkdir -p "$folder.download"
  (cd "$folder.download" && apt-get source --download-only -qq "$package" >/dev/null 2>&1)
  local tarballs=("$folder.download/${package}"_*.orig.tar.*)
  local tarball=${tarballs[0]}
  # Debian's upstream tarballs hold one folder, NAME-VERSION.
  local members=() top m
  top=$(basename "$tarball"); top=${top%.orig.tar.*}; top=${top/_/-}
  for m in "$@"; do members+=("$top/$m"); done
  mkdir -p "$folder.part"
  tar -xf "$tarball" -C "$folder.part" --strip-components=1 "${members[@]}"
  mv "$folder.part" "$folder"
  rm -rf "$folder.download"
}

# zlib is its C files; Debian's tarball leaves out its makefiles for other systems.
debian_zlib() {
  local cc=$1 ar=$2 src=$3 library=$4 objects=$4.objects
  rm -rf "$objects" && mkdir -p "$objects"
  printf '%s\n' adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
    inflate inftrees trees uncompr zutil |
    xargs -P "$(nproc)" -I{} "$cc" -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/{}.c" -o "$objects/{}.o"
  rm -f "$library"
  "$ar" rcs "$library" "$objects"/*.o
  rm -rf "$objects"
}

# glibc's single-precision sine and cosine, in place of another C library's:
# the programs' float trigonometry then gives the very bits it gives on Linux
# (musl's and mingw's sinf and cosf differ from glibc's in the last bit now
# and then, which moves a pixel of bumpcube's wave grid). The sources come
# from Debian's glibc; a few glibc-internal headers are stood in for.
debian_sincosf() {
  local cc=$1 ar=$2 library=$3
  local work=$library.work flt=sysdeps/ieee754/flt-32
  rm -rf "$work" && mkdir -p "$work/shim"
  debian_source_unpack glibc "$work/glibc" "$flt/s_sinf.c" "$flt/s_cosf.c" "$flt/s_sincosf.h" \
    "$flt/s_sincosf_data.c" "$flt/sincosf_poly.h" "$flt/math_config.h"
  printf '%s\n' '#define attribute_hidden' '#define __glibc_likely(c) __builtin_expect ((c), 1)' \
    '#define __glibc_unlikely(c) __builtin_expect ((c), 0)' > "$work/shim/math_private.h"
  echo '#define HIGH_ORDER_BIT_IS_SET_FOR_SNAN 0' > "$work/shim/nan-high-order-bit.h"
  # Barriers only keep the compiler from moving or dropping a computation.
  cat > "$work/shim/math-barriers.h" <<'SHIM'
#if defined(__wasm__)
#define math_opt_barrier(x) ({ __typeof (x) __x = (x); __asm ("" : "+r" (__x)); __x; })
#define math_force_eval(x) ({ __typeof (x) __x = (x); __asm __volatile__ ("" : : "r" (__x)); })
#else
#define math_opt_barrier(x) ({ __typeof (x) __x = (x); __asm ("" : "+m" (__x)); __x; })
#define math_force_eval(x) ({ __typeof (x) __x = (x); __asm __volatile__ ("" : : "m" (__x)); })
#endif
SHIM
  echo '#define libm_alias_float(from, to) float to##f (float x) { return from##f (x); }' \
    > "$work/shim/libm-alias-float.h"
  cat > "$work/shim/math_err.c" <<'SHIM'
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
  for f in "$work/glibc/$flt/s_sinf.c" "$work/glibc/$flt/s_cosf.c" "$work/glibc/$flt/s_sincosf_data.c" \
      "$work/shim/math_err.c"; do
    "$cc" -O2 -ffp-contract=off -I"$work/shim" -I"$work/glibc/$flt" -c "$f" -o "$work/$(basename "$f" .c).o"
    objects+=("$work/$(basename "$f" .c).o")
  done
  rm -f "$library"
  "$ar" rcs "$library" "${objects[@]}"
  rm -rf "$work"
}
