#!/usr/bin/env bash
# Usage: make_lesson.sh HEAD.DAT FUNCTIONS POINTS OUT.DAT
# Writes the data file that a lesson of FUNCTIONS functions "1", "2", ... (their
# derivatives "0") and POINTS points (1, 1) is saved as; the view, its ranges and flags are
# the first 235 bytes of HEAD.DAT, a data file the program saved.
set -euo pipefail
head_file=$1
functions=$2
points=$3
out=$4

# The 6 bytes of the Real6 of a whole number n >= 1, as \x escapes.
real6() {
  local n=$1 e=0 m
  while ((n >> e)); do ((e += 1)); done
  m=$(((n - (1 << (e - 1))) << (40 - e)))
  printf -v REPLY '\\x%02x' $((128 + e)) $((m & 255)) $((m >> 8 & 255)) $((m >> 16 & 255)) \
    $((m >> 24 & 255)) $((m >> 32 & 255))
}

# A formula object of one number node: identifier 10041, "+", token 0, colour 14, the
# number, no compile error, no argument, no next node, no family constant.
number_formula() {
  printf '\x39\x27\x2b\x00\x0e'
  printf "$1"
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
}

word() { printf -v REPLY '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }

zero='\x00\x00\x00\x00\x00\x00'
{
  head -c 235 "$head_file"
  printf '\x01\x00\x00\x00'
  # The texts, the newest first.
  for ((n = functions; n >= 1; n--)); do
    printf -v text '%d' "$n"
    printf -v counted '\\x%02x\\x%02x' $((${#text} + 1)) ${#text}
    printf "$counted%s\\x00" "$text"
    if ((n > 1)); then printf '\x01\x00\x00\x00'; else printf '\x00\x00\x00\x00'; fi
  done
  count=$((3 * functions))
  limit=$(((count + 4) / 5 * 5))
  word "$count"
  printf "$REPLY"
  word $((limit < 5 ? 5 : limit))
  printf "$REPLY"
  printf '\x05\x00'
  for ((n = 1; n <= functions; n++)); do
    real6 "$n"
    number_formula "$REPLY"
    number_formula "$zero"
    number_formula "$zero"
  done
  word "$count"
  printf "$REPLY"
  printf '\x0e'
  real6 1
  one=$REPLY
  if ((points == 0)); then printf '\x00\x00\x00\x00'; else printf '\x01\x00\x00\x00'; fi
  for ((p = 1; p <= points; p++)); do
    printf "$one$one"
    if ((p < points)); then printf '\x01\x00\x00\x00'; else printf '\x00\x00\x00\x00'; fi
  done
} >"$out"
