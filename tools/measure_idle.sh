#!/usr/bin/env bash
# What the idle window costs, side by side with DOSBox idle at its prompt: both on one Xvfb
# display under openbox, in the same run, so that the machine's load touches both alike.
#   tools/measure_idle.sh [SECONDS] [DISPLAY] [PAGEDIT]
# SECONDS of CPU time from /proc (default 20), then a few seconds of strace -c -f on each for
# the system calls per second. DISPLAY (default :57) must be free: the script starts its own
# Xvfb there and stops all it started. PAGEDIT defaults to build/pagedit of this project.
set -euo pipefail
project=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-20}
display=${2:-:57}
pagedit=${3:-$project/build/pagedit}
trace_seconds=5
for tool in Xvfb openbox dosbox strace; do
  command -v "$tool" >/dev/null || { echo "measure_idle: $tool is missing (apt-get install xvfb openbox dosbox strace)" >&2; exit 1; }
done
[ -x "$pagedit" ] || { echo "measure_idle: no $pagedit; build first" >&2; exit 1; }

scratch=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
started+=("$xvfb_pid")
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || sleep 2
kill -0 "$xvfb_pid" 2>/dev/null || { echo "measure_idle: no Xvfb on $display (in use?)" >&2; exit 1; }
openbox >"$scratch/openbox.log" 2>&1 &
started+=($!)
sleep 1

# Each in a folder of its own, with nothing to keep: the editor idles on a new page.
mkdir "$scratch/pagedit" "$scratch/state"
(cd "$scratch/pagedit" && XDG_STATE_HOME="$scratch/state" exec "$pagedit") >"$scratch/pagedit.log" 2>&1 &
pagedit_pid=$!
started+=("$pagedit_pid")
printf '[sdl]\nfullscreen=false\n[mixer]\nnosound=true\n[autoexec]\n' >"$scratch/dosbox.conf"
SDL_AUDIODRIVER=dummy dosbox -conf "$scratch/dosbox.conf" -noconsole >"$scratch/dosbox.log" 2>&1 &
dosbox_pid=$!
started+=("$dosbox_pid")
sleep 3  # both at rest: the window drawn, the prompt shown

# The nanoseconds each thread has run (schedstat), summed over the process's threads: the clock
# ticks of /proc/PID/stat count an idle window's few milliseconds a second too coarsely.
cpu_nanoseconds() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }
pagedit_before=$(cpu_nanoseconds "$pagedit_pid")
dosbox_before=$(cpu_nanoseconds "$dosbox_pid")
sleep "$seconds"
pagedit_after=$(cpu_nanoseconds "$pagedit_pid")
dosbox_after=$(cpu_nanoseconds "$dosbox_pid")
awk -v p="$((pagedit_after - pagedit_before))" -v d="$((dosbox_after - dosbox_before))" -v s="$seconds" 'BEGIN {
  printf "CPU over %d s: pagedit %.2f %% of a core, DOSBox %.2f %%", s, p / s / 1e7, d / s / 1e7
  if (d > 0) printf ", pagedit / DOSBox %.3f", p / d
  printf "\n"
}'

# System calls per second, the most frequent first.
trace() {
  timeout -s INT "$trace_seconds" strace -c -f -p "$2" -o "$scratch/$1.strace" >/dev/null 2>&1 || true
  local counts
  counts=$(awk -v s="$trace_seconds" '$1 ~ /^[0-9.]+$/ && NF >= 5 && $NF != "total" { printf "%.0f %s\n", $4 / s, $NF }' \
             "$scratch/$1.strace" | sort -rn | head -6 | awk '{ printf " %s %s", $2, $1 }')
  echo "$1 calls per second:$counts"
}
trace pagedit "$pagedit_pid"
trace dosbox "$dosbox_pid"
