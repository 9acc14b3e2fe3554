#!/usr/bin/env bash
# The window on Wayland moved and resized as a person does it: a Weston
# compositor drawing with pixman in a window of a virtual X server, the
# pointer driven there with xdotool. The window is dragged by its title bar
# to a known place, then by the corner of its frame (the window decoration
# library's border) smaller, and then larger. After each resize the picture
# must stand where the one scaling rule puts it for the new size, black all
# around (nus-fit-cells: every digit reads as itself; at a whole scale every
# pixel is the replay's), and keys typed after it must show. The close
# button lights up under the pointer and ends the program.
#   wayland_resize_check.sh NUSTELIGON NUSTELIGON-REPLAY NUS-FIT-CELLS WORKDIR
set -euo pipefail
program=$1 replay=$2 fit_cells=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb weston setsid xdotool import convert
rm -rf "$work" && mkdir -p "$work"
cd "$work"
trap stop_session EXIT

printf ' {raw %s/start.rgb}' "$work" | "$replay" - >replay.log || fail "replay failed"
printf ' 1250{DOWN}2000{raw %s/sale.rgb}{DOWN}500{raw %s/more.rgb}' "$work" "$work" |
  "$replay" - >replay.log || fail "replay failed"

# The compositor's output, 1600 x 1200, is its X window at the top left of
# a larger X screen: the strip beyond it is where the pointer goes to leave
# the compositor.
start_xvfb 1800x1300
start_nested_weston
env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=nus-wayland \
  setsid --wait "$program" --mute </dev/null >program.out 2>program.log &
run=$!

# pointer X Y: the compositor's pointer at X, Y of its output. Its X back-end
# follows the X pointer by the motion between events, which drifts from the
# X pointer's place (at the output's edges, and across a grab); leaving its
# window and coming back in gives it the place itself.
pointer() { xdotool mousemove 1700 1250 mousemove "$1" "$2"; }
# rest: the pointer on the compositor's panel, off the window (the keys go
# to the X window under it, which is the compositor's).
rest() { pointer 1590 3; }

# window: the window's inside (WxH+X+Y on the output), found as the black
# around and under the picture: nothing else of the output below the panel
# is pure black.
window() {
  import -window root output.png 2>/dev/null &&
    convert output.png -crop 1600x1160+0+40 +repage -fill white +opaque black -format '%@' info: |
    awk -F'[x+]' '{print $1 "x" $2 "+" $3 "+" $4 + 40}'
}
# shellcheck disable=SC2053 # WANT may be a glob
window_is() { [[ $(window) == $1 ]]; }
wait_window() {
  until_true 10 window_is "$1" || fail "$2: the window's inside is $(window), want $1"
}

# drag title|corner WANT WHAT: the left button pressed on the title bar, or
# just outside the inside's bottom right corner (on the frame's border), the
# pointer moved in steps to where it puts the inside at WANT (WxH+X+Y) and
# held there a moment, then released; until the inside is WANT. The
# compositor takes the pointer over only once the program has asked it to
# (on the press), so a drag that ended before is made again, from where the
# frame is then.
grip() {
  local w h x y
  IFS='x+' read -r w h x y <<<"$2"
  if [ "$1" = title ]; then echo $((x + 300)) $((y - 12)); else echo $((x + w + 3)) $((y + h + 3)); fi
}
drag() {
  local try step from to
  for try in 1 2 3; do
    read -r -a from <<<"$(grip "$1" "$(window)")"
    read -r -a to <<<"$(grip "$1" "$2")"
    pointer "${from[0]}" "${from[1]}"
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
      xdotool mousemove $((from[0] + (to[0] - from[0]) * step / 8)) \
        $((from[1] + (to[1] - from[1]) * step / 8))
      sleep 0.05
    done
    for step in 1 2 3 4 5; do
      sleep 0.1
      xdotool mousemove $((to[0] + 1)) "${to[1]}" mousemove "${to[0]}" "${to[1]}"
    done
    xdotool mouseup 1
    rest
    until_true 5 window_is "$2" && return 0
    echo "$3: try $try left the window's inside at $(window)"
  done
  fail "$3: the window's inside is $(window), want $2"
}

# reads NAME PICTURE AREA X Y W H: until the window's inside AREA (WxH+X+Y)
# reads as the replay's PICTURE at the rule's place X, Y, W x H in it.
inside_reads() {
  local name=$1 picture=$2 w h x y
  IFS='x+' read -r w h x y <<<"$3"
  import -window root "$name.png" 2>/dev/null &&
    convert "$name.png" -crop "$3" +repage -depth 8 "rgb:$name.rgb" &&
    "$fit_cells" "$picture" "$name.rgb" "$w" "$h" "$4" "$5" "$6" "$7" >"$name.check"
}
reads() {
  until_true 10 inside_reads "$@" || fail "$1: $(cat "$1.check" 2>/dev/null) (see $work/$1.png)"
  echo "$1: $(cat "$1.check")"
}

rest
sleep 1
until_true 10 kill -0 "$run" || fail "the program ended on Wayland"
key space
# The window opens at twice the picture's size, somewhere on the output.
wait_window '1280x960+*' "opened"
reads opened start.rgb "$(window)" 0 0 1280 960
# Moved by its title bar so that the inside's top left is at 40, 100.
drag title 1280x960+40+100 "moved by the title bar"
# Smaller by the frame's bottom right corner, just outside the inside's: a
# 1000 x 700 inside takes a 932 x 699 picture, centred.
drag corner 1000x700+40+100 "made smaller by the corner"
reads smaller start.rgb 1000x700+40+100 34 0 932 699
key 1 2 5 0 Down 2 0 0 0
reads smaller-sale sale.rgb 1000x700+40+100 34 0 932 699
# Larger by the same corner: 1400 x 960 takes the picture at twice its size,
# every pixel the replay's.
drag corner 1400x960+40+100 "made larger by the corner"
reads larger sale.rgb 1400x960+40+100 60 0 1280 960
key Down 5 0 0
reads larger-more more.rgb 1400x960+40+100 60 0 1280 960
# The close button lights up under the pointer (the decoration library
# draws it on a surface of its own, which shows with the window's next
# commit), and a click on it ends the program as ESC does.
lit() {
  import -window root close.png 2>/dev/null &&
    [ "$(convert close.png -crop 32x24+1408+76 +repage -fill black +opaque '#FB6542' \
      -fill white -opaque '#FB6542' -format '%[fx:int(mean*w*h)]' info:)" -gt 100 ]
}
pointer 1424 88
until_true 10 lit || fail "the close button did not light up under the pointer (see $work/close.png)"
xdotool click 1
status=0
wait "$run" || status=$?
run=''
[ "$status" = 0 ] || fail "the close button ended the program with status $status"
[ ! -s program.log ] || fail "lines on standard error: $(head -3 program.log)"
echo "the window moved and resized by its frame on Wayland shows the picture by the rule"
