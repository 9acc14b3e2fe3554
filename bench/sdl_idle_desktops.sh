#!/usr/bin/env bash
# The window host's idle cost on X11 and on Wayland in one run: the program
# on a virtual X server (Xvfb), and on a Weston compositor drawing with
# pixman (no GPU) in a window of that server, its keys a pipe that gives one
# key (the end of the presentation) and then nothing; after 5 s to settle,
# the CPU used over 10 s (per cent of one core) and the resident memory at
# the end, and the CPU the display servers used meanwhile (the X server
# draws the compositor's output too); then the same with the keys from the
# window (xdotool), the work screen live. (Weston's headless backend would do
# without the X server, but it offers no input seat, which SDL 2.26 crashes
# on and the program passes over.)
#   sdl_idle_desktops.sh NUSTELIGON
set -euo pipefail
program=$1
for tool in Xvfb weston; do command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }; done
dir=$(mktemp -d)
chmod 700 "$dir"
pids=()
clean_up() {
  local started
  for started in "${pids[@]}"; do kill "$started" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap clean_up EXIT
trap 'exit 1' INT TERM
Xvfb -displayfd 5 -screen 0 2400x1400x24 -nolisten tcp 5>"$dir/display" 2>/dev/null &
pids+=($!)
until [ -s "$dir/display" ]; do sleep 0.05; done
DISPLAY=":$(cat "$dir/display")" XDG_RUNTIME_DIR=$dir weston --backend=x11-backend.so --use-pixman \
  --width=1600 --height=1200 --socket=nus-wl --idle-time=0 >"$dir/weston.log" 2>&1 &
pids+=($!)
xserver=${pids[0]} compositor=$!
until [ -S "$dir/nus-wl" ]; do sleep 0.05; done
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
percent() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.1f", t * 100 / hz / 10}'; }
# measure NAME POINT ENV...: with keys from a pipe (NAME), then with keys
# from the window (NAME-live: the key typed there with the pointer at POINT
# of the X screen, on the window), where the work screen's address changes
# colour at every frame.
measure() {
  local name=$1 point=$2
  shift 2
  (printf x; sleep 30) | env "$@" "$program" --mute >"$dir/$name.log" 2>&1 &
  sleep 5
  figures "$name"
  command -v xdotool >/dev/null || return 0
  env "$@" setsid "$program" --mute </dev/null >"$dir/$name-live.log" 2>&1 &
  sleep 3
  # shellcheck disable=SC2086 # X and Y
  DISPLAY=":$(cat "$dir/display")" xdotool mousemove $point key space
  sleep 2
  figures "$name-live"
}
figures() {  # figures NAME: over 10 s, of the program started last
  local name=$1 pid before after xbefore xafter wbefore wafter
  if ! pid=$(pgrep -n -f "^$program --mute$"); then
    echo "$name: the program did not run; standard error:"
    sed 's/^/  /' "$dir/$name.log"
    return 0
  fi
  before=$(ticks "$pid") xbefore=$(ticks "$xserver") wbefore=$(ticks "$compositor")
  sleep 10
  after=$(ticks "$pid") xafter=$(ticks "$xserver") wafter=$(ticks "$compositor")
  echo "$name: $(percent $((after - before))) % of a core, RSS $(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status");" \
    "X server $(percent $((xafter - xbefore))) %, compositor $(percent $((wafter - wbefore))) %"
  kill "$pid"
  if [ -s "$dir/$name.log" ]; then echo "$name: standard error:"; sed 's/^/  /' "$dir/$name.log"; fi
}
# The window is centred: on the X screen, and in the compositor's output
# (its X window at the screen's top left).
measure x11 "1200 700" -u WAYLAND_DISPLAY DISPLAY=":$(cat "$dir/display")"
measure wayland "800 600" -u DISPLAY XDG_RUNTIME_DIR="$dir" WAYLAND_DISPLAY=nus-wl
