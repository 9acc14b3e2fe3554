#!/usr/bin/env bash
# The window host's idle cost on Wayland against X11, the floor, in one run:
# the program on a virtual X server (Xvfb), and on a Weston compositor
# drawing with pixman (no GPU) in a window of that server. Four cases, taken
# in turn RUNS times (default 5), so that whatever else the machine does
# falls on all of them alike:
#   x11, wayland: keys from a pipe that gives one key (the end of the
#     presentation) and then nothing: a window that draws nothing;
#   x11-live, wayland-live: keys from the window (xdotool types that key),
#     where the work screen's address changes colour at every frame.
# Each: after 5 s to settle, the CPU the program used over 10 s (per cent of
# one core, every thread, from the scheduler's nanoseconds), its resident
# memory at the end, and the CPU the X server and the compositor used
# meanwhile (the X server draws the compositor's output too). Printed: the
# median of each case, and Wayland's medians over X11's of the same kind
# (the program's CPU, its memory, and the CPU of the three together).
# (Weston's headless back-end would do without the X server, but it offers
# no input seat, which SDL 2.26 crashes on and the program passes over.)
#   sdl_idle_desktops.sh NUSTELIGON [RUNS]
set -euo pipefail
program=$1 runs=${2:-5}
for tool in Xvfb weston; do command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }; done
live=1
command -v xdotool >/dev/null || { live=0; echo "no xdotool: the live cases are left out"; }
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
display=":$(cat "$dir/display")"
DISPLAY=$display XDG_RUNTIME_DIR=$dir weston --backend=x11-backend.so --use-pixman \
  --width=1600 --height=1200 --socket=nus-wl --idle-time=0 >"$dir/weston.log" 2>&1 &
pids+=($!)
xserver=${pids[0]} compositor=$!
until [ -S "$dir/nus-wl" ]; do sleep 0.05; done
# CPU time of every thread of a process, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%.0f\n", s}'; }
# Per cent of one core over the 10 s, from nanoseconds.
percent() { awk -v ns="$1" 'BEGIN {printf "%.2f\n", ns / 1e9 * 10}'; }

# figures NAME PID: over 10 s, appended to $dir/NAME.{cpu,rss,x,compositor},
# and the three together to NAME.all.
figures() {
  local name=$1 pid=$2 before xbefore wbefore
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name: the program did not run; standard error:"
    sed 's/^/  /' "$dir/$name.log"
    exit 1
  fi
  before=$(cpu_ns "$pid") xbefore=$(cpu_ns "$xserver") wbefore=$(cpu_ns "$compositor")
  sleep 10
  local used=$(($(cpu_ns "$pid") - before)) xused=$(($(cpu_ns "$xserver") - xbefore))
  local wused=$(($(cpu_ns "$compositor") - wbefore))
  percent "$used" >>"$dir/$name.cpu"
  percent "$xused" >>"$dir/$name.x"
  percent "$wused" >>"$dir/$name.compositor"
  percent $((used + xused + wused)) >>"$dir/$name.all"
  awk '/VmRSS/ {print $2}' "/proc/$pid/status" >>"$dir/$name.rss"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  if [ -s "$dir/$name.log" ]; then echo "$name: standard error:"; sed 's/^/  /' "$dir/$name.log"; fi
}

# measure NAME POINT ENV...: one run of the pipe case (NAME) and of the live
# one (NAME-live: the key typed with the pointer at POINT of the X screen, on
# the window).
measure() {
  local name=$1 point=$2 pid
  shift 2
  rm -f "$dir/keys" && mkfifo "$dir/keys"
  env "$@" "$program" --mute <"$dir/keys" >"$dir/$name.log" 2>&1 &
  pid=$!
  exec 3>"$dir/keys"
  printf x >&3
  sleep 5
  figures "$name" "$pid"
  exec 3>&-
  [ "$live" = 1 ] || return 0
  env "$@" setsid "$program" --mute </dev/null >"$dir/$name-live.log" 2>&1 &
  pid=$!
  sleep 3
  # shellcheck disable=SC2086 # X and Y
  DISPLAY=$display xdotool mousemove $point key space
  sleep 2
  figures "$name-live" "$pid"
}

# median FILE: of its lines; "-" with none (a case that did not run).
median() {
  [ -s "$1" ] || { echo -; return 0; }
  sort -g "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a != "-" && b > 0) printf "%.2f", a / b; else print "-"}'; }

# The window is centred: on the X screen, and in the compositor's output
# (its X window at the screen's top left).
for ((run = 1; run <= runs; ++run)); do
  measure x11 "1200 700" -u WAYLAND_DISPLAY DISPLAY="$display"
  measure wayland "800 600" -u DISPLAY XDG_RUNTIME_DIR="$dir" WAYLAND_DISPLAY=nus-wl
done
cases=(x11 wayland)
[ "$live" = 0 ] || cases+=(x11-live wayland-live)
echo "medians of $runs runs, CPU over 10 s idle (per cent of one core), RSS at the end:"
for name in "${cases[@]}"; do
  echo "$name: $(median "$dir/$name.cpu") % of a core, RSS $(median "$dir/$name.rss") kB;" \
    "X server $(median "$dir/$name.x") %, compositor $(median "$dir/$name.compositor") %;" \
    "all three $(median "$dir/$name.all") %"
done
for kind in "" -live; do
  [ "$live" = 1 ] || [ -z "$kind" ] || continue
  echo "wayland$kind / x11$kind: CPU $(ratio "$(median "$dir/wayland$kind.cpu")" "$(median "$dir/x11$kind.cpu")")," \
    "RSS $(ratio "$(median "$dir/wayland$kind.rss")" "$(median "$dir/x11$kind.rss")")," \
    "all three's CPU $(ratio "$(median "$dir/wayland$kind.all")" "$(median "$dir/x11$kind.all")")"
done
