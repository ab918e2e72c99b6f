# Sourced by the ports that cross-build: port_generator_matches BUILD LABEL
# builds the asset generator for this machine in BUILD/native-generator, runs
# it, and compares what it writes with what the cross-built generator wrote
# into BUILD/assets, file by file. Says the outcome; non-zero when they differ.
port_generator_matches() {
  local build=$1 label=$2 native=$1/native-generator
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DATELIER_TESTS=OFF >/dev/null
  cmake --build "$native" --target make_assets -j "$(nproc)" >/dev/null
  rm -rf "$native/assets" && "$native/tools/make_assets" "$native/assets" >/dev/null
  if diff -r -x .generated "$native/assets" "$build/assets"; then
    echo "$label: the generator's $(find "$build/assets" -type f ! -name .generated | wc -l) files are identical to this machine's"
  else
    echo "$label: the generator's files differ from those made on this machine" >&2
    return 1
  fi
}
