#!/usr/bin/env bash
# A random session: a seeded stream of keys and clicks played headless, then a scripted
# draw of x^2, which must still change the graph. The program must not crash, leak (under
# the sanitizers), hang or write to standard error. Random keys may well end it ("Programm
# beenden" focused, then Enter): it is started again in the same folder and the stream goes
# on after the last checkpoint it passed.
# Usage: soak.sh PROGRAM SEED EVENTS [SECONDS] [yellow]. A failure names the seed and keeps the
# folder with the script, the shots and the program's output for replaying it.
set -uo pipefail
program=$(realpath "$1")
seed=$2
events=$3
seconds=${4:-300}
# "yellow": the seed is known to leave colours and fields drawable, so x^2 must show yellow.
expect=${5:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlandix-soak-$seed.XXXXXX")

# Clicks leave out the two places that end the program at once, the main window's close
# box and "Programm beenden", and so does Alt+X: restarts stay rare.
random_click() {
  local x y
  while :; do
    x=$((RANDOM % 640)) y=$((RANDOM % 480))
    ((x >= 615 && y <= 20)) && continue
    ((x <= 175 && y >= 445 && y <= 475)) && continue
    echo "click $x $y"
    return
  done
}
random_alt_letter() {
  local letters=ABCDEFGHIJKLMNOPQRSTUVWYZ
  echo "key Alt+${letters:RANDOM%${#letters}:1}"
}
random_event() {
  local letters=abcdefghijklmnopqrstuvwxyz arrows=(Up Down Left Right)
  local r=$((RANDOM % 100))
  if ((r < 30)); then echo "text ${letters:RANDOM%26:1}"
  elif ((r < 40)); then echo "text $((RANDOM % 10))"
  elif ((r < 50)); then random_alt_letter
  elif ((r < 55)); then echo "key Tab"
  elif ((r < 60)); then echo "key Enter"
  elif ((r < 66)); then echo "key Esc"
  elif ((r < 73)); then echo "key F$((RANDOM % 7 + 1))"
  elif ((r < 81)); then echo "key ${arrows[RANDOM % 4]}"
  else random_click
  fi
}

# Types TEXT into the input line at X Y, replacing what the stream left there.
retype() {
  local i
  echo "click $1 $2"
  echo "wait 300"
  echo "key End"
  for i in $(seq 40); do echo "key Backspace"; done
  echo "text $3"
  echo "key Enter"
  echo "wait 300"
}

# After the stream: close what is open (a right click ends a zoom on the graph, Esc leaves
# an editor, Alt+O closes a message box, Alt+A cancels a dialog with "{A}bbrechen", such as
# a file dialog whose Ok refused the mask in its name line; on the main window both only
# choose a page), give the coordinate system, the drawing range and the graph colour their
# start values again, type x^2 into f(x) and draw it as a new picture; the graph before and
# after.
finale() {
  local i key
  echo "rclick 300 250"
  echo "wait 300"
  for i in 1 2 3 4 5 6; do
    for key in Esc Alt+O Alt+A; do echo "key $key"; echo "wait 200"; done
  done
  echo "shot soaked.png"
  echo "click 40 37"
  echo "wait 300"
  retype 200 92 "x^2"
  for i in 131:-10 152:-10 172:10 192:10; do
    retype 165 "${i%%:*}" "${i#*:}"
    retype 265 "${i%%:*}" "${i#*:}"
  done
  retype 265 212 1
  # The graph colour back to yellow, 14: down to 0, then up (the control stops at its ends).
  for i in $(seq 16); do echo "click 43 321"; echo "wait 150"; done
  for i in $(seq 14); do echo "click 133 321"; echo "wait 150"; done
  echo "click 80 37"
  echo "wait 300"
  echo "click 190 37"
  echo "wait 500"
  echo "shot before.png"
  echo "click 40 37"
  echo "wait 300"
  echo "key Alt+N"
  echo "wait 500"
  echo "key Alt+O"
  echo "wait 1000"
  echo "shot graph.png"
  echo "quit"
}

RANDOM=$seed
for ((i = 0; i < events; i++)); do random_event; done >"$work/events.txt"

# The stream from event FROM on, a checkpoint shot after every kCheckpoint-th event.
readonly checkpoint=50
segment() {
  awk -v from="$1" -v every=$checkpoint 'BEGIN { print "wait 500" }
    NR >= from { print; if (NR % every == 0) printf "shot cp-%06d.png\n", NR }' "$work/events.txt"
  finale
}
fail() {
  echo "soak seed $seed ($events events) FAILED: $1"
  echo "replay: tests/e2e/soak.sh $program $seed $events; script and output in $work"
  head -c 4000 "$work/stderr.txt"
  exit 1
}

# The peak memory of the program, where GNU time is at hand.
measure=()
peak_kb=0
[[ -x /usr/bin/time ]] && measure=(/usr/bin/time -q -f %M -o "$work/kb")

start=$(date +%s%N)
from=1
restarts=0
while :; do
  segment "$from" >"$work/soak.txt"
  (cd "$work" && "${measure[@]}" timeout "$seconds" "$program" --no-intro --headless \
    --script soak.txt >stdout.txt 2>stderr.txt)
  status=$?
  [[ -s $work/kb ]] && peak_kb=$(($(cat "$work/kb") > peak_kb ? $(cat "$work/kb") : peak_kb))
  ((status == 124)) && fail "no end within $seconds s (a hang)"
  ((status == 0)) || fail "exit code $status"
  [[ -s $work/stderr.txt ]] && fail "messages on standard error"
  [[ -f $work/soaked.png ]] && break
  last=$(find "$work" -name 'cp-*.png' | sort | tail -1)
  passed=$(basename "${last:-cp-0.png}" .png)
  passed=$((10#${passed#cp-}))
  # Ended before the first checkpoint of its run: skip to the next one.
  from=$((passed >= from ? passed + 1 : from + checkpoint))
  restarts=$((restarts + 1))
  ((from <= events)) || from=$((events + 1))
done
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
# The program must still answer: drawing x^2 as a new picture changes the plot view
# (19,56)-(609,446) below its pointer display. A yellow curve cannot be demanded: the stream
# may have saved a palette with dark colours or left junk in a field the drawing reads (then
# an input error box rightly follows the drawing).
plot_area() { convert "$1" -crop 591x360+19+86 +repage rgb:- 2>/dev/null | md5sum; }
[[ $(plot_area "$work/before.png") != $(plot_area "$work/graph.png") ]] ||
  fail "drawing x^2 after the stream changed nothing on the graph"
if [[ $expect == yellow ]]; then
  yellow=$(convert "$work/graph.png" -crop 591x110+19+86 +repage -fill black +opaque "#FFFF55" \
    -fill white -opaque "#FFFF55" -format "%[fx:round(mean*w*h)]" info: 2>/dev/null)
  ((${yellow:-0} > 20)) || fail "x^2 drawn after the stream shows no yellow parabola"
fi
echo "soak seed $seed: $events events in $elapsed_ms ms ($((events * 1000 / (elapsed_ms + 1))) a second)," \
  "$restarts restart(s), peak memory $((peak_kb / 1024)) MB"
rm -rf "$work"
