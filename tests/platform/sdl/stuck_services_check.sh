#!/usr/bin/env bash
# Services of the desktop that stop answering must not hold the window: a
# session bus whose daemon is stopped (SDL connects to it while its video
# starts) and a sound server that takes connections and never answers (the
# window looks for its sound device after the first frame; a refused key
# beeps). With each in turn the window must open, show the keys typed, and
# end on ESC with status 0, each step within the usual few seconds, where the
# bus would hold it for ever and the sound server for half a minute.
#   stuck_services_check.sh NUSTELIGON NUSTELIGON-REPLAY WORKDIR
set -euo pipefail
program=$1 replay=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb xdotool xwininfo import convert compare setsid dbus-daemon
rm -rf "$work" && mkdir -p "$work"
cd "$work"
bus=''
stop_all() {
  stop_session
  if [ -n "$bus" ]; then kill -KILL "$bus" 2>/dev/null || true; fi
}
trap stop_all EXIT

start_xvfb 1600x1200
# The sale, then more digits than the field takes: the last ones are refused
# with a beep.
keys=(1 2 5 0 Down 2 0 0 0 9 9 9 9 9 9 9 9 9 9 9)
printf ' {shot %s/start.png}' "$work" | "$replay" - >replay.log || fail "replay failed"
printf ' 1250{DOWN}200099999999999{shot %s/typed.png}' "$work" | "$replay" - >replay.log ||
  fail "replay failed"
convert start.png -scale 200% start-2x.png
convert typed.png -scale 200% typed-2x.png

# A bus daemon of the test's own, stopped: connections to it are taken by
# the kernel and never answered.
dbus-daemon --session --fork --nopidfile --print-pid=3 --address="unix:path=$work/bus" 3>bus.pid \
  >/dev/null 2>dbus.log || fail "dbus-daemon did not start"
until_true 10 test -s bus.pid || fail "dbus-daemon did not say its pid"
bus=$(cat bus.pid)
kill -STOP "$bus"

# run WHAT ENV...: the program with the environment given, through the sale.
run() {
  local what=$1 status=0
  shift
  env "$@" setsid --wait "$program" </dev/null >program.log 2>&1 &
  run=$!
  wid=$(timeout 10 xdotool search --sync --name "$TITLE" | head -n1) ||
    fail "$what: no window within 10 s"
  xdotool mousemove --window "$wid" 10 10
  the_end_of_the_presentation "$wid" start-2x.png 2 0 0
  key "${keys[@]}"
  wait_picture "$wid" typed-shown.png typed-2x.png 2 0 0 "$what: the keys typed"
  xdotool key Escape
  timeout 10 tail --pid="$run" -f /dev/null || fail "$what: ESC did not end the program within 10 s"
  wait "$run" || status=$?
  run=''
  [ "$status" = 0 ] || fail "$what: ESC ended the program with status $status"
}

run "a session bus that does not answer" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" \
  SDL_AUDIODRIVER=dummy
run "a sound server that does not answer" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
  SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$work/bus"
echo "a stopped session bus and a silent sound server: the window opened, took the keys and ended"
