#!/usr/bin/env bash
# Builds the program and starts it: run.sh [vorlandix options]. Without a display it plays
# a short headless tour instead and says where its screenshots are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build"
program="$root/build/src/main/vorlandix"
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec "$program" "$@"
fi
shots="$root/build/tour"
echo "No display found: playing the headless tour (docs/tour.txt) instead."
VORLANDIX=$program bash "$root/scripts/screenshots.sh" "$shots" >/dev/null
echo "Its screenshots are in $shots:"
ls "$shots"/*.png
