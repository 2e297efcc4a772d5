#!/usr/bin/env bash
# Plays one story: the program runs headless over the story's script in a fresh folder
# SHOTS (where its screenshots, printer spools and files land), then the story's checks run.
# Usage: run_story.sh PROGRAM STORY SHOTS [CALC]
#
# A story is a headless script (key, text, move, click, press, release, wait, shot, quit)
# with "shot NAME.png" relative to SHOTS. Lines starting with "#:" are checks and settings:
#   #: args --no-intro            options for the program (default: none, the intro plays)
#   #: root-only REASON           the story needs root (it plays another user); run by anyone
#                                 else it is skipped (exit code 77) and says why
#   #: native-only REASON         the story needs what WebAssembly lacks: skipped the same way
#                                 where VDX_WEB_BUILD is set (the build for node)
#   #: exit 0                     the expected exit code (default 0)
#   #: pixel NAME.png X Y RRGGBB  the shot's pixel has that colour
#   #: not-pixel NAME.png X Y RRGGBB
#   #: colour NAME.png RRGGBB     some pixel of the shot has that colour
#   #: no-colour NAME.png RRGGBB
#   #: differ A.png B.png         the two shots are not the same picture
#   #: same A.png B.png
#   #: missing NAME.png           the shot was never taken (the program ended before it)
#   #: stderr TEXT                standard error contains TEXT
#   #: run COMMAND                bash runs COMMAND in SHOTS after the program ended and must
#                                 succeed; $PROGRAM is the program, $CALC the batch tool,
#                                 $TOOLS the e2e folder (a later run of the program there
#                                 sees the files the story left)
#   #: run-processes COMMAND      the same, for a check where the program starts a program;
#                                 skipped, saying so, where VDX_WEB_BUILD is set
# Without "#: args --no-intro" a story should wait about 20000 ms before its first input,
# which would otherwise skip the intro; with it, about 200 ms, for the first picture.
set -uo pipefail
program=$1
PROGRAM=$(realpath "$program")
story=$2
shots=$3
CALC=${4:+$(realpath "$4")}
export PROGRAM CALC TOOLS
TOOLS=$(cd "$(dirname "$0")" && pwd)

args=()
expected_exit=0
while read -r _ key rest; do
  case $key in
    args) read -ra args <<<"$rest" ;;
    exit) expected_exit=$rest ;;
    root-only)
      if [[ $(id -u) != 0 ]]; then
        echo "story $(basename "$story"): skipped, not run by root: $rest"
        exit 77
      fi
      ;;
    native-only)
      if [[ -n ${VDX_WEB_BUILD:-} ]]; then
        echo "story $(basename "$story"): skipped in the WebAssembly build: $rest"
        exit 77
      fi
      ;;
  esac
done < <(grep '^#: ' "$story")

rm -rf "$shots"
mkdir -p "$shots"
cp "$story" "$shots/story.txt"
(cd "$shots" && "$PROGRAM" "${args[@]}" --headless --script story.txt >stdout.txt 2>stderr.txt)
status=$?

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pixel() { convert "$shots/$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null; }
has_colour() { convert "$shots/$1" -unique-colors txt:- 2>/dev/null | grep -qi "#$2"; }

[[ $status -eq $expected_exit ]] || fail "exit code $status, expected $expected_exit"
while read -r line; do
  shot=${line#shot }
  [[ -f $shots/$shot ]] || { grep -q "^#: missing $shot$" "$story" || fail "no shot $shot"; }
done < <(grep '^shot ' "$story")
while read -r line; do
  read -r _ key a b c d <<<"$line"
  case $key in
    pixel) [[ $(pixel "$a" "$b" "$c") == "${d^^}" ]] || fail "$a ($b,$c) is $(pixel "$a" "$b" "$c"), not $d" ;;
    not-pixel) [[ $(pixel "$a" "$b" "$c") != "${d^^}" ]] || fail "$a ($b,$c) is $d" ;;
    colour) has_colour "$a" "$b" || fail "$a has no pixel of colour $b" ;;
    no-colour) has_colour "$a" "$b" && fail "$a has pixels of colour $b" ;;
    differ) cmp -s "$shots/$a" "$shots/$b" && fail "$a and $b are the same picture" ;;
    same) compare -metric AE "$shots/$a" "$shots/$b" null: 2>/dev/null || fail "$a and $b differ" ;;
    missing) [[ -e $shots/$a ]] && fail "$a was taken, but the program should have ended" ;;
    stderr) grep -qF -- "$a${b:+ $b}${c:+ $c}${d:+ $d}" "$shots/stderr.txt" || fail "stderr lacks: $a $b $c $d" ;;
    run) (cd "$shots" && bash -c "${line#\#: run }") >>"$shots/run.txt" 2>&1 || fail "run: ${line#\#: run }" ;;
    run-processes)
      if [[ -n ${VDX_WEB_BUILD:-} ]]; then
        echo "skipped (WebAssembly starts no programs): ${line#\#: run-processes }"
      else
        (cd "$shots" && bash -c "${line#\#: run-processes }") >>"$shots/run.txt" 2>&1 ||
          fail "run: ${line#\#: run-processes }"
      fi
      ;;
    args | exit | root-only | native-only) ;;
    *) fail "unknown check: $key" ;;
  esac
done < <(grep '^#: ' "$story")

if ((failures)); then
  echo "story $(basename "$story"): $failures check(s) failed; shots in $shots"
  cat "$shots/stderr.txt"
  exit 1
fi
echo "story $(basename "$story"): ok; shots in $shots"
