#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while: fuzz.sh [SECONDS].
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVDX_FUZZ=ON -DVDX_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" -j"$(nproc)" --target formula_fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
for seed in "X^2-4" "SIN(2*X)" "6/X/2*3" "X^X^2*3" "E^(-X^2/2)" "G(X)+H(2*X)" "K*X^L+M"; do
  printf '%s' "$seed" > "$corpus/$(printf '%s' "$seed" | md5sum | cut -c1-12)"
done
cd "$corpus"
"$root/build-fuzz/tests/fuzz/formula_fuzz" "$corpus" -max_len=300 -timeout=5 \
  -rss_limit_mb=2048 -max_total_time="$seconds" -print_final_stats=1 2>&1 | tail -5
