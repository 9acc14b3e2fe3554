#!/usr/bin/env bash
# The program in a real window on a virtual X server, started from a
# terminal: a short sale typed with xdotool must leave the window showing,
# pixel for pixel once the whole-number scale is undone, what the replay tool
# draws for the same keys (the flashing address excepted). Then the window is
# made bigger: the picture must grow to the largest 4:3 that fits, centred,
# every digit reading as itself, with black bars around it. ESC must end it
# with 0.
#   window_check.sh NUSTELIGON NUSTELIGON-REPLAY NUS-FIT-CELLS WORKDIR
set -euo pipefail
program=$1 replay=$2 fit_cells=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; tr -d '\0' <program.log | tail -20; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb xdotool xwininfo import convert compare script
rm -rf "$work" && mkdir -p "$work"
cd "$work"
trap stop_session EXIT

start_xvfb 1600x1200
replay_shots "{raw $work/replay.rgb}"

# shellcheck disable=SC2119 # no options
start_in_terminal
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 1280x960 ] || fail "window is $geometry, want 1280x960 (twice, the desktop has room)"

the_end_of_the_presentation "$wid" start-2x.png 2 0 0
key 1 2 5 0 Down 2 0 0 0
wait_picture "$wid" window.png replay-2x.png 2 0 0 "the sale in the window"
# Every screen pixel must be a uniform 2 x 2 block; one pixel of each is the image.
convert window.png -sample '640x480!' window-1x.png
convert window-1x.png -scale 200% window-again.png
n=$(differing window.png window-again.png)
[ "$n" = 0 ] || fail "$n screen pixels break the 2 x 2 blocks"

# A bigger window (still inside the screen, so that the screenshot has all
# of it): the largest 4:3 picture that fits, 1332 x 999, centred
# with black bars at the sides, by area coverage (2 and a bit).
xdotool windowsize --sync "$wid" 1400 1000
until_true 10 cells resized "$wid" replay.rgb 1400 1000 34 0 1332 999 ||
  fail "the resized window: $(cat resized.check)"

end_program
echo "window matches the replay; resized to 1400 x 1000: $(cat resized.check)"
