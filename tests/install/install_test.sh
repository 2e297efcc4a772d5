#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed program from an empty
# folder there: it must draw the parabola with its data from the prefix, nothing of the
# source or build tree. Usage: install_test.sh BUILD_DIR ASSETS
set -euo pipefail
build=$1
assets=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root" >/dev/null

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
for file in bin/vorlandix bin/vorlandix-calc share/vorlandix/window.ico \
  share/applications/de.vorlandix.Vorlandix.desktop \
  share/metainfo/de.vorlandix.Vorlandix.metainfo.xml \
  share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/vorlandix.png \
  share/man/man1/vorlandix.1 share/man/man1/vorlandix-calc.1; do
  [[ -f $root/$file ]] || fail "$file is not installed"
done
[[ ! -e $assets/vordx.txt || -f $root/share/vorlandix/vordx.txt ]] ||
  fail "share/vorlandix/vordx.txt is not installed"
for size in 32 64 128 256; do
  [[ $(identify -format '%w %h' "$root/share/icons/hicolor/${size}x$size/apps/vorlandix.png") == "$size $size" ]] ||
    fail "the ${size}x$size icon has another size"
done
for page in vorlandix vorlandix-calc; do
  MANWIDTH=80 man -l "$root/share/man/man1/$page.1" 2>&1 >/dev/null | grep . && fail "man $page warns"
  MANWIDTH=80 man -l "$root/share/man/man1/$page.1" 2>/dev/null | grep -q "^NAME" || fail "man $page renders nothing"
done

work=$root/empty
mkdir -p "$work"
cat >"$work/draw.txt" <<'SCRIPT'
wait 500
click 200 92
wait 300
key End
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
text x^2
key Enter
wait 300
key Alt+R
wait 500
key Alt+O
wait 1000
shot graph.png
quit
SCRIPT
(cd "$work" && timeout 60 "$root/bin/vorlandix" --no-intro --headless --script draw.txt) ||
  fail "the installed program ended with $?"
# The curve is the only yellow on the graph page.
convert "$work/graph.png" -unique-colors txt:- 2>/dev/null | grep -qi "#FFFF55" ||
  fail "no yellow curve in the installed program's graph"
[[ $("$root/bin/vorlandix-calc" eval "x^2" 3) == 9 ]] || fail "the installed vorlandix-calc does not compute"
"$root/bin/vorlandix" --version | grep -q '^vorlandix ' || fail "no version"

((failures == 0)) || exit 1
echo "installed into $root: ok"
