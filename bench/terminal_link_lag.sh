#!/usr/bin/env bash
# How late a typed key shows in the terminal host over a slow line, against
# two floors measured in the same run, each over the same kind of line
# (nus-slow-link, tests/platform/terminal/slow_link.cpp) in a tmux pane of
# 80 x 60:
#   program: nusteligon behind the line at BYTES_PER_SECOND (960 for 9600
#     baud); the work screen left idle for 5 s, then KEYS keys on row A
#     (7, 8, 9 and three Backspaces, over and over), each timed from
#     send-keys to its amount showing on row 15;
#   unlimited: the same program and keys behind the line at a rate that
#     never holds a byte back (what the program and tmux cost by
#     themselves);
#   one cell: behind the line at BYTES_PER_SECOND, a shell loop that answers
#     each typed digit with the bytes of one changed cell as the pane's
#     terminal description has them (cursor address, colour, the digit),
#     timed the same way: the least any program could do on that line.
# Printed: the medians, the program's median over each floor, and every
# key's time. Gives up on a step after LIMIT seconds (default 150).
#   terminal_link_lag.sh NUSTELIGON NUS-SLOW-LINK BYTES_PER_SECOND [LIMIT] [KEYS]
set -euo pipefail
program=$1 link=$2 rate=$3 limit=${4:-150} keys=${5:-12}
# Far more than the pane can take: the line's own pacing never waits.
unlimited=1000000000
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
dir=$(mktemp -d)
panes=0
tm() { tmux -S "$dir/sock$panes" "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
trap 'exit 1' INT TERM

# pane COMMAND: COMMAND alone in a fresh pane, as the terminal host sees one;
# each on a tmux server of its own, as one on its way out keeps its socket
# for a moment.
pane() {
  tm kill-server 2>/dev/null || true
  panes=$((panes + 1))
  tm -f /dev/null new-session -d -x 80 -y 60 -s t \
    "env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color $1; sleep 600"
  tm set -g status off
}
# row N: the pane's row N, or the whole pane for 0.
row() { if [ "$1" = 0 ]; then tm capture-pane -p -t t; else tm capture-pane -p -t t | sed -n "$1p"; fi; }
# The real-time clock in microseconds, and the seconds since such a reading.
now_us() { echo "${EPOCHREALTIME/[.,]/}"; }
seconds() { printf '%d.%06d' $(($1 / 1000000)) $(($1 % 1000000)); }
since() { seconds $(($(now_us) - $1)); }
# wait_for ROW TEXT: seconds until the row shows the text, or "over LIMIT".
# Looked at every 5 ms (and each look takes a few): the unit the figures
# are read in.
wait_for() {
  local start
  start=$(now_us)
  until row "$1" | grep -qF -- "$2"; do
    sleep 0.005
    if ((($(now_us) - start + 500000) / 1000000 > limit)); then
      echo "over $limit"
      return 1
    fi
  done
  since "$start"
}
# timed KEY ROW TEXT OUT: the key sent, the seconds until the row shows
# the text appended to OUT. A key a little after the last one showed, so
# the keys fall at different points of the frames on their way.
timed() {
  local took
  sleep 0.2
  tm send-keys -t t "$1"
  took=$(wait_for "$2" "$3") || { echo "key $1: $3 not shown within $limit s"; exit 1; }
  echo "$took" >>"$4"
}
median() { sort -n | awk '{v[NR] = $1} END {printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# program_lags RATE OUT: the program behind the line at RATE.
program_lags() {
  local start i
  pane "$(printf %q "$link") $1 $(printf %q "$program")"
  start=$(now_us)
  wait_for 0 NUSTELIGON >/dev/null || true
  tm send-keys -t t x
  # The work screen's last line, with the download address.
  if ! wait_for 34 nusteligon.example >/dev/null; then
    echo "$1 B/s: no work screen within $limit s"
    exit 1
  fi
  echo "$1 B/s: work screen drawn $(since "$start") s after the start" >>"$dir/drawn"
  sleep 5
  local -a step=(7:0.07 8:0.78 9:7.89 BSpace:0.78 BSpace:0.07 BSpace:0.00)
  for ((i = 0; i < keys; ++i)); do
    local pair=${step[i % ${#step[@]}]}
    timed "${pair%%:*}" 15 " ${pair#*:} " "$2"
  done
  tm send-keys -t t Escape
}

# cell_lags RATE OUT: the one-cell answer behind the line at RATE, on row
# 15, column 40. Its bytes are counted into $dir/cell_bytes.
cell_lags() {
  local answer i
  # shellcheck disable=SC2016 # expanded by the pane's bash
  answer='cup=$(tput cup 14 39) colour=$(tput setaf 12); printf %s "$cup$colour" | wc -c >'
  answer+="$(printf %q "$dir/cell_bytes")"
  # shellcheck disable=SC2016
  answer+='; clear; while IFS= read -rsn1 k; do printf %s "$cup$colour$k"; done'
  pane "$(printf %q "$link") $1 bash -c $(printf %q "$answer")"
  until [ -s "$dir/cell_bytes" ]; do sleep 0.02; done
  sleep 1
  for ((i = 0; i < keys; ++i)); do
    local digit=$(((i % 9) + 1))
    timed "$digit" 15 "$(printf '%39s%s' '' "$digit")" "$2"
  done
}

program_lags "$rate" "$dir/program"
program_lags "$unlimited" "$dir/unlimited"
cell_lags "$rate" "$dir/cell"
program=$(median <"$dir/program")
floor=$(median <"$dir/unlimited")
cell=$(median <"$dir/cell")
bytes=$(($(cat "$dir/cell_bytes") + 1))
sed -n 1p "$dir/drawn"
echo "key shown after, median of $keys keys:"
line=$(awk -v b="$bytes" -v r="$rate" 'BEGIN {printf "%.3f", b / r}')
printf '  %-36s %s s\n' "program at $rate B/s:" "$program" "floor, the program unlimited:" "$floor" \
  "floor, one cell at $rate B/s:" "$cell"
echo "  (one cell: $bytes bytes, $line s at $rate B/s)"
awk -v p="$program" -v f="$floor" -v c="$cell" 'BEGIN {
  printf "  program / unlimited: %.2f\n", (f > 0) ? p / f : 0
  printf "  program / one cell:  %.2f\n", (c > 0) ? p / c : 0 }'
for what in program unlimited cell; do
  echo "  $what, each key: $(paste -sd' ' "$dir/$what")"
done
