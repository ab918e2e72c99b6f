# Sourced by the ports that build libraries from Debian's own source packages
# (tools/ports/web-deps.sh, tools/ports/windows-deps.sh):
#   debian_sources_enable               a deb-src line for the release, where none is,
#                                       from the machine's own package sources
#   debian_source_unpack PACKAGE FOLDER the upstream tarball of PACKAGE unpacked into FOLDER
#   debian_source_patched PACKAGE FOLDER PACKAGE's sources with Debian's own patches, in FOLDER
#   debian_freetype SRC BUILD PREFIX PNG CMAKE... FreeType as Debian configures it, into PREFIX
#   debian_zlib CC AR SRC LIBRARY       zlib's C files compiled into LIBRARY
#   debian_sincosf CC AR LIBRARY        glibc's sinf, cosf and sincosf compiled into LIBRARY
#   debian_ogg_vorbis CC AR OGG VORBIS PREFIX  libogg and libvorbis compiled into PREFIX

# apt-get source needs a deb-src line: made from the machine's own package
# sources (their mirror, keyring and components), for the base release only,
# so the sources are those of the release rather than of its security updates.
debian_sources_enable() {
  if apt-get source --print-uris -qq zlib >/dev/null 2>&1; then
    return 0
  fi
  local codename lines sudo=()
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  lines=$(debian_source_lines "$codename" /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources)
  if [ -z "$lines" ]; then
    echo "debian-sources: the machine's package sources name no '$codename' entry to take the sources from" >&2
    return 1
  fi
  printf '%s\n' "$lines" | "${sudo[@]}" tee /etc/apt/sources.list.d/atelier-src.list >/dev/null
  "${sudo[@]}" apt-get update -qq >&2
}

# debian_source_lines CODENAME FILE...: a one-line deb-src entry for each
# enabled deb entry of CODENAME in the package source files given, one-line
# (.list) and deb822 (.sources) alike, with the same options and keyring.
debian_source_lines() {
  local codename=$1
  shift
  local file
  for file in "$@"; do
    [ -f "$file" ] || continue
    if [[ $file == *.sources ]]; then
      # deb822: stanzas of "Field: value" lines apart by blank lines.
      awk -v codename="$codename" '
        function flush(   i, n, uris, suites, found, options) {
          if (types ~ /(^| )deb( |$)/ && enabled != "no") {
            n = split(suites_field, suites, " ")
            for (i = 1; i <= n; i++) if (suites[i] == codename) found = 1
            options = signed ~ /^\// ? " [signed-by=" signed "]" : ""
            n = split(uris_field, uris, " ")
            if (found) for (i = 1; i <= n; i++) print "deb-src" options " " uris[i] " " codename " " components
          }
          types = ""; enabled = ""; suites_field = ""; uris_field = ""; components = ""; signed = ""
        }
        /^[[:space:]]*$/ { flush(); next }
        /^#/ { next }
        /^[A-Za-z-]+:/ {
          field = tolower($1); sub(/:$/, "", field); value = $0; sub(/^[^:]*:[[:space:]]*/, "", value)
          if (field == "types") types = value
          else if (field == "enabled") enabled = tolower(value)
          else if (field == "uris") uris_field = value
          else if (field == "suites") suites_field = value
          else if (field == "components") components = value
          else if (field == "signed-by") signed = value
        }
        END { flush() }' "$file"
    else
      # One line an entry: deb [options] URI SUITE COMPONENT...
      sed -n -E "s/^[[:space:]]*deb[[:space:]]+((\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+$codename([[:space:]].*)?)$/deb-src \1/p" "$file"
    fi
  done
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

# Unpacks PACKAGE's sources into FOLDER with Debian's patches applied (its
# fixes and its configuration), once.
debian_source_patched() {
  local package=$1 folder=$2
  [ -d "$folder" ] && return 0
  debian_sources_enable
  rm -rf "$folder.download" && mkdir -p "$folder.download"
  (cd "$folder.download" && apt-get source --download-only -qq "$package" >/dev/null 2>&1)
  local dscs=("$folder.download/${package}"_*.dsc)
  dpkg-source --no-check -x "${dscs[0]}" "$folder.part" >/dev/null
  mv "$folder.part" "$folder"
  rm -rf "$folder.download"
}

# FreeType from Debian's patched sources (SRC, see debian_source_patched),
# statically, with PREFIX's zlib and the libpng library PNG, installed into
# PREFIX by the CMake command of the remaining arguments
# (the cross toolchain). Debian's own build goes without bzip2 and HarfBuzz;
# here Brotli is left out as well, since font_load takes no WOFF2 files, and
# the glyphs are rasterised from outlines alone, so their coverage does not
# depend on the libraries beside FreeType.
debian_freetype() {
  local src=$1 build=$2 prefix=$3 png=$4
  shift 4
  "$@" -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=OFF -DFT_REQUIRE_PNG=ON -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$png" >/dev/null
  cmake --build "$build" -j "$(nproc)" >/dev/null
  cmake --install "$build" >/dev/null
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

# glibc's single-precision sine and cosine (sinf, cosf and sincosf, which
# compilers call for both of one angle), in place of another C library's: the
# programs' float trigonometry then gives the very bits it gives on Linux
# (musl's and mingw's differ from glibc's in the last bit now and then, which
# moves a pixel of bumpcube's wave grid). The sources come
# from Debian's glibc; a few glibc-internal headers are stood in for.
debian_sincosf() {
  local cc=$1 ar=$2 library=$3
  local work=$library.work flt=sysdeps/ieee754/flt-32
  rm -rf "$work" && mkdir -p "$work/shim"
  debian_source_unpack glibc "$work/glibc" "$flt/s_sinf.c" "$flt/s_cosf.c" "$flt/s_sincosf.c" "$flt/s_sincosf.h" \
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
  # Each function under its public name as well as glibc's own.
  cat > "$work/shim/libm-alias-float.h" <<'SHIM'
#define libm_alias_float(from, to) libm_alias_float_##to
#define libm_alias_float_sin float sinf (float x) { return __sinf (x); }
#define libm_alias_float_cos float cosf (float x) { return __cosf (x); }
#define libm_alias_float_sincos void sincosf (float x, float *s, float *c) { __sincosf (x, s, c); }
SHIM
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
  local objects=("$work/math_err.o" "$work/s_sincosf_data.o")
  "$cc" -O2 -c "$work/shim/math_err.c" -o "$work/math_err.o"
  "$cc" -O2 -I"$work/shim" -I"$work/glibc/$flt" -c "$work/glibc/$flt/s_sincosf_data.c" -o "$work/s_sincosf_data.o"
  local f name
  if "$cc" -dM -E -x c /dev/null | grep -q '__x86_64__'; then
    # As glibc does on x86-64: each function compiled twice, the FMA form
    # taken where the processor has FMA and AVX2 (the two differ in the last
    # bit for a few angles).
    for f in sinf cosf sincosf; do
      name=$(echo "$f" | tr a-z A-Z)
      "$cc" -O2 -D"$name=__${f}_sse2" -I"$work/shim" -I"$work/glibc/$flt" -c "$work/glibc/$flt/s_$f.c" -o "$work/$f-sse2.o"
      "$cc" -O2 -mfma -mavx2 -D"$name=__${f}_fma" -I"$work/shim" -I"$work/glibc/$flt" -c "$work/glibc/$flt/s_$f.c" \
        -o "$work/$f-fma.o"
      objects+=("$work/$f-sse2.o" "$work/$f-fma.o")
    done
    cat > "$work/shim/choose.c" <<'SHIM'
float __sinf_sse2 (float), __sinf_fma (float), __cosf_sse2 (float), __cosf_fma (float);
void __sincosf_sse2 (float, float *, float *), __sincosf_fma (float, float *, float *);

static int fma_usable (void)
{
  static int usable = -1;
  if (usable < 0)
    {
      __builtin_cpu_init ();
      usable = __builtin_cpu_supports ("fma") && __builtin_cpu_supports ("avx2");
    }
  return usable;
}

float sinf (float x) { return fma_usable () ? __sinf_fma (x) : __sinf_sse2 (x); }
float cosf (float x) { return fma_usable () ? __cosf_fma (x) : __cosf_sse2 (x); }
void sincosf (float x, float *s, float *c)
{
  if (fma_usable ())
    __sincosf_fma (x, s, c);
  else
    __sincosf_sse2 (x, s, c);
}
SHIM
    "$cc" -O2 -c "$work/shim/choose.c" -o "$work/choose.o"
    objects+=("$work/choose.o")
  else
    for f in sinf cosf sincosf; do
      "$cc" -O2 -ffp-contract=off -I"$work/shim" -I"$work/glibc/$flt" -c "$work/glibc/$flt/s_$f.c" -o "$work/$f.o"
      objects+=("$work/$f.o")
    done
  fi
  rm -f "$library"
  "$ar" rcs "$library" "${objects[@]}"
  rm -rf "$work"
}

# libogg and libvorbis are their C files: debian_ogg_vorbis CC AR OGG_SRC
# VORBIS_SRC PREFIX compiles libogg.a, libvorbis.a, libvorbisfile.a and
# libvorbisenc.a into PREFIX/lib, with their headers and pkg-config files.
# The type header that libogg's configure would write is given here: the
# fixed-width types of <stdint.h>.
debian_ogg_vorbis() {
  local cc=$1 ar=$2 ogg=$3 vorbis=$4 prefix=$5 objects=$5/ogg-vorbis.objects
  rm -rf "$objects" && mkdir -p "$objects" "$prefix/lib/pkgconfig" "$prefix/include/ogg" "$prefix/include/vorbis"
  cp "$ogg/include/ogg/ogg.h" "$ogg/include/ogg/os_types.h" "$prefix/include/ogg/"
  cat >"$prefix/include/ogg/config_types.h" <<'TYPES'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
TYPES
  cp "$vorbis/include/vorbis/"*.h "$prefix/include/vorbis/"
  local f
  for f in bitwise framing; do
    "$cc" -O2 -I"$prefix/include" -c "$ogg/src/$f.c" -o "$objects/ogg-$f.o"
  done
  for f in analysis bitrate block codebook envelope floor0 floor1 info lookup lpc lsp mapping0 mdct psy registry \
      res0 sharedbook smallft synthesis window vorbisfile vorbisenc; do
    echo "$f"
  done | xargs -P "$(nproc)" -I{} "$cc" -O2 -I"$prefix/include" -I"$vorbis/lib" -c "$vorbis/lib/{}.c" -o "$objects/vorbis-{}.o"
  rm -f "$prefix/lib/libogg.a" "$prefix/lib/libvorbis.a" "$prefix/lib/libvorbisfile.a" "$prefix/lib/libvorbisenc.a"
  "$ar" rcs "$prefix/lib/libogg.a" "$objects"/ogg-*.o
  "$ar" rcs "$prefix/lib/libvorbisfile.a" "$objects/vorbis-vorbisfile.o"
  "$ar" rcs "$prefix/lib/libvorbisenc.a" "$objects/vorbis-vorbisenc.o"
  rm "$objects/vorbis-vorbisfile.o" "$objects/vorbis-vorbisenc.o"
  "$ar" rcs "$prefix/lib/libvorbis.a" "$objects"/vorbis-*.o
  rm -rf "$objects"
  local name requires
  for name in ogg vorbis vorbisfile vorbisenc; do
    case $name in ogg) requires="" ;; vorbis) requires="ogg" ;; *) requires="vorbis" ;; esac
    printf 'Name: %s\nDescription: %s, built from Debian'"'"'s sources\nVersion: 1\nRequires: %s\nCflags: -I%s/include\nLibs: -L%s/lib -l%s\n' \
      "$name" "$name" "$requires" "$prefix" "$prefix" "$name" >"$prefix/lib/pkgconfig/$name.pc"
  done
}
