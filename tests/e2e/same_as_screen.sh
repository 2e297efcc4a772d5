#!/usr/bin/env bash
# Usage: same_as_screen.sh PICTURE.PCX SHOT.png
# The picture, as ImageMagick reads it, equals the shot's rectangle that the PCX header
# names (x min, y min at bytes 4..7): every pixel, up to the 6-bit palette's rounding.
set -euo pipefail
pcx=$1
shot=$2
read -r xmin ymin < <(od -An -t u2 -j 4 -N 4 "$pcx")
size=$(identify -format "%wx%h" "$pcx")
convert "$shot" -crop "$size+$xmin+$ymin" +repage "screen-of-$pcx.png"
differing=$(compare -metric AE -fuzz 2% "$pcx" "screen-of-$pcx.png" null: 2>&1 || true)
echo "$pcx against $shot at +$xmin+$ymin ($size): $differing pixels differ"
[[ $differing == 0 ]]
