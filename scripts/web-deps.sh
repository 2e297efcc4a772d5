#!/usr/bin/env bash
# Builds the C libraries the browser build links and emscripten does not ship, from
# Debian's source packages, into DIR/prefix (default build-web/deps): zlib, libpng,
# libharu (the PDF printer's library), GoogleTest (from libgtest-dev's sources), Google
# Benchmark and muparser for the benchmarks. Each library is built once; a stamp file
# marks it done. Usage: web-deps.sh [DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build-web/deps}")
prefix=$dir/prefix
src=$dir/src
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$prefix" "$src"

# apt-get source needs deb-src entries; Debian's own archive is the only source.
ensure_deb_src() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/vorlandix-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo_cmd[@]}" apt-get update -qq
}

# Unpacks a Debian source package once; prints its folder.
unpack() {
  local package=$1
  local found
  found=$(find "$src/$package" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -1)
  if [[ -z $found ]]; then
    ensure_deb_src
    mkdir -p "$src/$package"
    (cd "$src/$package" && apt-get source -qq "$package" >/dev/null 2>&1) ||
      { echo "web-deps: apt-get source $package failed" >&2; exit 1; }
    found=$(find "$src/$package" -mindepth 1 -maxdepth 1 -type d | head -1)
  fi
  echo "$found"
}

# cmake_lib NAME SOURCE_DIR [cmake options]: configures, builds and installs into prefix.
cmake_lib() {
  local name=$1 source=$2
  shift 2
  [[ -f $dir/$name.done ]] && return
  echo "web-deps: building $name"
  emcmake cmake -S "$source" -B "$dir/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$dir/$name.log" 2>&1 &&
    cmake --build "$dir/build-$name" -j"$jobs" >>"$dir/$name.log" 2>&1 &&
    cmake --install "$dir/build-$name" >>"$dir/$name.log" 2>&1 ||
    { echo "web-deps: $name failed, see $dir/$name.log" >&2; tail -20 "$dir/$name.log" >&2; exit 1; }
  touch "$dir/$name.done"
}

# zlib's own configure: Debian's source drops the Windows files its CMake build names.
build_zlib() {
  [[ -f $dir/zlib.done ]] && return
  echo "web-deps: building zlib"
  rm -rf "$dir/build-zlib"
  cp -r "$(unpack zlib)" "$dir/build-zlib"
  (cd "$dir/build-zlib" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j"$jobs" libz.a && emmake make install) >"$dir/zlib.log" 2>&1 ||
    { echo "web-deps: zlib failed, see $dir/zlib.log" >&2; tail -20 "$dir/zlib.log" >&2; exit 1; }
  touch "$dir/zlib.done"
}

build_zlib
cmake_lib libpng "$(unpack libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_lib googletest /usr/src/googletest -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON
cmake_lib benchmark "$(unpack benchmark)" -DBENCHMARK_ENABLE_TESTING=OFF \
  -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DGIT_VERSION=0.0.0
cmake_lib muparser "$(unpack muparser)" -DENABLE_OPENMP=OFF -DENABLE_SAMPLES=OFF -DENABLE_WIDE_CHAR=OFF
# Emscripten's libc holds the maths functions; -lm names them for libharu's check.
cmake_lib libharu "$(unpack libharu)" -DLIBHPDF_SHARED=OFF -DLIBHPDF_STATIC=ON -DMATH_LIB=-lm \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng.a"
# Under the name the program looks for, as Debian's package has it.
ln -sf libhpdfs.a "$prefix/lib/libhpdf.a"
echo "web-deps: libraries in $prefix"
