#!/usr/bin/env bash
# The display goes away under the editor: the X server of its window is killed while a page
# typed into it is not saved. The program ends with 69 and says why, the page is kept, and
# --recover opens it as SAVE VRN would have saved it.
#   tests/display_lost_test.sh PAGEDIT WORK
# Skipped (77) where no Xvfb or xdotool is installed.
set -euo pipefail
pagedit=$1 work=$2
for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
cd "$work"

pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; }
trap cleanup EXIT
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
pids+=("$server")
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=":$number"

# Conditions, not sleeps: each is asked again every 50 ms for 30 s at most.
until_true() {
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.05
  done
  echo "never came: $*" >&2
  exit 1
}
title() { xprop -id "$window" _NET_WM_NAME 2>/dev/null; }
window_open() { window=$(xdotool search --classname '^pagedit$' 2>/dev/null | head -1) && [ -n "$window" ]; }
title_shows() { title | grep -q -- "$1"; }

"$pagedit" --recovery-dir kept 2>stderr.txt &
editor=$!
pids+=("$editor")
until_true window_open
until_true title_shows 'colour 12'
xdotool windowfocus --sync "$window"
xdotool type --delay 10 'Kept text'
# F5 changes the colour that the title names once every key before it has been taken.
xdotool key F5
until_true title_shows 'modified.*colour 13'

kill "$server"
wait "$server" || true
code=0
wait "$editor" || code=$?
errors=$(cat stderr.txt)
[ "$code" -eq 69 ] || { echo "exit code $code, expected 69; standard error: $errors"; exit 1; }
pattern='^pagedit: the display is gone, so the program ends
pagedit: the unsaved page is kept in kept/pagedit-[0-9-]+\.vrn \(pagedit --recover opens it\)$'
[[ "$errors" =~ $pattern ]] || { echo "standard error: $errors"; exit 1; }
kept=(kept/pagedit-*.vrn)
[ "${#kept[@]}" -eq 1 ] && [ -f "${kept[0]}" ] || { echo "kept: ${kept[*]}"; exit 1; }

# The same keys in a script, then SAVE VRN: the file it saves is the kept page, byte for byte.
printf '%s\n' 'passes 1' 'text Kept text' 'key F5' 'passes 12' 'mouse 270 470' 'press left' \
  'release left' 'passes 2' 'expect Modified 0' >saved.script
"$pagedit" --script saved.script
cmp vrn.vrn "${kept[0]}"

printf '%s\n' 'passes 2' 'expect Modified 1' 'expect FileName ""' 'copy-text recovered.txt' \
  'passes 1' >recovered.script
"$pagedit" --script recovered.script --recovery-dir kept --recover
grep -qx 'Kept text' recovered.txt || { echo "recovered text: $(cat recovered.txt)"; exit 1; }
