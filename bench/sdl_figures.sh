#!/usr/bin/env bash
# Figures of the window host on a virtual X server, medians of RUNS runs
# (default 5): time from process start to the first frame on view, peak
# memory, CPU over 10 s idle on the work screen, and time from a key event
# to the frame that shows it (NUS_SDL_TRACE=1 timestamps).
#   bench/sdl_figures.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/release}
runs=${2:-5}
program=$(realpath "$build/platform/nusteligon")
work=$(mktemp -d)
xvfb=
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
hz=$(getconf CLK_TCK)
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

for run in $(seq "$runs"); do
  log=$work/trace$run.log
  # Start time taken in the shell that then becomes the program.
  NUS_SDL_TRACE=1 script -qefc "bash -c 'echo \${EPOCHREALTIME/./} >$work/start$run; exec $program'" /dev/null \
    </dev/null >"$log" 2>&1 &
  runner=$!
  wid=$(timeout 10 xdotool search --sync --name '^NUSTELIGON IN LIRE ED EURO$' | head -n1)
  pid=$(pgrep -n -f "^$program$")
  xdotool windowfocus --sync "$wid"
  xdotool key space
  sleep 1
  # Idle on the work screen.
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 10
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  echo "$(( (t1 - t0) * 10000 / (hz * 10) ))" >>"$work/cpu"   # hundredths of a percent
  # Keys spaced out so each meets an idle program.
  for k in 1 2 5 0 Down 2 0 0 0 BackSpace; do xdotool key "$k"; sleep 0.15; done
  sleep 0.3
  awk '/^VmHWM/ {print $2}' "/proc/$pid/status" >>"$work/rss"
  xdotool key Escape
  wait "$runner"
  start=$(cat "$work/start$run")
  tr -d '\0\r' <"$log" | awk -v start="$start" '
    /^nus-sdl frame/ && !first { first = 1; print ($3 - start) / 1000 > "/dev/stderr" }
    /^nus-sdl key/ { sub("n=", "", $4); n = $4 + 0; key[n] = $3; if (n > keys) keys = n }
    /^nus-sdl frame/ { sub("keys=", "", $4); seen = $4 + 0; for (k = done + 1; k <= seen && k <= keys; ++k) { print ($3 - key[k]) / 1000; done = k } }
  ' >>"$work/latency" 2>>"$work/first"
done

period_ms=$(awk 'BEGIN {printf "%.2f", 1000 / 60}')
echo "runs: $runs (Xvfb, no vsync, paced at 60 Hz: one refresh = $period_ms ms)"
echo "first frame after process start, ms (median): $(median <"$work/first")  target < 100"
echo "peak RSS, MB (median): $(median <"$work/rss" | awk '{printf "%.1f", $1 / 1024}')  target < 40"
echo "CPU idle on the work screen over 10 s, % of one core (median): $(median <"$work/cpu" | awk '{printf "%.2f", $1 / 100}')  target < 5"
echo "key event to the frame showing it, ms (median of $(wc -l <"$work/latency") keys): $(median <"$work/latency")  max: $(sort -n "$work/latency" | tail -1)  target <= $period_ms"
