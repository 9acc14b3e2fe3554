#!/usr/bin/env bash
# The program in a real window on a virtual X server: a short sale typed with
# xdotool must leave the window showing, pixel for pixel once the whole-number
# scale is undone, what the replay tool draws for the same keys (the flashing
# address excepted). Then the window is made bigger: the image must keep its
# scale, sit centred and have black bars around it. ESC must end it with 0.
#   window_check.sh NUSTELIGON NUSTELIGON-REPLAY WORKDIR
set -euo pipefail
program=$1 replay=$2 work=$3
for tool in Xvfb xdotool import convert compare identify script; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"
cd "$work"

xvfb= run=
cleanup() {
  [ -n "$run" ] && kill "$run" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; tr -d '\0' <program.log | tail -20; }; exit 1; }

# A display number of the server's own choosing, so parallel runs never clash.
Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp 5>display 2>xvfb.log &
xvfb=$!
for _ in $(seq 200); do [ -s display ] && break; sleep 0.05; done
[ -s display ] || fail "Xvfb did not start"
export DISPLAY=:$(cat display)
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# Standard input must be a terminal, or the keys would come from it instead
# of from the window: script gives the program a pseudo-terminal.
script -qefc "$program" /dev/null </dev/null >program.log 2>&1 &
run=$!
wid=$(timeout 10 xdotool search --sync --name '^NUSTELIGON IN LIRE ED EURO$' | head -n1) ||
  fail "no window titled NUSTELIGON IN LIRE ED EURO"
xdotool windowfocus --sync "$wid"
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 1280x960 ] || fail "window is $geometry, want 1280x960 (twice, the desktop has room)"

key() { xdotool key --delay 40 "$@"; }
key space            # ends the presentation, whatever frame it is at
sleep 0.5
key 1 2 5 0 Down 2 0 0 0
sleep 0.5
import -window "$wid" window.png

printf ' 1250{DOWN}2000{shot %s/replay.png}' "$work" | "$replay" - >replay.log || fail "replay failed"

differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
address() {  # blacks out the flashing address: row 34, columns 51-68, at scale $2
  local s=$2
  convert "$1" -fill black -draw "rectangle $((400 * s)),$((264 * s)) $((544 * s - 1)),$((272 * s - 1))" "$3"
}

# Every screen pixel must be a uniform 2 x 2 block; one pixel of each is the image.
convert window.png -sample '640x480!' window-1x.png
convert window-1x.png -scale 200% window-again.png
n=$(differing window.png window-again.png)
[ "$n" = 0 ] || fail "$n screen pixels break the 2 x 2 blocks"
address window-1x.png 1 window-1x-masked.png
address replay.png 1 replay-masked.png
n=$(differing window-1x-masked.png replay-masked.png)
[ "$n" = 0 ] || fail "$n pixels differ from the replay's shot"

# A bigger window: still twice, centred, black bars.
xdotool windowsize --sync "$wid" 1500 1000
sleep 0.5
import -window "$wid" resized.png
convert resized.png -crop 1280x960+110+20 +repage resized-image.png
address resized-image.png 2 resized-masked.png
address window.png 2 window-masked.png
n=$(differing resized-masked.png window-masked.png)
[ "$n" = 0 ] || fail "$n pixels of the resized window's image differ"
convert resized.png -fill black -draw 'rectangle 110,20 1389,979' bars.png
colours=$(identify -format '%k' bars.png)
mean=$(identify -format '%[fx:maxima]' bars.png)
[ "$colours" = 1 ] && [ "$mean" = 0 ] || fail "the bars around the image are not all black"

key Escape
status=0
wait "$run" || status=$?
run=
[ "$status" = 0 ] || fail "ESC ended the program with status $status"
echo "window matches the replay; resized view centred with black bars; ESC ended with 0"
