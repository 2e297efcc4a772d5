#!/usr/bin/env bash
# Builds everything and runs every test, the browser version's too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" test
bash "$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
bash "$root/scripts/web.sh" test
