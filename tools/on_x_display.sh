#!/usr/bin/env bash
# Runs a command on an X display of its own (Xvfb on a free display number), with a window
# manager (openbox) when asked, and takes the display down after it:
#   tools/on_x_display.sh [--window-manager] COMMAND...
# The window tests that need a real display run so: a manager's full screen, drops from another
# program, and the window's place on a display that no manager runs.
set -euo pipefail
manager=false
if [ "${1:-}" = "--window-manager" ]; then
  manager=true
  shift
fi

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=":$number"
pids=("$server")
cleanup() { kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; }
trap cleanup EXIT

if $manager; then
  openbox >/dev/null 2>&1 &
  pids=("$!" "${pids[@]}")
  # The manager says it runs by a property on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi
"$@"
