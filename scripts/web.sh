#!/usr/bin/env bash
# The browser version. web.sh build: builds it into build-web/ (the page in build-web/page/,
# the batch tool as build-web/vorlandix-calc.js for node); web.sh serve [PORT]: builds, then
# serves the page on localhost and prints its address; web.sh test: builds, runs the unit
# tests and the stories under node and the browser test. CMAKE_BUILD_PARALLEL_LEVEL sets
# the jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-web
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# Debian's emscripten finds its node modules there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

build() {
  bash "$root/scripts/setup.sh" test
  bash "$root/scripts/web-deps.sh" "$out/deps"
  cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/web/toolchain.cmake" \
    -DVDX_WEB_DEPS="$out/deps/prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DVDX_BENCH=ON >/dev/null
  cmake --build "$out" -j"$jobs"
}

case ${1:-build} in
  build) build ;;
  serve)
    build
    exec node "$root/tests/web/serve.js" "$out/page" "${2:-8080}"
    ;;
  test)
    build
    ctest --test-dir "$out" --output-on-failure -j"$jobs"
    # The batch tool and the page are held to the native programs.
    native=$root/build/src/main
    [[ -x $native/vorlandix ]] || bash "$root/scripts/build.sh" "$root/build" >/dev/null
    bash "$root/tests/web/calc_same_as_native.sh" "$out/vorlandix-calc.js" "$native/vorlandix-calc"
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
    node "$root/tests/web/browser_test.js" "$out/page" "$native/vorlandix"
    ;;
  *) echo "usage: web.sh [build|serve [PORT]|test]" >&2; exit 2 ;;
esac
