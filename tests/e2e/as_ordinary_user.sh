#!/usr/bin/env bash
# Runs PROGRAM ARGS... in the working folder as a user without root's rights, so that file
# permissions count. Run by root, the user is nobody, and the run happens in a copy of the
# folder under a fresh temporary folder that nobody may enter: the clone and the build may
# sit where only root can (a home of mode 0700, mktemp -d). The program and every argument
# naming a file are copied along; afterwards the copy's files come back into the folder.
# Usage: as_ordinary_user.sh PROGRAM ARGS...
set -uo pipefail
if [[ $(id -u) != 0 ]]; then
  "$@"
  exit
fi
outside=$(mktemp -d)
trap 'rm -rf "$outside"' EXIT
chmod 0711 "$outside"
mkdir "$outside/tools"
chmod 0755 "$outside/tools"
args=()
for arg in "$@"; do
  if [[ -f $arg ]]; then
    cp "$arg" "$outside/tools/" && chmod a+rx "$outside/tools/$(basename "$arg")"
    # A program built for node has its WebAssembly beside it.
    if [[ $arg == *.js && -f ${arg%.js}.wasm ]]; then cp "${arg%.js}.wasm" "$outside/tools/"; fi
    arg=$outside/tools/$(basename "$arg")
  fi
  args+=("$arg")
done
cp -a . "$outside/work"
(cd "$outside/work" && setpriv --reuid=65534 --regid=65534 --clear-groups "${args[@]}")
status=$?
cp -a "$outside/work/." .
exit $status
