#!/usr/bin/env bash
# cmake/tests/outside_build.sh WAY BUILD SOURCE CXX: builds the project in
# cmake/tests/outside one way and runs it headless for one frame.
#   install      cmake --install of BUILD into BUILD/test-output/outside/"pre fix é"
#   package      find_package(Atelier) from that prefix
#   pkgconfig    the compiler alone, with pkg-config --cflags --libs atelier
#   subdirectory add_subdirectory of SOURCE: only the runtime is built
# A cross-build names its toolchain in ATELIER_OUTSIDE_TOOLCHAIN, its
# pkg-config folders in ATELIER_OUTSIDE_PKG_CONFIG_LIBDIR, its link flags in
# ATELIER_OUTSIDE_LDFLAGS and what runs its programs in ATELIER_OUTSIDE_RUNNER.
set -euo pipefail
way=$1 build=$2 source=$3 cxx=$4
out=$build/test-output/outside
# Spaces and a letter outside ASCII, which pkg-config escapes in what it prints.
prefix="$out/pre fix é"
project=$source/cmake/tests/outside
toolchain=${ATELIER_OUTSIDE_TOOLCHAIN:-}
read -r -a runner <<<"${ATELIER_OUTSIDE_RUNNER:-}"
read -r -a link_flags <<<"${ATELIER_OUTSIDE_LDFLAGS:-}"
configure=(-G Ninja -DCMAKE_CXX_COMPILER="$cxx")
pkg_config=(PKG_CONFIG_PATH="$prefix/lib/pkgconfig")
if [ -n "$toolchain" ]; then
  # A package is found under a cross-build's roots only when named outright.
  configure+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DAtelier_DIR="$prefix/lib/cmake/Atelier")
  pkg_config=(PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:${ATELIER_OUTSIDE_PKG_CONFIG_LIBDIR:-}")
fi

run_headless() {
  local bin=$1 capture=$out/$way-capture
  [ -f "$bin" ] || bin=$bin.exe
  rm -rf "$capture"
  ATELIER_BACKEND=headless ATELIER_FRAMES=1 ATELIER_CAPTURE="$capture" ${runner[@]+"${runner[@]}"} "$bin"
  [ -f "$capture/frame-000001.png" ] || { echo "$way: no capture of frame 1 in $capture" >&2; exit 1; }
  echo "$way: built, ran headless, frame 1 captured"
}

case $way in
  install)
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    for f in include/runtime/runtime.h lib/libatelier.a lib/cmake/Atelier/AtelierConfig.cmake lib/pkgconfig/atelier.pc; do
      [ -f "$prefix/$f" ] || { echo "install: $f missing" >&2; exit 1; }
    done
    echo "install: runtime, header, package and pkg-config file in $prefix" ;;
  package)
    rm -rf "$out/package"
    cmake -S "$project" -B "$out/package" "${configure[@]}" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$out/package" >/dev/null
    run_headless "$out/package/outside" ;;
  pkgconfig)
    mkdir -p "$out/pkgconfig"
    flags=$(env "${pkg_config[@]}" pkg-config --cflags --libs atelier)
    # As the README shows: eval reads back what pkg-config escaped.
    eval "set -- $flags"
    "$cxx" -std=c++17 "$project/main.cpp" -o "$out/pkgconfig/outside" ${link_flags[@]+"${link_flags[@]}"} "$@"
    run_headless "$out/pkgconfig/outside" ;;
  subdirectory)
    rm -rf "$out/subdirectory"
    cmake -S "$project" -B "$out/subdirectory" "${configure[@]}" -DATELIER_SOURCE="$source" >/dev/null
    cmake --build "$out/subdirectory" >/dev/null
    # Nothing but the runtime and the program: no tests, programs, assets or long-run tools.
    extra=$(cmake --build "$out/subdirectory" --target help | grep -E '(_tests|make_assets|soak|isomap|assets):' || true)
    [ -z "$extra" ] || { echo "subdirectory: more than the runtime was configured:" >&2; echo "$extra" >&2; exit 1; }
    run_headless "$out/subdirectory/outside" ;;
  *) echo "outside_build.sh: unknown way '$way'" >&2; exit 2 ;;
esac
