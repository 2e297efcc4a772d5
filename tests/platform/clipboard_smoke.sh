#!/usr/bin/env bash
# The window program meets the desktop's clipboard under Xvfb: a block copied in f(x) with
# Alt+K is read back with xclip, and a formula put on the clipboard with xclip arrives in
# f(x) with Alt+I and is drawn (the vertex of x^2-4 turns yellow).
# Usage: clipboard_smoke.sh PROGRAM. Exits 77 (skipped) without Xvfb, xdotool or xclip.
set -euo pipefail
[[ -n ${1:-} ]] || { echo "no program"; exit 77; }
program=$(realpath "$1")
for tool in Xvfb xdotool xclip; do
  command -v $tool >/dev/null || { echo "no $tool"; exit 77; }
done

source "$(dirname "$0")/xvfb_session.sh" 1024x768

start_program "$program"
sleep 1
status=0

# f(x) holds sin(x)+1; Home, Alt+B, End, Alt+E, Alt+K copy it whole.
xdotool mousemove --window "$wid" 300 92 click 1
sleep 0.5
xdotool key --delay 60 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 60 'sin(x)+1'
xdotool key --delay 60 Home alt+b End alt+e alt+k
sleep 0.5
copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
if [[ $copied != "sin(x)+1" ]]; then
  echo "the desktop's clipboard holds '$copied', not 'sin(x)+1'"; status=1
fi

# Another program's text is newer: Alt+I takes it.
printf 'x^2-4\n' | xclip -selection clipboard
sleep 0.3
xdotool key --delay 60 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace \
  BackSpace alt+i Tab
for k in alt+r alt+o; do
  sleep 0.6
  xdotool key "$k"
done
sleep 1.5
vertex_is_yellow "the pasted x^2-4" vorlandix-clipboard || status=1
close_program || status=1
exit $status
