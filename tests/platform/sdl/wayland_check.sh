#!/usr/bin/env bash
# The window on Wayland: a Weston compositor drawing with pixman (no GPU) in
# a window of a virtual X server, the program given only WAYLAND_DISPLAY. The
# window must open and run, and nothing but the program's own words may reach
# standard error: with the window decoration plugin missing (as when only
# the library is installed), the library's English notes stay away.
#   wayland_check.sh NUSTELIGON WORKDIR
set -euo pipefail
program=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb weston setsid
rm -rf "$work" && mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
cd "$work"
compositor=''
stop_all() {
  if [ -n "$compositor" ]; then kill "$compositor" 2>/dev/null || true; fi
  stop_session
}
trap stop_all EXIT

start_xvfb 1800x1300
XDG_RUNTIME_DIR=$work/runtime weston --backend=x11-backend.so --use-pixman --width=1600 \
  --height=1200 --socket=nus-wayland --idle-time=0 >weston.log 2>&1 &
compositor=$!
until_true 10 test -S runtime/nus-wayland || fail "weston did not start: $(tail -3 weston.log)"

# The keys: one to end the presentation, a sale, then the pipe stays open
# until the file "typed" appears; its end ends the program with status 0.
keys() {
  printf 'x1250'
  until [ -e typed ]; do sleep 0.1; done
}
keys | env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=nus-wayland \
  LIBDECOR_PLUGIN_DIR="$work/no-plugins" setsid --wait "$program" --mute >program.out 2>program.log &
run=$!
# Running, with its window up, for two seconds.
sleep 2
kill -0 "$run" 2>/dev/null || fail "the program ended on Wayland"
touch typed
status=0
wait "$run" || status=$?
run=''
[ "$status" = 0 ] || fail "the end of the keys ended the program with status $status"
[ ! -s program.log ] || fail "lines on standard error: $(head -3 program.log)"
echo "the window ran on Wayland without a GPU, nothing on standard error"
