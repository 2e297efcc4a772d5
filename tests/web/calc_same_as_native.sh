#!/usr/bin/env bash
# The batch tool under node prints what the native one prints: calc_same_as_native.sh
# NODE_TOOL.js NATIVE_TOOL. Ends with a line "N passed, N failed".
set -uo pipefail
web=$1
native=$2
passed=0 failed=0
while IFS='|' read -r args; do
  read -ra words <<<"$args"
  if diff <(node --no-experimental-fetch "$web" "${words[@]}" 2>&1; echo "exit $?") \
          <("$native" "${words[@]}" 2>&1; echo "exit $?") >/dev/null; then
    passed=$((passed + 1))
  else
    echo "FAIL: vorlandix-calc $args differs under node"
    failed=$((failed + 1))
  fi
done <<'CASES'
analyse x^3-3*x --what zeros
analyse x^3-3*x --what table --from -2 --to 2 --step 0.5
analyse x^3-3*x --what extrema
analyse sin(x)*e^(-x^2/8) --what inflections
analyse ln(abs(x)+1) --what monotony
analyse x^2-4 --what integrals --from 0 --to 3
normalize 2*x+3*x
derive x*e^(-x)
eval LN(X) 0
report x^2-4
CASES
echo "calc under node: $passed passed, $failed failed"
((failed == 0))
