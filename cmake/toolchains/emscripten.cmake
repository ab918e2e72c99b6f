# Emscripten (Debian's emcc) for the browser build and the node build of the
# programs. Configure with
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/emscripten.cmake -DATELIER_WEB_DEPS=DIR
# where DIR holds include/ and lib/ of zlib, libpng, SDL2, libogg and libvorbis built with emcc
# (tools/ports/web-deps.sh makes it).

# The node that Debian ships beside emcc runs the output with fetch switched
# off; the emulator that emcc's own file would pick passes a flag it rejects.
find_program(ATELIER_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ATELIER_NODE};--no-experimental-fetch" CACHE STRING "Runs a built program under node")

set(ATELIER_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where emcc lives")
include(${ATELIER_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

set(ATELIER_WEB_DEPS "" CACHE PATH "Prefix holding zlib, libpng and FreeType built with emcc")
if(ATELIER_WEB_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ATELIER_WEB_DEPS})
  set(ZLIB_ROOT ${ATELIER_WEB_DEPS})
  set(PNG_ROOT ${ATELIER_WEB_DEPS})
  set(Freetype_ROOT ${ATELIER_WEB_DEPS})
  # SDL2, libogg and libvorbis built with emcc ahead of the build machine's
  # (whose stb, headers only, serves as it is).
  set(ENV{PKG_CONFIG_PATH} ${ATELIER_WEB_DEPS}/lib/pkgconfig)
endif()

# 128-bit SIMD for the compiler's own vectorising of the portable pixel loops.
set(CMAKE_C_FLAGS_INIT "-msimd128")
set(CMAKE_CXX_FLAGS_INIT "-msimd128")
