#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build"
calc="$root/build/src/main/vorlandix-calc"
echo "f(x)   = $("$calc" normalize "x^2-4")"
"$calc" derive "x^2-4" | sed -e "1s/^/f'(x)  = /" -e "2s/^/f''(x) = /"
for x in -3 -2 0 2 3; do
  echo "f($x) = $("$calc" eval "x^2-4" "$x")"
done
