#!/usr/bin/env bash
# How late a typed digit shows in the terminal host over a slow line: the
# program in tmux behind nus-slow-link (tests/platform/terminal/slow_link.cpp)
# at BYTES_PER_SECOND (960 for 9600 baud), the work screen left idle for 5 s,
# then three digits, each timed from send-keys to its showing on row 15.
# Gives up on a step after LIMIT seconds (default 150).
#   terminal_link_lag.sh NUSTELIGON NUS-SLOW-LINK BYTES_PER_SECOND [LIMIT]
set -euo pipefail
program=$1 link=$2 rate=$3 limit=${4:-150}
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
dir=$(mktemp -d)
tm() { tmux -S "$dir/sock" "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
trap 'exit 1' INT TERM
tm -f /dev/null new-session -d -x 80 -y 60 -s t \
  "env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color $(printf %q "$link") $rate $(printf %q "$program"); sleep 600"
tm set -g status off
# row N: the pane's row N, or the whole pane for 0.
row() { if [ "$1" = 0 ]; then tm capture-pane -p -t t; else tm capture-pane -p -t t | sed -n "$1p"; fi; }
# The real-time clock in microseconds, and the seconds since such a reading.
now_us() { echo "${EPOCHREALTIME/[.,]/}"; }
since() { local d=$(($(now_us) - $1)); printf '%d.%06d' $((d / 1000000)) $((d % 1000000)); }
# wait_for ROW TEXT: seconds until the row shows the text, or "over LIMIT".
wait_for() {
  local start
  start=$(now_us)
  until row "$1" | grep -q "$2"; do
    sleep 0.02
    if ((($(now_us) - start + 500000) / 1000000 > limit)); then
      echo "over $limit"
      return 1
    fi
  done
  since "$start"
}
start=$(now_us)
wait_for 0 NUSTELIGON >/dev/null || true
tm send-keys -t t x
# The work screen's last line, with the download address.
if ! wait_for 34 nusteligon.example >/dev/null; then
  echo "$rate B/s: no work screen within $limit s"
  exit 1
fi
echo "$rate B/s: work screen drawn $(since "$start") s after the start"
sleep 5
for pair in 7:0.07 8:0.78 9:7.89; do
  tm send-keys -t t "${pair%%:*}"
  echo "$rate B/s: digit ${pair%%:*} shown after $(wait_for 15 "${pair#*:}" || true) s"
done
tm send-keys -t t Escape
