#!/usr/bin/env bash
# X displays whose default colours SDL cannot draw in: 10-bit colour (depth
# 30) and 256 colours from a palette (depth 8). The window must never stay
# black in silence: at depth 30 it opens in the display's 24-bit colours and
# shows, pixel for pixel, the replay tool's picture; at depth 8, where SDL
# has nothing to draw in, the program gives the report and one line on
# standard error that names the display's colours.
#   colour_depth_check.sh NUSTELIGON NUSTELIGON-REPLAY WORKDIR
set -euo pipefail
program=$1 replay=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb xdotool xwininfo import convert compare setsid
rm -rf "$work" && mkdir -p "$work"
cd "$work"
trap stop_session EXIT
# shellcheck disable=SC2119 # no further commands
replay_shots

start_xvfb 1600x1200 30
start_program --mute
the_end_of_the_presentation "$wid" start-2x.png 2 0 0
key 1 2 5 0 Down 2 0 0 0
wait_picture "$wid" window.png replay-2x.png 2 0 0 "the sale at depth 30"
end_program
stop_session

start_xvfb 1600x1200 8
status=0
timeout 20 setsid --wait "$program" --mute </dev/null >report.txt 2>program.log || status=$?
grep -q 'Illegal function call' report.txt || fail "depth 8: no report (status $status)"
grep -q '^nusteligon: la finestra non può mostrare l.immagine: lo schermo X ha 8 bit di colore' \
  program.log || fail "depth 8: the reason is not on standard error"
if xdotool search --name "$TITLE" >/dev/null 2>&1; then fail "depth 8: a window is left open"; fi
echo "depth 30: the replay's picture; depth 8: $(head -n1 program.log)"
