#!/usr/bin/env bash
# Alt+Enter on a 1920 x 1080 screen, with no window manager (a kiosk started
# by xinit with the program alone) or under Debian's openbox, with --integer
# (whole-number scales only): in full screen the whole screen must show the
# replay tool's {shot} at twice its size, centred on black, nothing shifted
# or cut; back in a window, the window must have its former place and size
# and show the same picture. Then the same from a start with --fullscreen.
# Under openbox, a maximised window must come back maximised.
# (Without --integer the full screen is scaled by the rule, fit_check.sh.)
#   fullscreen_check.sh NUSTELIGON NUSTELIGON-REPLAY WORKDIR bare|openbox
set -euo pipefail
program=$1 replay=$2 work=$3 mode=$4
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL ($mode): $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb xdotool xwininfo xprop import convert compare setsid
[ "$mode" = openbox ] && need_tools openbox wmctrl
rm -rf "$work" && mkdir -p "$work"
cd "$work"
trap stop_session EXIT

start_xvfb 1920x1080
[ "$mode" = openbox ] && start_openbox
# shellcheck disable=SC2119 # no further commands
replay_shots
# The screen in full screen: scale 2 (3 would need 1920 x 1440), centred.
convert start-2x.png -background black -gravity center -extent 1920x1080 start-screen.png
convert replay-2x.png -background black -gravity center -extent 1920x1080 screen-want.png

full_screen_shown() {  # full_screen_shown WHAT
  wait_geometry "$wid" '1920x1080+0+0'
  wait_picture root "$1-screen.png" screen-want.png 2 320 60 "$1: the screen in full screen"
}
window_shown() {  # window_shown WHAT
  wait_picture "$wid" "$1-window.png" replay-2x.png 2 0 0 "$1: the window"
}

# Started in a window.
start_program --integer
the_end_of_the_presentation "$wid" start-2x.png 2 0 0
key 1 2 5 0 Down 2 0 0 0
window_shown windowed
before=$(geometry "$wid")
case $before in 1280x960+*) ;; *) fail "window is $before, want 1280x960" ;; esac
key alt+Return
full_screen_shown alt-enter
key alt+Return
wait_geometry "$wid" "$before"
window_shown back
if [ "$mode" = openbox ]; then
  wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
  until_true 5 geometry_is "$wid" '1920x*' || fail "the window did not maximise: $(geometry "$wid")"
  maximised=$(geometry "$wid")
  key alt+Return
  wait_geometry "$wid" '1920x1080+0+0'
  key alt+Return
  wait_geometry "$wid" "$maximised"
fi
end_program

# Started in full screen.
start_program --fullscreen --integer
wait_geometry "$wid" '1920x1080+0+0'
the_end_of_the_presentation root start-screen.png 2 320 60
key 1 2 5 0 Down 2 0 0 0
full_screen_shown fullscreen-start
key alt+Return
if [ "$mode" = bare ]; then
  wait_geometry "$wid" '1280x960+320+60'
else
  wait_geometry "$wid" '1280x960+*'
fi
window_shown fullscreen-start-back
key alt+Return
full_screen_shown fullscreen-again
end_program
echo "$mode: --integer full screen centred at twice, window back as it was; the same from --fullscreen"
