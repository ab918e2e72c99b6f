# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64
# packages of the multiarch system; tests run through qemu's user mode.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries, CMake packages and pkg-config files from the arm64 folders of
# the multiarch system (/usr/lib/aarch64-linux-gnu), never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# The build (the asset generator), ctest and gtest_discover_tests start the
# arm64 programs through qemu's user mode, which loads them with the arm64
# loader and libraries of the multiarch system.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
