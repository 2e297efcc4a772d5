#!/usr/bin/env bash
# The browser version's figures: the evaluator's and the curve discussion's benchmarks
# under node against the native ones, then the page in chromium (first frame, sizes, idle
# CPU). Builds what is missing; CMAKE_BUILD_PARALLEL_LEVEL sets the jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
[[ -x $root/build/bench/vdx_plot_bench ]] || bash "$root/scripts/build.sh" "$root/build" >/dev/null
[[ -f $root/build-web/page/vorlandix.wasm ]] || bash "$root/scripts/web.sh" build >/dev/null
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for bench in "vdx_formula_bench --benchmark_filter=Ours|Muparser" \
             "vdx_plot_bench --benchmark_filter=FullDiscussion"; do
  read -r name filter <<<"$bench"
  # The JSON goes to a file: a benchmark may print figures of its own.
  "$root/build/bench/$name" "$filter" --benchmark_repetitions=3 \
    --benchmark_out="$work/native.json" --benchmark_out_format=json >/dev/null 2>&1
  node --no-experimental-fetch "$root/build-web/bench/$name.js" "$filter" \
    --benchmark_repetitions=3 --benchmark_out="$work/node.json" --benchmark_out_format=json \
    >/dev/null 2>&1
  echo "== $name: native, node, node / native"
  node "$root/tests/web/compare_bench.js" "$work/native.json" "$work/node.json"
done
echo "== the page"
node "$root/tests/web/page_bench.js" "$root/build-web/page"
