#!/usr/bin/env bash
# Drives the window backend under Xvfb with xdotool: typed keys and clicks (also in the
# resized window) must arrive as the program's codes, and waiting idle must stay under 2 %
# of a core. With PROGRAM, the window program then runs: a formula typed and drawn with the
# keyboard shows its curve on the X screen, the window's close box ends it with exit code
# 0, and it idles under 2 %. The formula is typed fast, so no typed key may be lost.
# Usage: window_smoke.sh PROBE [PROGRAM]. Exits 77 (skipped) without Xvfb or xdotool.
set -euo pipefail
probe=$1
program=${2:+$(realpath "$2")}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb/xdotool"; exit 77; }

source "$(dirname "$0")/xvfb_session.sh" 1600x1200

scale=2
"$probe" --scale $scale >"$work/log" 2>"$work/err" &
probe_pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$probe_pid" | head -1)
xdotool windowfocus --sync "$wid"
for _ in $(seq 100); do grep -q ready "$work/log" && break; sleep 0.05; done

# xdotool types a character missing from the keymap by binding it to a spare key for a
# moment; the trailing "b" keeps the binding of "ß" alive while the program reads it.
xdotool type --delay 40 'aäöüßb'
for k in alt+o shift+Tab F1 ctrl+F1 alt+1 Return; do
  xdotool key --delay 40 "$k"
  sleep 0.05
done
xdotool mousemove --window "$wid" 201 101 click 1
sleep 0.3
# Resized to 1500x1100 the picture stays at scale 2, centred: it starts at (110, 70).
xdotool windowsize --sync "$wid" 1500 1100
sleep 0.3
xdotool mousemove --window "$wid" $((110 + 2 * 300 + 1)) $((70 + 2 * 200 + 1)) click 1
sleep 0.3

# Idle: CPU time of the probe over two seconds of waiting for input.
ticks() { awk '{print $14 + $15}' "/proc/$probe_pid/stat"; }
before=$(ticks)
sleep 2
after=$(ticks)
hz=$(getconf CLK_TCK)
percent=$(( (after - before) * 100 * 100 / (hz * 2) ))  # hundredths of a percent

xdotool key Escape
wait "$probe_pid" || true
probe_pid=""

expected="ready scale 2
key 97
key 132
key 148
key 129
key 225
key 98
key 0 24
key 0 15
key 0 59
key 0 94
key 0 120
key 13
click 100 50 1
click 300 200 1
bye"
status=0
if [[ $(cat "$work/log") != "$expected" ]]; then
  echo "unexpected input log:"; cat "$work/log"; cat "$work/err"; status=1
fi
echo "idle CPU: $((percent / 100)).$(printf %02d $((percent % 100))) % of a core"
if (( percent >= 200 )); then echo "idle wait uses too much CPU"; status=1; fi
[[ -z $program ]] && exit $status

start_program "$program"
sleep 1
xdotool mousemove --window "$wid" 300 92 click 1
sleep 0.5
xdotool key --delay 60 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace Tab
sleep 0.5
# Typed fast right after the click, the whole formula waits behind the field's start.
xdotool mousemove --window "$wid" 300 92 click 1 type --delay 1 'x^2-4'
for k in Tab alt+r alt+o; do
  sleep 0.6
  xdotool key "$k"
done
sleep 1.5
vertex_is_yellow x^2-4 vorlandix-smoke || status=1
before=$(ticks)
sleep 2
after=$(ticks)
percent=$(( (after - before) * 100 * 100 / (hz * 2) ))
echo "program idle CPU: $((percent / 100)).$(printf %02d $((percent % 100))) % of a core"
if (( percent >= 200 )); then echo "the idle program uses too much CPU"; status=1; fi
close_program || status=1
exit $status
