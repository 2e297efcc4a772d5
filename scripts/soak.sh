#!/usr/bin/env bash
# Long random sessions on the sanitizer build: soak.sh [SEEDS] [EVENTS] plays seeds
# 1..SEEDS (default 10) of EVENTS random keys and clicks (default 10000) each, and lists
# the seeds that failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seeds=${1:-10}
events=${2:-10000}
build=$root/build-san
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVDX_SANITIZE=ON \
  -DBUILD_TESTING=ON -DVDX_BENCH=OFF >/dev/null || exit 1
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target vorlandix >/dev/null ||
  exit 1
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
for ((seed = 1; seed <= seeds; seed++)); do
  bash "$root/tests/e2e/soak.sh" "$build/src/main/vorlandix" "$seed" "$events" 600 ||
    failed+=("$seed")
done
((${#failed[@]} == 0)) || { echo "failed seeds: ${failed[*]}"; exit 1; }
echo "all $seeds seeds passed"
