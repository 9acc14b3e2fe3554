#!/usr/bin/env bash
# Figures of the window host on a virtual X server, medians of RUNS runs
# (default 5): time from process start to the first frame on view, peak
# memory, CPU over 10 s idle on the work screen, frames shown per second
# while idle, and time from a key event to the frame that shows it. The
# program measured is bench/nusteligon-traced: the shipped program on the
# benchmark's copy of the window host, which writes a timestamped line for
# each key and frame (the shipped one writes none). Each run measures, the
# same way on the same server, the floor nus_sdl_floor too (its lines with
# NUS_SDL_TRACE=1): a bare SDL2 window set up and paced as the host's,
# showing one unchanged image; the host's figures are printed beside the
# floor's and as host / floor. SCREEN (default 1600x1200) is the virtual
# screen's size; options after it go to the host (--fullscreen, --integer),
# never to the floor, which always shows its window at twice the size.
#   bench/sdl_figures.sh [BUILD_DIR] [RUNS] [SCREEN] [HOST OPTION...]
#   bench/sdl_figures.sh build/release 5 1366x768 --fullscreen
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=x_display.sh
source "$(dirname "$0")/x_display.sh"
build=${1:-build/release}
runs=${2:-5}
screen=${3:-1600x1200}
host_options=("${@:4}")
host=$(realpath "$build/bench/nusteligon-traced")
floor=$(realpath "$build/bench/nus_sdl_floor")
for p in "$host" "$floor"; do [ -x "$p" ] || { echo "no program at $p (build it first)" >&2; exit 2; }; done
title='^NUSTELIGON IN LIRE ED EURO$'
idle_seconds=10
work=$(mktemp -d)
xvfb=
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
bench_xvfb "$work" "$screen"
# CPU time of every thread of a process, in nanoseconds (exact, where the
# tick counts of /proc/PID/stat would be a tenth of a percent coarse here).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }
now_us() { echo "${EPOCHREALTIME/./}"; }

# measure NAME PROGRAM RUN [OPTION...]: one run of one program, figures
# appended to $work/NAME.{first,rss,cpu,fps,latency}.
measure() {
  local name=$1 program=$2 run=$3 command=$2 option
  for option in "${@:4}"; do command+=" $(printf %q "$option")"; done
  local log=$work/$name$run.log start=$work/$name$run.start
  # The previous run's window must be gone before this run looks for its own.
  for _ in $(seq 100); do xdotool search --name "$title" >/dev/null 2>&1 || break; sleep 0.05; done
  # Start time taken in the shell that then becomes the program.
  NUS_SDL_TRACE=1 script -qefc "bash -c 'echo \${EPOCHREALTIME/./} >$start; exec $command'" /dev/null \
    </dev/null >"$log" 2>&1 &
  local runner=$!
  local wid pid
  wid=$(timeout 10 xdotool search --sync --name "$title" | head -n1)
  pid=$(pgrep -n -f "^$program( |$)")
  xdotool windowfocus --sync "$wid"
  xdotool key space
  sleep 1
  # Idle (the host on the work screen).
  local c0 c1 w0 w1
  c0=$(cpu_ns "$pid"); w0=$(now_us)
  sleep "$idle_seconds"
  c1=$(cpu_ns "$pid"); w1=$(now_us)
  awk -v c="$((c1 - c0))" -v w="$((w1 - w0))" 'BEGIN {printf "%.3f\n", c / (w * 10)}' >>"$work/$name.cpu"  # % of one core
  # Keys spaced out so each meets an idle program.
  for k in 1 2 5 0 Down 2 0 0 0 BackSpace; do xdotool key "$k"; sleep 0.15; done
  sleep 0.3
  awk '/^VmHWM/ {print $2}' "/proc/$pid/status" >>"$work/$name.rss"
  xdotool key Escape
  wait "$runner"
  tr -d '\0\r' <"$log" | awk -v start="$(cat "$start")" -v w0="$w0" -v w1="$w1" -v fps="$work/$name.fps" '
    /^nus-sdl frame/ && !first { first = 1; print ($3 - start) / 1000 > "/dev/stderr" }
    /^nus-sdl frame/ && $3 >= w0 && $3 < w1 { idle++ }
    /^nus-sdl key/ { sub("n=", "", $4); n = $4 + 0; key[n] = $3; if (n > keys) keys = n }
    /^nus-sdl frame/ { sub("keys=", "", $4); seen = $4 + 0; for (k = done + 1; k <= seen && k <= keys; ++k) { print ($3 - key[k]) / 1000; done = k } }
    END { printf "%.1f\n", idle * 1e6 / (w1 - w0) >> fps }
  ' >>"$work/$name.latency" 2>>"$work/$name.first"
}

for run in $(seq "$runs"); do
  # Alternating which goes first, so neither always meets a fresher server.
  if (( run % 2 )); then
    measure host "$host" "$run" "${host_options[@]}"; measure floor "$floor" "$run"
  else
    measure floor "$floor" "$run"; measure host "$host" "$run" "${host_options[@]}"
  fi
done

period_ms=$(awk 'BEGIN {printf "%.2f", 1000 / 60}')
figure() {  # figure NAME FILE SCALE FORMAT TARGET
  local h f
  h=$(median <"$work/host.$2" | awk -v s="$3" -v f="$4" '{printf f, $1 * s}')
  f=$(median <"$work/floor.$2" | awk -v s="$3" -v f="$4" '{printf f, $1 * s}')
  printf '%-44s %9s %9s %11s   %s\n' "$1" "$h" "$f" \
    "$(awk -v h="$h" -v f="$f" 'BEGIN {if (f > 0) printf "%.2f", h / f; else print "n/a"}')" "$5"
}
echo "runs: $runs of each, alternating (Xvfb ${screen}, no vsync, paced at 60 Hz: one refresh = $period_ms ms)"
echo "host options: ${host_options[*]:-(none)}"
echo "medians; floor: $floor"
printf '%-44s %9s %9s %11s   %s\n' "" host floor host/floor "target (host)"
figure "first frame after process start, ms" first 1 "%.1f" "< 100"
figure "peak RSS (VmHWM), MB" rss 0.0009765625 "%.1f" "< 40"
figure "CPU idle over ${idle_seconds} s, % of one core" cpu 1 "%.3f" "< 5"
figure "frames shown per second while idle" fps 1 "%.1f" ""
figure "key event to the frame showing it, ms" latency 1 "%.3f" "<= $period_ms"
echo "keys timed: host $(wc -l <"$work/host.latency"), floor $(wc -l <"$work/floor.latency");" \
  "slowest: host $(sort -n "$work/host.latency" | tail -1) ms, floor $(sort -n "$work/floor.latency" | tail -1) ms;" \
  "idle frames per second, lowest run: host $(sort -n "$work/host.fps" | head -1), floor $(sort -n "$work/floor.fps" | head -1)"
