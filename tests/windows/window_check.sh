#!/usr/bin/env bash
# nusteligon.exe under wine on a virtual X server of its own, started as
# Explorer starts it (wine start /unix, no options): its window and no
# console window, the right title, at the largest whole scale whose window
# and frame fit the screen (once on 1280 x 1024: twice the size and wine's
# frame would not); the README's sale typed with xdotool shows the replay
# tool's {shot} of the same keys (the flashing address aside); Alt+Enter fills the screen by the picture rule (2 x, centred) and
# back; ESC ends it with 0. Then keys from a pipe, with pauses between them
# while the window keeps drawing, run a sale and end with ESC and status 0.
# Started with --scale 1 --integer --mute, the window is 640 x 480 and
# Alt+F4 (the close button's key) ends it with 0.
# Last, with no desktop to open a window on and nobody to read its output,
# the fatal report comes in a message box; its OK ends the program with 1.
# And when the desktop answers but the window cannot be made (wine without
# a display), the reason and the report reach the console, or the box.
#   window_check.sh NUSTELIGON-REPLAY WINDOWS_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
replay=$1 windows=$2 work=$3
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=wine_session.sh
source "$here/wine_session.sh"
# shellcheck source-path=SCRIPTDIR source=../platform/sdl/x_session.sh
source "$here/../platform/sdl/x_session.sh"
# Wine's first start on a new display (its desktop process, the fonts) may
# take a while on a loaded machine.
find_window() {
  wid=$(timeout 90 xdotool search --sync --name "$TITLE" | head -n1) || fail "no window titled $TITLE"
  xdotool mousemove --window "$wid" 10 10
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}
# And wine carries out a resize or a redraw later than a native window does:
# the same waits, longer.
wait_geometry() {
  until_true 30 geometry_is "$1" "$2" || fail "window geometry is $(geometry "$1"), want $2"
}
wait_picture() {
  until_true 30 shown_matches "$@" ||
    fail "$7: $(differing "$2.masked.png" "$3.masked-$4-$5-$6.png") pixels differ from the replay's shot (see $work/$2)"
}
# shellcheck disable=SC2119 # no more tools
need_wine
need_tools Xvfb xdotool xwininfo import convert compare
rm -rf "$work" && mkdir -p "$work"
cd "$work"
finish() { stop_wine; stop_session; }
trap finish EXIT
# Before wine starts: its desktop process takes the display it finds.
start_xvfb 1280x1024
program=$(windows_path "$windows/nusteligon.exe")
# shellcheck disable=SC2119 # no further commands
replay_shots
printf ' 1250{shot %s/piped.png}' "$work" | "$replay" - >replay.log || fail "replay failed"
convert replay-2x.png -background black -gravity center -extent 1280x1024 screen-want.png

# wine_started ARGS...: the program through start /wait, as Explorer starts
# it; its status in the file status once it ends.
# shellcheck disable=SC2120 # options only for some starts
wine_started() {
  rm -f status
  (
    status=0
    wine_for 120 start /wait /unix "$windows/nusteligon.exe" "$@" </dev/null >program.log 2>&1 || status=$?
    echo "$status" >status
  ) &
  run=$!
}
ended_with() {  # ended_with STATUS WHAT
  until_true 30 test -s status || fail "$2: the program did not end"
  wait "$run" || true
  run=''
  [ "$(cat status)" = "$1" ] || fail "$2: status $(cat status), want $1"
}

start=$SECONDS
# shellcheck disable=SC2119 # no options
wine_started
find_window
echo "window after $((SECONDS - start)) s"
# Nothing else shows: no console window beside the program's.
others=$(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
  name=$(xdotool getwindowname "$w" 2>/dev/null || true)
  [[ $name =~ $TITLE ]] || echo "'$name'"
done)
[ -z "$others" ] || fail "other windows show beside the program's: $others"
wait_geometry "$wid" '640x480+*'
the_end_of_the_presentation "$wid" start.png 1 0 0
key 1 2 5 0 Down 2 0 0 0 Down c
printf ' 1250{DOWN}2000{DOWN}C{shot %s/sale.png}' "$work" | "$replay" - >replay.log || fail "replay failed"
wait_picture "$wid" window.png sale.png 1 0 0 "the README's sale"
key Up c 2 0 0 0
wait_picture "$wid" back.png replay.png 1 0 0 "B2 typed again"
key alt+Return
wait_geometry "$wid" '1280x1024+0+0'
wait_picture root screen.png screen-want.png 2 0 32 "Alt+Enter: the screen"
key alt+Return
wait_geometry "$wid" '640x480+*'
wait_picture "$wid" again.png replay.png 1 0 0 "Alt+Enter again: the window"
xdotool key Escape
ended_with 0 "ESC"

# Keys from a pipe, bytes coming with pauses between them.
mkfifo keys
(
  status=0
  wine_for 120 "$program" <keys >program.log 2>&1 || status=$?
  echo "$status" >status
) &
run=$!
rm -f status
exec 3>keys
printf x >&3
find_window
wait_picture "$wid" piped-start.png start.png 1 0 0 "piped keys: the work screen, no key more yet"
printf 12 >&3
sleep 0.5
printf 50 >&3
wait_picture "$wid" piped-sale.png piped.png 1 0 0 "piped keys: 1250"
printf '\033' >&3
exec 3>&-
ended_with 0 "piped keys ending in ESC"

# The options of the Linux window, and the close button's Windows key:
# Alt+F4 closes the window, which ends the program as ESC does.
wine_started --scale 1 --integer --mute
find_window
wait_geometry "$wid" '640x480+*'
the_end_of_the_presentation "$wid" start.png 1 0 0
key alt+F4
ended_with 0 "Alt+F4"

# No desktop (SDL's dummy driver) and no console: the report in a box.
# shellcheck disable=SC2119 # no options
SDL_VIDEODRIVER=dummy wine_started
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^NUSTELIGON$' | head -n1) || fail "no message box"
xdotool mousemove --window "$box" 5 5 click 1 key Return
ended_with 1 "the report's message box"

# A desktop that answers but takes no window: wine without a display, whose
# windows cannot be made. Started from a console, the reason goes to
# standard error and the report to standard output; with nobody to read its
# output, both come in the box. (With no display wine cannot show the box
# and returns at once; its trace of the call says what the box said.)
stop_wine
unset DISPLAY
wine_for 60 reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d user32.MessageBoxW /f >/dev/null 2>&1 ||
  fail "could not limit wine's trace to the message box"
status=0
wine_for 60 "$program" </dev/null >nowin.out 2>nowin.err || status=$?
[ "$status" = 1 ] || fail "no window to be made: status $status, want 1"
grep -q '^nusteligon: impossibile aprire la finestra: ' nowin.err ||
  fail "no window to be made: standard error does not say why: $(head -c 300 nowin.err)"
grep -q 'Illegal function call' nowin.out || fail "no window to be made: no report on standard output"
# shellcheck disable=SC2119 # no options
WINEDEBUG=+relay wine_started
ended_with 1 "no window to be made, no console"
said=$(grep -a 'Call user32.MessageBoxW(' program.log | head -n1)
[[ $said == *'L"nusteligon: impossibile aprire la finestra: '*'\nIllegal function call'*'L"NUSTELIGON"'* ]] ||
  fail "no window to be made, no console: the box did not give the reason and the report: ${said:-no box}"
wine_for 60 reg delete 'HKCU\Software\Wine\Debug' /v RelayInclude /f >/dev/null 2>&1 || true
echo "window, full screen, piped keys and the message boxes as on Linux"
