#!/usr/bin/env bash
# Plays docs/tour.txt on the headless backend and leaves its screenshots in a folder:
# screenshots.sh [FOLDER] (default: docs/, where the README's pictures live).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/docs}" && cd "${1:-$root/docs}" && pwd)
program=${VORLANDIX:-$root/build/src/main/vorlandix}
[[ -x $program ]] || bash "$root/scripts/build.sh" "$root/build" >/dev/null
(cd "$out" && "$program" --headless --no-intro --script "$root/docs/tour.txt")
ls "$out"/*.png
