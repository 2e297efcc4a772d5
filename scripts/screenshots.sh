#!/usr/bin/env bash
# Plays docs/tour.txt on the headless backend and makes a worksheet page with the batch
# tool, leaving the screenshots in a folder:
# screenshots.sh [FOLDER] (default: docs/, where the README's pictures live).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/docs}" && cd "${1:-$root/docs}" && pwd)
program=${VORLANDIX:-$root/build/src/main/vorlandix}
[[ -x $program ]] || bash "$root/scripts/build.sh" "$root/build" >/dev/null
(cd "$out" && "$program" --headless --no-intro --script "$root/docs/tour.txt")
# A worksheet page, as the batch tool writes it, seen at 60 dots an inch.
calc=${VORLANDIX_CALC:-$(dirname "$program")/vorlandix-calc}
sheet=$(mktemp --suffix=.pdf)
"$calc" worksheet "x^3-3*x" --coords -3,-4,3,4 --grid --labels --from -3 --to 3 --out "$sheet"
pdftoppm -r 60 -png -singlefile "$sheet" "$out/6-worksheet"
rm -f "$sheet"
ls "$out"/*.png
