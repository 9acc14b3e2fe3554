#!/usr/bin/env bash
# The program started as a desktop menu starts it: no terminal, standard
# input on /dev/null. The window must open and stay, take its keys from the
# keyboard (here all typed on the numeric keypad: digits with Num Lock on,
# an arrow with it off), show what the replay tool draws for the same keys,
# carry the program's own icon, and end with status 0 on ESC. Started again
# with standard input closed, as some launchers leave it, the window must
# take its keys from the keyboard all the same.
#   desktop_check.sh NUSTELIGON NUSTELIGON-REPLAY NUS-MAKE-ICON WORKDIR
set -euo pipefail
program=$1 replay=$2 make_icon=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb xdotool xwininfo xprop import convert compare identify setsid
rm -rf "$work" && mkdir -p "$work"
cd "$work"
trap stop_session EXIT

start_xvfb 1600x1200
# shellcheck disable=SC2119 # no further commands
replay_shots

# No environment variable changes what the program does: the timing trace
# belongs to the benchmark's copy alone.
export NUS_SDL_TRACE=1
# shellcheck disable=SC2119 # no options
start_program
# The presentation's first frame on view, and the program still there.
something_drawn() { shown "$wid" first.png && [ "$(identify -format '%[fx:maxima]' first.png)" != 0 ]; }
until_true 10 something_drawn || fail "the window shows nothing"
kill -0 "$run" 2>/dev/null || fail "the program ended at once"
the_end_of_the_presentation "$wid" start-2x.png 2 0 0
# The keypad's keys by their Num Lock off names: the same key gives its digit
# once Num Lock is on (KP_End is the key of 1, KP_Begin of 5, KP_Insert of 0).
key Num_Lock
key KP_End KP_Down KP_Begin KP_Insert
key Num_Lock
key KP_Down
key Num_Lock
key KP_Down KP_Insert KP_Insert KP_Insert
key Num_Lock
wait_picture "$wid" window.png replay-2x.png 2 0 0 "keypad sale in a window started from a menu"

# The icon: 64 x 64, the very pixels the program draws for it.
"$make_icon" 64 icon.png
xprop -id "$wid" -notype 32c _NET_WM_ICON | sed 's/.*= //; s/, /\n/g' | head -n $((2 + 64 * 64)) >icon-window.txt
convert icon.png -depth 8 txt:- | awk -F'[()]' 'NR > 1 {
    split($2, c, ","); printf "%.0f\n", 4278190080 + c[1] * 65536 + c[2] * 256 + c[3] }' >icon-drawn.txt
{ echo 64; echo 64; cat icon-drawn.txt; } >icon-want.txt
cmp -s icon-window.txt icon-want.txt || fail "the window's icon is not the program's 64 x 64 icon"

end_program
! grep -q 'nus-sdl' program.log || fail "the shipped program wrote timing lines"

# Standard input closed: the display's connection may not be read as keys.
setsid --wait "$program" 0<&- >program.log 2>&1 &
run=$!
find_window
the_end_of_the_presentation "$wid" start-2x.png 2 0 0
key 1 2 5 0 Down 2 0 0 0
wait_picture "$wid" closed.png replay-2x.png 2 0 0 "sale in a window started with standard input closed"
end_program
echo "started with no terminal and /dev/null input: keypad sale matches the replay, icon set, ESC ended with 0; the same with standard input closed"
