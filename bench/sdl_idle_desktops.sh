#!/usr/bin/env bash
# The window host's idle cost on X11 and on Wayland in one run: the program
# on a virtual X server (Xvfb), and on a Weston compositor drawing with
# pixman (no GPU) in a window of that server, its keys a pipe that gives one
# key (the end of the presentation) and then nothing; after 5 s to settle,
# the CPU used over 10 s (per cent of one core) and the resident memory at
# the end. (Weston's headless backend would do without the X server, but it
# offers no input seat, and SDL 2.26 crashes on a compositor without one.)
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
until [ -S "$dir/nus-wl" ]; do sleep 0.05; done
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure() {  # measure NAME ENV...
  local name=$1 pid before after
  shift
  (printf x; sleep 30) | env "$@" "$program" --mute >"$dir/$name.log" 2>&1 &
  sleep 5
  if ! pid=$(pgrep -n -f "^$program --mute$"); then
    echo "$name: the program did not run; standard error:"
    sed 's/^/  /' "$dir/$name.log"
    return 0
  fi
  before=$(ticks "$pid")
  sleep 10
  after=$(ticks "$pid")
  echo "$name: $(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.1f", t * 100 / hz / 10}') % of a core, RSS $(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status")"
  kill "$pid"
  if [ -s "$dir/$name.log" ]; then echo "$name: standard error:"; sed 's/^/  /' "$dir/$name.log"; fi
}
measure x11 -u WAYLAND_DISPLAY DISPLAY=":$(cat "$dir/display")"
measure wayland -u DISPLAY XDG_RUNTIME_DIR="$dir" WAYLAND_DISPLAY=nus-wl
