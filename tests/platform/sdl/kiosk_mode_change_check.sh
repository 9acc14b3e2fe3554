#!/usr/bin/env bash
# Full screen with no window manager (a kiosk), then the display's mode
# changes: the host covers the screen itself, so it must follow the new size,
# the picture placed and scaled for it, nothing left off screen. The display
# is a nested X server (Xephyr) whose screen follows the size of its own
# window on a virtual X server, as a mode change through xrandr does.
#   kiosk_mode_change_check.sh NUSTELIGON NUSTELIGON-REPLAY WORKDIR
set -euo pipefail
program=$1 replay=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb Xephyr xdotool xwininfo import convert compare setsid
rm -rf "$work" && mkdir -p "$work"
cd "$work"
nested=''
stop_all() {
  stop_session
  if [ -n "$nested" ]; then kill "$nested" 2>/dev/null || true; fi
}
trap stop_all EXIT
# shellcheck disable=SC2119 # no further commands
replay_shots
convert start-2x.png -background black -gravity center -extent 1920x1080 before-want.png
convert start.png -background black -gravity center -extent 1600x900 after-want.png

start_xvfb 2400x1400
outer=$DISPLAY
rm -f nested-display
Xephyr -displayfd 6 -resizeable -screen 1920x1080 -nolisten tcp 6>nested-display 2>xephyr.log &
nested=$!
until_true 10 test -s nested-display || fail "Xephyr did not start"
host_window=$(timeout 10 xdotool search --sync --class Xephyr | head -n1) || fail "no Xephyr window"
DISPLAY=:$(cat nested-display)

start_program --mute --fullscreen --integer
wait_geometry "$wid" '1920x1080+0+0'
the_end_of_the_presentation root before-want.png 2 320 60

# The mode changes to 1600 x 900: scale 1, centred.
DISPLAY=$outer xdotool windowsize "$host_window" 1600 900
screen_is() { xwininfo -root | grep -q 'geometry 1600x900+0+0'; }
until_true 10 screen_is || fail "the nested screen did not change size"
wait_geometry "$wid" '1600x900+0+0'
wait_picture root after.png after-want.png 1 480 210 "the screen after the mode change"
end_program
echo "kiosk full screen followed the mode change to 1600 x 900"
