#!/usr/bin/env bash
# The files of the AVX2 loops are compiled for AVX2 as a whole. Any inline
# function they leave out of line (a weak symbol) could be the copy the linker
# keeps for every caller, and a processor without AVX2 would then stop on an
# instruction it lacks wherever the portable or SSE2 loops call it. So the
# objects of the AVX2 files define no weak code: their loops are internal, and
# only the AVX2 entry points and their form's table are seen from outside.
# The same holds for the programs' own loop files (NAME_loops.cpp).
# Arguments: BIN_DIR ASSETS_DIR, as every shell test of the runtime.
set -u
bin_dir=${1:?usage: loop_form_objects.sh BIN_DIR ASSETS_DIR}
objects_dir=$(cd "$bin_dir/.." && pwd)/runtime/CMakeFiles/atelier_runtime.dir/src/display
shopt -s nullglob
# The programs' own loop files compiled for AVX2 (atelier_program) are held to the same.
build_dir=$(cd "$bin_dir/.." && pwd)
objects=("$objects_dir"/*_avx2.cpp.o "$objects_dir"/*_avx2.cpp.obj
         "$build_dir"/programs/*/CMakeFiles/*_loops_avx2.dir/*.o "$build_dir"/programs/*/CMakeFiles/*_loops_avx2.dir/*.obj)
[ ${#objects[@]} -gt 0 ] || { echo "loop_form_objects: no objects of the AVX2 files in $objects_dir" >&2; exit 1; }
status=0
for object in "${objects[@]}"; do
  weak=$(nm -C --defined-only "$object" | awk '$2 == "W" || $2 == "u" { $1 = ""; $2 = ""; print }')
  if [ -n "$weak" ]; then
    echo "loop_form_objects: ${object##*/} leaves code that another file could take:$weak" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "loop_form_objects: the ${#objects[@]} AVX2 objects define no weak code"
exit $status
