#!/usr/bin/env bash
# Usage: same_region.sh A.png B.png GEOMETRY...
# The two shots have equal pixels in each rectangle (ImageMagick geometry WxH+X+Y).
set -euo pipefail
a=$1
b=$2
shift 2
for geometry in "$@"; do
  convert "$a" -crop "$geometry" +repage "region-a.png"
  convert "$b" -crop "$geometry" +repage "region-b.png"
  differing=$(compare -metric AE region-a.png region-b.png null: 2>&1 || true)
  echo "$a against $b in $geometry: $differing pixels differ"
  [[ $differing == 0 ]]
done
