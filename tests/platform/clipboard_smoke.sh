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

# As in the window smoke test: no leak check for what SDL's X11 libraries keep at exit.
(cd "$work" && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
  exec "$program" --no-intro --scale 1 >"$work/program.log" 2>&1) &
probe_pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$probe_pid" | head -1)
xdotool windowfocus --sync "$wid"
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
import -window "$wid" "$work/graph.png" 2>/dev/null || true
pixel=$(convert "$work/graph.png" -format '%[hex:p{318,322}]' info: 2>/dev/null || true)
if [[ $pixel != "FFFF55" ]]; then
  echo "the vertex of the pasted x^2-4 is '$pixel', not yellow"; status=1
  cp "$work/graph.png" "${TMPDIR:-/tmp}/vorlandix-clipboard.png" 2>/dev/null &&
    echo "window: ${TMPDIR:-/tmp}/vorlandix-clipboard.png"
fi

xdotool mousemove --window "$wid" 630 8 click 1
timeout 10 tail --pid="$probe_pid" -f /dev/null || { echo "the close box did not end the program"; status=1; }
code=0
wait "$probe_pid" || code=$?
probe_pid=""
if (( code != 0 )); then echo "the program ended with $code"; cat "$work/program.log"; status=1; fi
exit $status
