# Sourced by the window tests: a work folder, an Xvfb server of the size $1 (as 1600x1200)
# with DISPLAY and a UTF-8 locale set for what runs next, and a cleanup at exit that ends
# the process in probe_pid, the server, and removes the folder.
work=$(mktemp -d)
xvfb_pid=""
probe_pid=""
cleanup() {
  [[ -n $probe_pid ]] && kill "$probe_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
export LANG=C.UTF-8

# The window program $1 at scale 1 in the work folder, so window pixels are picture pixels;
# its process in probe_pid, its window (focused) in wid. Under the sanitizers its leak check
# is off: SDL unloads the X11 and D-Bus libraries it loaded, and what they keep at exit can
# no longer be named; the headless runs check the program's own memory.
start_program() {
  (cd "$work" && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    exec "$1" --no-intro --scale 1 >"$work/program.log" 2>&1) &
  probe_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$probe_pid" | head -1)
  xdotool windowfocus --sync "$wid"
}

# Whether the vertex of x^2-4 drawn on the graph page is yellow; otherwise says so, naming
# the formula as $1, and keeps the window's picture as TMPDIR/$2.png.
vertex_is_yellow() {
  import -window "$wid" "$work/graph.png" 2>/dev/null || true
  local pixel
  pixel=$(convert "$work/graph.png" -format '%[hex:p{318,322}]' info: 2>/dev/null || true)
  [[ $pixel == "FFFF55" ]] && return 0
  echo "the vertex of $1 is '$pixel', not yellow"
  cp "$work/graph.png" "${TMPDIR:-/tmp}/$2.png" 2>/dev/null && echo "window: ${TMPDIR:-/tmp}/$2.png"
  return 1
}

# The window's close box; whether it ended the program with exit code 0.
close_program() {
  local code=0 ended=0
  xdotool mousemove --window "$wid" 630 8 click 1
  timeout 10 tail --pid="$probe_pid" -f /dev/null || { echo "the close box did not end the program"; ended=1; }
  wait "$probe_pid" || code=$?
  probe_pid=""
  if (( code != 0 )); then echo "the program ended with $code"; cat "$work/program.log"; fi
  (( ended == 0 && code == 0 ))
}
