#!/usr/bin/env bash
# The window on Wayland: a Weston compositor drawing with pixman (no GPU) in
# a window of a virtual X server, the program given only WAYLAND_DISPLAY. The
# window must open and run, and nothing but the program's own words may reach
# standard error: with the window decoration plugin missing (as when only
# the library is installed), the library's English notes stay away. Then,
# its keys typed into the compositor's window, Alt+Enter must put it in full
# screen, where the work screen and a sale must show pixel for pixel as the
# replay tool draws them (at twice the size, centred: --integer), and back.
#   wayland_check.sh NUSTELIGON NUSTELIGON-REPLAY WORKDIR
set -euo pipefail
program=$1 replay=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; [ -f program.log ] && { echo "-- program output:"; tail -20 program.log; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb weston setsid xdotool import convert compare
rm -rf "$work" && mkdir -p "$work"
cd "$work"
trap stop_session EXIT

start_xvfb 1800x1300
start_nested_weston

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
# Shared memory only: a Wayland window that loads OpenGL (EGL, Mesa,
# LLVM) holds a hundred megabytes more and a share of a core.
for pid in "$run" $(pgrep -P "$run"); do
  if grep -qE '/lib(EGL|GL|GLX|LLVM)[^/]*\.so' "/proc/$pid/maps" 2>/dev/null; then
    fail "the Wayland window loaded OpenGL: $(grep -oE '/[^ ]*lib(EGL|GL|GLX|LLVM)[^/ ]*\.so[^ ]*' "/proc/$pid/maps" | sort -u | head -3 | tr '\n' ' ')"
  fi
done
touch typed
status=0
wait "$run" || status=$?
run=''
[ "$status" = 0 ] || fail "the end of the keys ended the program with status $status"
[ ! -s program.log ] || fail "lines on standard error: $(head -3 program.log)"

# The compositor's output is its X window, at the top left of the X screen;
# in full screen the picture lies at twice its size in the middle of it.
# shellcheck disable=SC2119 # no more commands
replay_shots
output_shot() {
  import -window root "$1.full.png" 2>/dev/null &&
    convert "$1.full.png" -crop 1280x960+160+120 +repage "$1"
}
output_matches() { output_shot "$1" && matches "$1" "$2" 2 0 0; }
wait_output() {
  until_true 10 output_matches "$1" "$2" ||
    fail "$3: $(differing "$1.masked.png" "$2.masked-2-0-0.png") pixels differ from the replay's shot (see $work/$1)"
}
env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=nus-wayland \
  setsid --wait "$program" --mute --integer </dev/null >program.out 2>program.log &
run=$!
# The keys go to the X window under the pointer: the compositor's, which
# gives them to the window it has made active. The pointer stays off the
# picture's place in full screen, where the compositor would draw it.
xdotool mousemove 40 600
sleep 1
until_true 10 kill -0 "$run" || fail "the program ended on Wayland"
key space
sleep 0.5
key alt+Return
wait_output fullscreen-start.png start-2x.png "the work screen in full screen"
key 1 2 5 0 Down 2 0 0 0
wait_output fullscreen-sale.png replay-2x.png "the sale in full screen"
key alt+Return
# Back in a window, the output no longer shows the picture where full
# screen put it.
output_differs() { output_shot "$1" && ! matches "$1" "$2" 2 0 0; }
until_true 10 output_differs windowed.png replay-2x.png ||
  fail "Alt+Enter did not leave full screen"
xdotool key Escape
status=0
wait "$run" || status=$?
run=''
[ "$status" = 0 ] || fail "ESC ended the program with status $status"
echo "the window ran on Wayland without a GPU, nothing on standard error; full screen matches the replay"
