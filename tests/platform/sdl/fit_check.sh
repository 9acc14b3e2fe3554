#!/usr/bin/env bash
# The picture on the screens people have, by the one scaling rule.
# bare: no window manager (a kiosk started by xinit with the program alone),
# each screen started with --fullscreen. The screenshot of the root window
# must hold the picture at the rule's place, black all around; at a whole
# scale (1280 x 960, or --integer) every pixel is the replay's shot scaled by
# that number; at any other scale every digit of a sale reads as itself
# (nus-fit-cells). A screen smaller than 640 x 480 gets the picture shrunk to
# fit, in full screen and in the window. Alt+Enter from a window at once
# gives the host's own full screen by the rule, and back.
# The window opens at the largest whole scale that fits the screen, frame
# and all, with no cap (4 on 3840 x 2160).
# openbox: --scale 3 on 1920 x 1080 opens at 2, on screen, and says so on
# standard error; the window resized by hand and Alt+Enter follow the rule.
# On screens too small for once (640 x 400, 800 x 480) the framed window is
# on the screen and maximising gives the whole screen.
#   fit_check.sh NUSTELIGON NUSTELIGON-REPLAY NUS-FIT-CELLS WORKDIR bare|openbox
set -euo pipefail
program=$1 replay=$2 fit_cells=$3 work=$4 mode=$5
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL ($mode): $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb xdotool xwininfo xprop import convert compare setsid
[ "$mode" = openbox ] && need_tools openbox wmctrl
rm -rf "$work" && mkdir -p "$work"
cd "$work"
trap stop_session EXIT

printf ' {raw %s/start.rgb}' "$work" | "$replay" - >replay.log || fail "replay failed"
printf ' 1250{DOWN}2000{raw %s/sale.rgb}' "$work" | "$replay" - >replay.log || fail "replay failed"

# wait_cells NAME WHERE PICTURE AREA_W AREA_H X Y W H: until it holds.
wait_cells() {
  until_true 10 cells "$@" || fail "$1: $(cat "$1.check" 2>/dev/null)"
}

# sale NAME WHERE AREA_W AREA_H X Y W H: the work screen after the
# presentation, then a sale, each waited for.
sale() {
  local name=$1 where=$2
  shift 2
  xdotool key space
  wait_cells "$name-start" "$where" start.rgb "$@"
  key 1 2 5 0 Down 2 0 0 0
  wait_cells "$name" "$where" sale.rgb "$@"
  echo "$name: $(cat "$name.check")"
}

# on_screen SCREEN PLACE ARGS...: on a screen of SCREEN (WxH), started with
# ARGS, the root window must show the sale at PLACE (WxH+X+Y).
on_screen() {
  local screen=$1 place=$2 w h x y
  shift 2
  IFS='x+' read -r w h x y <<<"$place"
  start_xvfb "$screen"
  start_program "$@"
  sale "screen-$screen$(printf '%s' "$@" | tr -d ' -')" root "${screen%x*}" "${screen#*x}" "$x" "$y" "$w" "$h"
  end_program
  stop_session
}

if [ "$mode" = bare ]; then
  # Screen, then the rule's place: 4:3, as large as fits, centred.
  on_screen 1366x768 1024x768+171+0 --fullscreen
  on_screen 1600x900 1200x900+200+0 --fullscreen
  on_screen 1920x1080 1440x1080+240+0 --fullscreen
  on_screen 1280x960 1280x960+0+0 --fullscreen
  on_screen 1366x768 640x480+363+144 --fullscreen --integer
  # Smaller than 640 x 480: shrunk, in full screen and in the window (which
  # opens at the size that fits, centred).
  on_screen 640x400 532x399+54+0 --fullscreen
  on_screen 640x400 532x399+54+0
  on_screen 320x240 320x240+0+0 --fullscreen --integer
  # Opening sizes: the largest whole scale, no cap.
  for opening in 2560x1440:1920x1440+320+0 3840x2160:2560x1920+640+120; do
    start_xvfb "${opening%%:*}"
    start_program
    wait_geometry "$wid" "${opening#*:}"
    echo "opening-${opening%%:*}: $(geometry "$wid")"
    xdotool key space  # the presentation takes the first key
    end_program
    stop_session
  done
  # Alt+Enter from a window at once (1280 x 960 does not fit 1366 x 768) to
  # the host's own full screen, and back.
  start_xvfb 1366x768
  start_program
  wait_geometry "$wid" '640x480+363+144'
  sale window-1366x768 "$wid" 640 480 0 0 640 480
  xdotool key alt+Return
  wait_geometry "$wid" '1366x768+0+0'
  wait_cells alt-enter-1366x768 root sale.rgb 1366 768 171 0 1024 768
  echo "alt-enter-1366x768: $(cat alt-enter-1366x768.check)"
  xdotool key alt+Return
  wait_geometry "$wid" '640x480+363+144'
  wait_cells back-1366x768 "$wid" sale.rgb 640 480 0 0 640 480
  end_program
  echo "bare: every screen shows the picture at the rule's place; whole scales exact, digits readable"
  exit 0
fi

# framed: openbox has told the window's frame extents (xprop says "not
# found", with status 0, until it has).
framed() { xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }

# frame_inside SCREEN_W SCREEN_H: whether the window's frame, title bar and
# all, is inside the screen; frame_on_screen: it must be.
frame_inside() {
  local left right top bottom w h x y
  read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  IFS='x+' read -r w h x y <<<"$(geometry "$wid")"
  ((x - left >= 0 && y - top >= 0 && x + w + right <= $1 && y + h + bottom <= $2))
}
frame_on_screen() {
  frame_inside "$@" || fail "the window's frame is not on the screen: $(geometry "$wid"), frame" \
    "$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
}

# Screens smaller than once: the framed window on the screen, and maximised
# it takes the whole screen, its frame inside it.
for small in 640x400 800x480; do
  start_xvfb "$small"
  start_openbox
  start_program
  until_true 30 framed || fail "no frame on $small"
  until_true 5 frame_inside "${small%x*}" "${small#*x}" 2>/dev/null || true
  frame_on_screen "${small%x*}" "${small#*x}"
  opened=$(geometry "$wid")
  wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
  until_true 5 geometry_is "$wid" "${small%x*}x*+0+*" || fail "maximised on $small: $(geometry "$wid")"
  frame_on_screen "${small%x*}" "${small#*x}"
  echo "openbox $small: opened at $opened, maximised $(geometry "$wid"), frame on the screen"
  xdotool key space  # the presentation takes the first key
  end_program
  stop_session
done

# openbox: --scale 3 does not fit 1920 x 1080.
start_xvfb 1920x1080
start_openbox
start_program --scale 3
wait_geometry "$wid" '1280x960+*'
until_true 30 framed || fail "no frame on 1920x1080"
# The frame, title bar included, on the screen.
read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
IFS='x+' read -r w h x y <<<"$(geometry "$wid")"
((x - left >= 0 && y - top >= 0 && x + w + right <= 1920 && y + h + bottom <= 1080)) ||
  fail "the window's frame is not on the screen: $(geometry "$wid"), frame $left $right $top $bottom"
warning=$(tr -d '\r' <program.log)
if [ "$(printf '%s\n' "$warning" | wc -l)" != 1 ] || [[ $warning != "nusteligon: "* ]]; then
  fail "want one line on standard error starting \"nusteligon: \", got: $warning"
fi
echo "openbox: --scale 3 opened at $(geometry "$wid"), frame on screen; it said: $warning"
sale window-scale-3 "$wid" 1280 960 0 0 1280 960
shown root screen-scale-3.png  # the whole screen, frame and all, to look at
# Resized by hand: 1000 x 700 takes a 932 x 699 picture, centred.
xdotool windowsize --sync "$wid" 1000 700
wait_geometry "$wid" '1000x700+*'
wait_cells window-resized "$wid" sale.rgb 1000 700 34 0 932 699
echo "window-resized: $(cat window-resized.check)"
# Full screen through the window manager: 1440 x 1080, centred.
xdotool key alt+Return
wait_geometry "$wid" '1920x1080+0+0'
wait_cells full-screen root sale.rgb 1920 1080 240 0 1440 1080
echo "full-screen: $(cat full-screen.check)"
end_program
echo "openbox: --scale 3 fitted and said so; the resized window and full screen follow the rule"
