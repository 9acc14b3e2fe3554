#!/usr/bin/env bash
# The display goes from under the open window: the X server ends (killed, or
# the session closed), or another program destroys the window (xdotool
# windowclose, a broken window manager). The program ends with status 1 and
# one line on standard error, in its own words, naming the display and the
# cause; none of Xlib's English.
#   x_server_dies_check.sh NUSTELIGON WORKDIR
set -euo pipefail
program=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; cat program.log; }; exit 1; }
# shellcheck source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb xdotool setsid
rm -rf "$work" && mkdir -p "$work"
cd "$work"
trap stop_session EXIT

# gone HOW CAUSE: the window open, then HOW takes the display from under it.
gone() {
  local how=$1 cause=$2 wid status=0 want
  start_xvfb 800x600
  setsid --wait "$program" --mute </dev/null >program.out 2>program.log &
  run=$!
  wid=$(timeout 10 xdotool search --sync --name "$TITLE" | head -n1) || fail "no window titled $TITLE"
  case $how in
    server)
      kill "$xvfb"
      wait "$xvfb" 2>/dev/null || true
      xvfb=
      ;;
    window) xdotool windowclose "$wid" ;;
  esac
  timeout 10 tail --pid="$run" -f /dev/null || fail "$how: the program did not end"
  wait "$run" || status=$?
  run=
  [ "$status" = 1 ] || fail "$how: status $status, want 1"
  want="nusteligon: la connessione al display X DISPLAY=$DISPLAY si è interrotta: $cause"
  [ "$(cat program.log)" = "$want" ] || fail "$how: standard error is not the one line: $want"
  echo "ok ($how): $want"
  stop_session
}

gone server "il server X ha chiuso la connessione (è terminato?)"
gone window "la finestra non c'è più (l'ha chiusa un altro programma?)"
