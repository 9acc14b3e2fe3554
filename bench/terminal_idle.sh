#!/usr/bin/env bash
# Idle CPU of the terminal host on the work screen: nusteligon runs in a
# tmux pane of 80 x 60, the presentation is ended, and the program's own CPU
# time is read from /proc over a quiet stretch. For scale, a busy loop's CPU
# over a shorter stretch of the same run stands for one full core here.
#
#   bench/terminal_idle.sh [PROGRAM] [SECONDS]
set -euo pipefail
program=${1:-build/release/platform/nusteligon}
seconds=${2:-10}
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 77; }
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
program=$(realpath "$program")

dir=$(mktemp -d)
sock=$dir/sock
cleanup() { tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$dir"; }
trap cleanup EXIT
printf 'set -g status off\nset -g default-terminal tmux-256color\n' >"$dir/tmux.conf"
tmux -u -S "$sock" -f "$dir/tmux.conf" new-session -d -x 80 -y 60 -s t \
  "sh -c 'echo \$\$ > $dir/pid; exec env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 $program'"
for _ in $(seq 100); do [ -s "$dir/pid" ] && break; sleep 0.05; done
pid=$(cat "$dir/pid")
sleep 1
tmux -S "$sock" send-keys -t t x   # ends the presentation
sleep 2                            # the work screen settles

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

t0=$(ticks "$pid"); w0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks "$pid"); w1=$(date +%s.%N)
idle=$(awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$w0" -v b="$w1" 'BEGIN{printf "%.2f", 100 * t / hz / (b - a)}')

# One core, measured the same way: a shell busy loop of two seconds reads
# its own CPU time at the end.
read -r bu bs s0 s1 < <(bash -c 's=$EPOCHREALTIME
  while (( ${EPOCHREALTIME%.*} - ${s%.*} < 2 )); do :; done
  read -r -a f < /proc/$$/stat
  echo "${f[13]} ${f[14]} $s $EPOCHREALTIME"')
core=$(awk -v t="$((bu + bs))" -v hz="$hz" -v a="$s0" -v b="$s1" 'BEGIN{printf "%.2f", 100 * t / hz / (b - a)}')

ratio=$(awk -v i="$idle" -v c="$core" 'BEGIN{printf "%.4f", (c > 0) ? i / c : 0}')
echo "idle CPU over ${seconds} s on the work screen: ${idle}% of one core"
echo "busy-loop reference in the same run: ${core}% (one core)"
echo "idle / one core: ${ratio}"
tmux -S "$sock" send-keys -t t Escape
