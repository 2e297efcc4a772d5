#!/usr/bin/env bash
# Configures and builds one build folder with its tests and benchmarks:
# build.sh DIR [extra cmake arguments]. CMAKE_BUILD_PARALLEL_LEVEL sets the jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DVDX_BENCH=ON \
  "$@" >/dev/null
cmake --build "$dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
