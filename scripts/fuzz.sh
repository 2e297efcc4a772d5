#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while: fuzz.sh [SECONDS].
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVDX_FUZZ=ON -DVDX_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target formula_fuzz files_fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$corpus/formula" "$corpus/files"
for seed in "X^2-4" "SIN(2*X)" "6/X/2*3" "X^X^2*3" "E^(-X^2/2)" "G(X)+H(2*X)" "K*X^L+M"; do
  printf '%s' "$seed" > "$corpus/formula/$(printf '%s' "$seed" | md5sum | cut -c1-12)"
done
cd "$corpus"
for target in formula files; do
  "$root/build-fuzz/tests/fuzz/${target}_fuzz" "$corpus/$target" -max_len=4000 -timeout=5 \
    -rss_limit_mb=2048 -max_total_time="$seconds" -print_final_stats=1 2>&1 | tail -3
done
