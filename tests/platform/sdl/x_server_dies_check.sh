#!/usr/bin/env bash
# The X server ends under the open window (killed, or the session closed):
# the program ends with status 1 and one line on standard error, in its own
# words, naming the display and the cause; none of Xlib's English.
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

start_xvfb 800x600
setsid --wait "$program" --mute </dev/null >program.out 2>program.log &
run=$!
timeout 10 xdotool search --sync --name "$TITLE" >/dev/null || fail "no window titled $TITLE"
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=
status=0
timeout 10 tail --pid="$run" -f /dev/null || fail "the program did not end with its X server"
wait "$run" || status=$?
run=
[ "$status" = 1 ] || fail "status $status, want 1"
want="nusteligon: il display X DISPLAY=$DISPLAY si è interrotto: il server X ha chiuso la connessione (è terminato?)"
[ "$(cat program.log)" = "$want" ] || fail "standard error is not the one line: $want"
echo "ok: $want"
