# Windows x86-64 with Debian's mingw-w64 (posix threads), run under Wine.
# ATELIER_WINDOWS_DEPS names the prefix of the cross-built SDL2, libpng, zlib,
# stb_image and GoogleTest (tools/ports/windows-deps.sh makes it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT ATELIER_WINDOWS_DEPS AND DEFINED ENV{ATELIER_WINDOWS_DEPS})
  set(ATELIER_WINDOWS_DEPS $ENV{ATELIER_WINDOWS_DEPS})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ATELIER_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ATELIER_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the cross-built .pc files, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} ${ATELIER_WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# One executable with no DLLs beside it: the compiler's own libraries linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests and the asset generator run under Wine, quietly, in a prefix of the
# build's own.
find_program(ATELIER_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
set(ATELIER_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH "The Wine prefix that runs the build's programs")
if(ATELIER_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEPREFIX=${ATELIER_WINE_PREFIX} WINEDEBUG=-all ${ATELIER_WINE})
endif()
