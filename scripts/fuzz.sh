#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while:
#   fuzz.sh [SECONDS] [WORKERS] [asan|fast]
# SECONDS per target (default 60), WORKERS processes each (default 1). "fast" builds
# without AddressSanitizer (UndefinedBehaviorSanitizer stays) for long runs. The corpus
# grows in the build folder from run to run; findings land in build-fuzz*/findings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
workers=${2:-1}
kind=${3:-asan}
targets=(formula files palette icon path stream editor script printer)
case "$kind" in
  asan) build="$root/build-fuzz" asan=ON ;;
  fast) build="$root/build-fuzz-fast" asan=OFF ;;
  *) echo "usage: fuzz.sh [SECONDS] [WORKERS] [asan|fast]" >&2; exit 2 ;;
esac
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVDX_FUZZ=ON \
  -DVDX_FUZZ_ASAN="$asan" -DVDX_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target fuzz_seeds "${targets[@]/%/_fuzz}"
corpus="$build/corpus"
findings="$build/findings"
mkdir -p "$findings"
for target in "${targets[@]}"; do mkdir -p "$corpus/$target"; done
"$build/tests/fuzz/fuzz_seeds" "$corpus"
seed() {  # seed TARGET TEXT
  printf '%b' "$2" > "$corpus/$1/seed-$(printf '%b' "$2" | md5sum | cut -c1-12)"
}
for text in "X^2-4" "SIN(2*X)" "6/X/2*3" "X^X^2*3" "E^(-X^2/2)" "G(X)+H(2*X)" "K*X^L+M"; do
  seed formula "$text"
done
seed path 'C:\\\\BGI\r\nnext line\n'
seed editor '\x04\x08erste\n\nGr\x94\xe1e  \nzu lange Zeile\n'
seed editor '\x02\x10eins\r\nzwei\r\n\xc3\xb6\r'
seed script '# comment\nmove 10 20\nclick 300 200\nrclick 5 5\npress 600 400\nwait 250\nrelease\n'
seed script 'key Alt+D\ntext Grüße 1\nkey F1\nkey Enter\nquit\n'
seed icon 'meridosta icon v1.0 miv13232\r\n\x01\x01\xff\xff'
seed printer '\x00\x1bE\x1b&l6D\x1b(s0p10h3T Fl\x84che\r\n\x1b*t300R\x1b*r0A \x1b*b2W\x81\x18\x1b*b2M\x1b*b3W\x01\xaa\x55\x1b*rB\f'
seed printer '\x01\x1b@\x1b3\x18\x1b*\x27\x02\x00\x81\x42\x24\x18\x3c\x7e\r\n\x1bJ\x10Text\x1b(U\x01\x00\x0a\f'
seed printer '\x02\x1b@\x1b3\x18\x1bZ\x03\x00\x81\x42\x24\r\n\x1b^\x00\x01\x00\xff\x80\x1bA\x0cText\r\n'
cd "$findings"
status=0
for target in "${targets[@]}"; do
  log="$findings/$target.log"
  # A plot view drawn to the end of the drawing's work budget takes over a minute under
  # AddressSanitizer: slow but bounded, so the stream target may take that long for one input.
  timeout=30
  [[ $target == stream ]] && timeout=300
  "$build/tests/fuzz/${target}_fuzz" "$corpus/$target" -max_len=4000 -timeout="$timeout" \
    -rss_limit_mb=2048 -max_total_time="$seconds" -fork="$workers" >"$log" 2>&1 || status=1
  # The last progress line: executions, coverage, corpus, findings.
  echo "$target: $(grep -E '^#[0-9]+' "$log" | tail -1)"
  grep -E 'Test unit written|SUMMARY' "$log" || true
done
exit $status
