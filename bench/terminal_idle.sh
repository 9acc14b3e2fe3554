#!/usr/bin/env bash
# Idle CPU of the terminal host on the work screen, medians of RUNS runs
# (default 5): nusteligon runs in a tmux pane of 80 x 60, the presentation
# is ended, and the program's CPU time (every thread, exact, from
# /proc/PID/task/*/schedstat) is read over a quiet stretch of SECONDS.
# Each run measures the same way, in the same kind of pane, the floor
# nus_terminal_floor: a bare curses program paced as the host, rewriting the
# flashing address every frame. Printed: host, floor, host / floor; and, for
# scale, a busy loop's CPU over two seconds, which stands for one core.
#
#   bench/terminal_idle.sh [BUILD_DIR] [SECONDS] [RUNS]
set -euo pipefail
build=${1:-build/release}
seconds=${2:-10}
runs=${3:-5}
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 77; }
host=$build/nusteligon
floor=$build/bench/nus_terminal_floor
for p in "$host" "$floor"; do [ -x "$p" ] || { echo "no program at $p (build it first)" >&2; exit 2; }; done
host=$(realpath "$host")
floor=$(realpath "$floor")

dir=$(mktemp -d)
sock=$dir/sock
cleanup() { tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$dir"; }
trap cleanup EXIT
printf 'set -g status off\nset -g default-terminal tmux-256color\n' >"$dir/tmux.conf"

cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# measure PROGRAM: idle CPU in percent of one core, one run.
measure() {
  local program=$1
  rm -f "$dir/pid"
  tmux -u -S "$sock" -f "$dir/tmux.conf" new-session -d -x 80 -y 60 -s t \
    "sh -c 'echo \$\$ > $dir/pid; exec env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 $program'"
  for _ in $(seq 100); do [ -s "$dir/pid" ] && break; sleep 0.05; done
  local pid
  pid=$(cat "$dir/pid")
  sleep 1
  tmux -S "$sock" send-keys -t t x   # ends the presentation
  sleep 2                            # the work screen settles
  local c0 w0 c1 w1
  c0=$(cpu_ns "$pid"); w0=$EPOCHREALTIME
  sleep "$seconds"
  c1=$(cpu_ns "$pid"); w1=$EPOCHREALTIME
  tmux -S "$sock" send-keys -t t Escape
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  tmux -S "$sock" kill-server 2>/dev/null || true
  awk -v c="$((c1 - c0))" -v a="$w0" -v b="$w1" 'BEGIN{printf "%.3f\n", 100 * c / 1e9 / (b - a)}'
}

for _ in $(seq "$runs"); do
  measure "$host" >>"$dir/host"
  measure "$floor" >>"$dir/floor"
done
idle=$(median <"$dir/host")
base=$(median <"$dir/floor")

# One core, measured the same way: a shell busy loop of two seconds reads
# its own CPU time at the end.
core=$(bash -c 's=$EPOCHREALTIME
  while (( ${EPOCHREALTIME%.*} - ${s%.*} < 2 )); do :; done
  c=$(awk "{print \$1}" /proc/$$/schedstat)
  awk -v c="$c" -v a="$s" -v b="$EPOCHREALTIME" "BEGIN{printf \"%.2f\", 100 * c / 1e9 / (b - a)}"')

echo "idle CPU over ${seconds} s on the work screen, median of ${runs} runs (% of one core):"
echo "  host:  ${idle}   (runs: $(paste -sd' ' "$dir/host"))"
echo "  floor: ${base}   (runs: $(paste -sd' ' "$dir/floor"))"
awk -v i="$idle" -v f="$base" 'BEGIN{printf "  host / floor: %.2f\n", (f > 0) ? i / f : 0}'
echo "busy-loop reference in the same run: ${core}% (one core)"
