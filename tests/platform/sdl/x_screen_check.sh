#!/usr/bin/env bash
# An X server of two screens of different sizes, DISPLAY naming the second
# (":N.1"): the window must open on the second screen, sized by it, and show
# there the replay tool's {shot}; Alt+Enter must cover that screen with the
# picture and bring the window back as it was; a start with --fullscreen
# must cover it too; without a window manager, a work area set on the
# second screen must size and place the window. Nothing of the program may
# show on the first screen.
# --integer, so that each picture is the replay's exactly. MODE:
#   bare     no window manager (a kiosk started by xinit)
#   openbox  Debian's openbox managing the second screen
#   depth30  no window manager, both screens in 10-bit colour
#   kiosk    --fullscreen alone on a nested server (Xephyr) whose second
#            screen then changes size, as a mode change through xrandr does:
#            the cover must follow it on that screen
#   x_screen_check.sh NUSTELIGON NUSTELIGON-REPLAY WORKDIR MODE
set -euo pipefail
program=$1 replay=$2 work=$3 mode=$4
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL ($mode): $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb xdotool xwininfo xprop import convert compare setsid
[ "$mode" = openbox ] && need_tools openbox
[ "$mode" = kiosk ] && need_tools Xephyr
rm -rf "$work" && mkdir -p "$work"
cd "$work"
nested='' holder=''
stop_all() {
  if [ -n "$holder" ]; then kill "$holder" 2>/dev/null || true; fi
  stop_session
  if [ -n "$nested" ]; then kill "$nested" 2>/dev/null || true; fi
}
trap stop_all EXIT
# shellcheck disable=SC2119 # no further commands
replay_shots
convert start-2x.png -background black -gravity center -extent 1920x1080 start-screen.png
convert replay-2x.png -background black -gravity center -extent 1920x1080 screen-want.png

# The first screen too small for twice the picture, the second wide enough.
# (Xvfb 21 of two screens aborts as it ends; the check has ended by then.)
if [ "$mode" = kiosk ]; then
  start_xvfb 3000x1200
  outer=$DISPLAY
  rm -f nested-display
  Xephyr -displayfd 6 -noreset -resizeable -screen 1024x768 -screen 1920x1080 -nolisten tcp \
    6>nested-display 2>xephyr.log &
  nested=$!
  until_true 10 test -s nested-display || fail "Xephyr did not start"
  server=:$(cat nested-display)
  # The outer window that is the nested server's second screen (its title
  # has the display number Xephyr had before -displayfd chose one).
  second=$(timeout 10 xdotool search --sync --name '^Xephyr on :[0-9]+\.1 ' | head -n1) ||
    fail "no Xephyr window for screen 1"
else
  depth=24
  [ "$mode" = depth30 ] && depth=30
  rm -f display
  Xvfb -displayfd 5 -noreset -screen 0 "1024x768x$depth" -screen 1 "1920x1080x$depth" -nolisten tcp \
    5>display 2>xvfb.log &
  xvfb=$!
  until_true 10 test -s display || fail "Xvfb did not start"
  server=:$(cat display)
fi
DISPLAY=$server.1
export DISPLAY
# The display number is written before a loaded server answers on every
# screen. -noreset: a server of two screens aborts when it resets, which it
# does when its last client goes (the program's first look at the display,
# this wait).
until_true 10 xwininfo -root -display "$server.1" >/dev/null 2>&1 ||
  fail "the X server $server does not answer on screen 1"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
# openbox manages the screen DISPLAY names.
[ "$mode" = openbox ] && start_openbox

# on_screen N: the window is among screen N's.
on_screen() {
  local tree
  tree=$(xwininfo -root -tree -display "$server.$1") || fail "xwininfo failed on screen $1"
  grep -q '"NUSTELIGON IN LIRE ED EURO"' <<<"$tree"
}
on_the_second_screen() {
  on_screen 1 || fail "the window is not on screen 1 (DISPLAY=$DISPLAY)$(on_screen 0 && echo ': it is on screen 0')"
  ! on_screen 0 || fail "a window of the program is on screen 0"
}
# The window's part of screen 1's root, as the screen shows it.
window_on_screen() {
  local geometry
  geometry=$(geometry "$wid")
  import -window root -crop "${geometry%%+*}+${geometry#*+}" +repage "$1" 2>/dev/null
}
window_matches() { window_on_screen "$1" && matches "$1" "$2" 2 0 0; }
window_shown() {  # window_shown WHAT
  until_true 10 window_matches "$1-window.png" replay-2x.png ||
    fail "$1: the window on screen 1: $(differing "$1-window.png.masked.png" replay-2x.png.masked-2-0-0.png) pixels differ from the replay's shot (see $work/$1-window.png)"
}
full_screen_shown() {  # full_screen_shown WHAT
  wait_geometry "$wid" '1920x1080+0+0'
  wait_picture root "$1-screen.png" screen-want.png 2 320 60 "$1: screen 1 in full screen"
}

if [ "$mode" != kiosk ]; then
  # Started in a window: twice the picture, as screen 1 has room for (screen
  # 0 has not).
  start_program --mute --integer
  on_the_second_screen
  case $(geometry "$wid") in
    1280x960+*) ;;
    *) fail "window is $(geometry "$wid"), want 1280x960 (screen 1 has room for twice)" ;;
  esac
  xdotool key space
  until_true 10 window_matches start-window.png start-2x.png ||
    fail "no work screen in the window on screen 1 after the presentation (see $work/start-window.png)"
  key 1 2 5 0 Down 2 0 0 0
  window_shown windowed
  before=$(geometry "$wid")
  key alt+Return
  full_screen_shown alt-enter
  key alt+Return
  wait_geometry "$wid" "$before"
  window_shown back
  on_the_second_screen
  end_program
fi

# Started in full screen.
start_program --mute --fullscreen --integer
on_the_second_screen
wait_geometry "$wid" '1920x1080+0+0'
the_end_of_the_presentation root start-screen.png 2 320 60
key 1 2 5 0 Down 2 0 0 0
full_screen_shown fullscreen-start
if [ "$mode" = kiosk ]; then
  # Screen 1 changes to 1600 x 900: scale 1, centred; screen 0 stays.
  convert replay.png -background black -gravity center -extent 1600x900 after-want.png
  DISPLAY=$outer xdotool windowsize "$second" 1600 900
  screen_is() { xwininfo -root | grep -q 'geometry 1600x900+0+0'; }
  until_true 10 screen_is || fail "the nested screen 1 did not change size"
  wait_geometry "$wid" '1600x900+0+0'
  wait_picture root after.png after-want.png 1 480 210 "screen 1 after its change of mode"
  on_the_second_screen
fi
end_program
if [ "$mode" = bare ]; then
  # A work area that leaves 900 rows under a panel (a desktop's _NET_WORKAREA
  # on screen 1): the window opens once, centred in it. A client stays
  # connected meanwhile, or the server would reset and drop the property.
  xprop -spy -root >/dev/null 2>&1 &
  holder=$!
  work_area_set() {
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '0, 180, 1920, 900' &&
      xprop -root _NET_WORKAREA | grep -q '= 0, 180, 1920, 900$'
  }
  until_true 5 work_area_set || fail "the work area on screen 1 could not be set"
  start_program --mute --integer
  on_the_second_screen
  wait_geometry "$wid" '640x480+640+390'
  the_end_of_the_presentation "$wid" start.png 1 0 0
  end_program
fi
case $mode in
  kiosk) echo "kiosk: --fullscreen covered screen 1 of DISPLAY=$DISPLAY, and followed its change to 1600 x 900" ;;
  *) echo "$mode: the window on screen 1 of DISPLAY=$DISPLAY, 1280 x 960, its full screen covering screen 1" ;;
esac
