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
