#!/usr/bin/env bash
# tools/compare-captures-threads.sh N BUILD: tools/compare-captures.sh BUILD
# with N drawing threads, every frame drawn and every third compared (writing
# the pictures, not drawing them, is what a run costs). Exits 77, a skip,
# where N is the count the programs take by default here: captures.identical
# checks that count on every frame.
set -euo pipefail
threads=$1 build=$2
cores=$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)
default=${ATELIER_THREADS:-$((cores < 8 ? cores : 8))}
if [ "$threads" = "$default" ]; then
  echo "compare-captures-threads: $threads is the default count here, which captures.identical checks"
  exit 77
fi
ATELIER_THREADS=$threads ATELIER_COMPARE_EVERY=3 exec bash "$(dirname "$0")/compare-captures.sh" "$build"
