#!/usr/bin/env bash
# Installs the Debian packages that are missing: setup.sh run installs what building and
# running the program needs, setup.sh (or setup.sh test) also what the tests, the
# benchmarks, the sanitizer and fuzzing builds and the window smoke test need.
set -euo pipefail

run_packages=(
  cmake g++ make pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libhpdf-dev
  console-data hershey-fonts-data
)
test_packages=(
  libgtest-dev libbenchmark-dev libmuparser-dev
  clang libclang-rt-dev
  xvfb xauth x11-utils xdotool xclip libgl1-mesa-dri imagemagick netpbm
  desktop-file-utils appstream man-db time qpdf poppler-utils
  emscripten chromium nodejs dpkg-dev
)

case ${1:-test} in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: setup.sh [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The browser test's driver comes from npm; a node from elsewhere may bring its own npm.
if [[ ${1:-test} == test ]] && ! command -v npm >/dev/null; then missing+=(npm); fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
