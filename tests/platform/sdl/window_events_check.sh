#!/usr/bin/env bash
# What a window must do with the events of a desktop without a compositor
# or a window manager: a window that covered it and goes away leaves the
# covered part for it to draw again (no one keeps a copy), and the picture
# must be whole again; Alt+Enter held down (the keyboard repeating it) is
# one request for full screen, not one for each repeat: the window goes to
# full screen and stays there until the keys are let go.
#   window_events_check.sh NUSTELIGON NUSTELIGON-REPLAY WORKDIR
set -euo pipefail
program=$1 replay=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb xdotool xwininfo import convert compare setsid xmessage
rm -rf "$work" && mkdir -p "$work"
cd "$work"
cover=''
stop_all() {
  if [ -n "$cover" ]; then kill "$cover" 2>/dev/null || true; fi
  stop_session
}
trap stop_all EXIT

start_xvfb 1920x1080
# shellcheck disable=SC2119 # no further commands
replay_shots
start_program --mute --integer
the_end_of_the_presentation "$wid" start-2x.png 2 0 0
key 1 2 5 0 Down 2 0 0 0
wait_picture "$wid" window.png replay-2x.png 2 0 0 "the sale"

# Another window over most of it, then gone.
xmessage -geometry 1000x700+100+100 -bg white covering &
cover=$!
until_true 10 xdotool search --name '^xmessage$' >/dev/null || fail "xmessage did not open"
# The program's window is below: a screenshot of the screen shows the cover.
cover_on_view() {
  shown root cover.png &&
    [ "$(convert cover.png -crop 10x10+600+400 -format '%[fx:mean]' info:)" = 1 ]
}
until_true 10 cover_on_view || fail "the cover is not on view"
kill "$cover"
wait "$cover" 2>/dev/null || true
cover=''
until_true 10 sh -c '! xdotool search --name "^xmessage$" >/dev/null' || fail "xmessage stayed"
wait_picture "$wid" uncovered.png replay-2x.png 2 0 0 "the window after the cover went away"

# Alt+Enter held down for a second and a half: the geometry is read every
# tenth of a second; once full screen, it must stay so.
before=$(geometry "$wid")
xdotool keydown alt keydown Return
seen='' full=0
for _ in $(seq 15); do
  sleep 0.1
  now=$(geometry "$wid")
  if [ "$now" = '1920x1080+0+0' ]; then
    full=1
  elif [ "$full" = 1 ]; then
    seen=$now
  fi
done
xdotool keyup Return keyup alt
[ -z "$seen" ] || fail "Alt+Enter held: full screen, then $seen while the keys were still down"
wait_geometry "$wid" '1920x1080+0+0'
key alt+Return
wait_geometry "$wid" "$before"
end_program
echo "redrawn after being uncovered; Alt+Enter held gave full screen once"
