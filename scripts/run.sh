#!/usr/bin/env bash
# Installs what the program needs, builds the program and the batch tool, and starts the
# window: run.sh [vorlandix options]. Without a display it plays a short headless tour
# instead and says where its screenshots are. One line a stage; a failing stage shows the
# end of its log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
logs=$build/logs
mkdir -p "$logs"

stage() {
  local name=$1
  shift
  echo "$name ..."
  if ! "$@" >"$logs/$name.log" 2>&1; then
    echo "$name failed; the end of $logs/$name.log:"
    tail -20 "$logs/$name.log"
    exit 1
  fi
}
stage packages bash "$root/scripts/setup.sh" run
stage configure cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage build cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
  --target vorlandix vorlandix-calc

program=$build/src/main/vorlandix
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  echo "starting $program"
  exec "$program" "$@"
fi
shots=$build/tour
echo "No display found: playing the headless tour (docs/tour.txt) instead."
VORLANDIX=$program bash "$root/scripts/screenshots.sh" "$shots" >/dev/null
echo "Its screenshots are in $shots:"
ls "$shots"/*.png
