# shellcheck shell=bash disable=SC2154 # $program, $replay, $work, $fit_cells: the caller's
# Shared by the window host's end-to-end checks (sourced, not run): a virtual
# X server of its own, the program started on it, and comparisons of
# screenshots with the replay tool's {shot}. Nothing waits a fixed time: each
# step polls for what it needs (the server, the window, its size, the frame)
# and gives up after a few seconds.
#   needs: $work (a fresh folder, the current directory), fail(); for
#   replay_shots, $replay (the replay tool); for cells, $fit_cells
#   (nus-fit-cells)

TITLE='^NUSTELIGON IN LIRE ED EURO$'
xvfb='' wm='' run='' compositor=''

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
  done
}

# stop_session: the program, a nested Wayland compositor, the window manager
# and the X server ended, and waited for (up to 5 s each).
process_gone() { ! kill -0 "$1" 2>/dev/null; }
stop_session() {
  local pid
  for pid in "$run" "$compositor" "$wm" "$xvfb"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  # Waited for: a server still on its way out removes its socket and lock
  # as it goes, and would take them from under the next one of the same
  # number (the next server of a check, or another check's).
  for pid in "$run" "$compositor" "$wm" "$xvfb"; do
    if [ -n "$pid" ]; then until_true 5 process_gone "$pid" || true; fi
  done
  run='' compositor='' wm='' xvfb=''
}

# start_nested_weston: a Weston drawing with pixman (no GPU, as on a machine
# without a graphics card) in a 1600 x 1200 window at the top left of the X
# screen, with its socket nus-wayland in $work/runtime; its pid in
# $compositor, for stop_session.
start_nested_weston() {
  mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
  XDG_RUNTIME_DIR=$work/runtime weston --backend=x11-backend.so --use-pixman --width=1600 \
    --height=1200 --socket=nus-wayland --idle-time=0 >"$work/weston.log" 2>&1 &
  compositor=$!
  until_true 10 test -S "$work/runtime/nus-wayland" ||
    fail "weston did not start: $(tail -3 "$work/weston.log")"
}

# until_true SECONDS COMMAND...: runs the command every 0.05 s until it
# succeeds; false if it has not within the time.
until_true() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# start_xvfb WxH [DEPTH]: a display number of the server's own choosing, so
# parallel runs never clash; 24-bit colour unless DEPTH says otherwise.
start_xvfb() {
  # A display file left by an earlier server must not be read for this one's.
  rm -f display
  Xvfb -displayfd 5 -screen 0 "$1x${2:-24}" -nolisten tcp 5>display 2>xvfb.log &
  xvfb=$!
  until_true 10 test -s display || fail "Xvfb did not start${2:+ at depth $2}"
  DISPLAY=:$(cat display)
  export DISPLAY
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# start_openbox: Debian's openbox as the window manager, waited for until it
# has said so on the root window.
wm_says_so() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# On a crowded machine openbox now and then finds the new server refusing
# its first connection ("Failed to open the display") and gives up at once;
# it is started again, up to three times.
wm_up_or_gone() { wm_says_so || process_gone "$wm"; }
start_openbox() {
  local try
  : >openbox.log
  for try in 1 2 3; do
    openbox --sm-disable >>openbox.log 2>&1 &
    wm=$!
    until_true 10 wm_up_or_gone
    wm_says_so && return 0
    kill "$wm" 2>/dev/null || true
    echo "openbox did not start (try $try): $(tail -n 1 openbox.log)"
  done
  fail "openbox did not start"
}

# start_program ARGS...: as a desktop menu starts it, with no terminal
# (setsid) and standard input on /dev/null; sets $wid to its window.
start_program() {
  setsid --wait "$program" "$@" </dev/null >program.log 2>&1 &
  run=$!
  find_window
}

# start_in_terminal ARGS...: as from a terminal, standard input a
# pseudo-terminal (script's), so the keys still come from the window.
start_in_terminal() {
  local command=$program arg
  for arg in "$@"; do command+=" $(printf %q "$arg")"; done
  script -qefc "$command" /dev/null </dev/null >program.log 2>&1 &
  run=$!
  find_window
}

find_window() {
  wid=$(timeout 10 xdotool search --sync --name "$TITLE" | head -n1) || fail "no window titled $TITLE"
  # Without a window manager the focus follows the pointer.
  xdotool mousemove --window "$wid" 10 10
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

# key KEYS...: typed 40 ms apart, as a person types.
key() { xdotool key --delay 40 "$@"; }

# end_program: ESC must end it with status 0.
end_program() {
  xdotool key Escape
  local status=0
  wait "$run" || status=$?
  run=''
  [ "$status" = 0 ] || fail "ESC ended the program with status $status"
}

# replay_shots [MORE]: the replay tool's {shot} of the work screen
# (start.png) and of the sale the checks type, 1250{DOWN}2000 (replay.png;
# MORE: replay commands to run after that shot), each also at twice its size
# (start-2x.png, replay-2x.png).
replay_shots() {
  printf ' {shot %s/start.png}' "$work" | "$replay" - >replay.log || fail "replay failed"
  printf ' 1250{DOWN}2000{shot %s/replay.png}%s' "$work" "${1-}" | "$replay" - >replay.log ||
    fail "replay failed"
  convert start.png -scale 200% start-2x.png
  convert replay.png -scale 200% replay-2x.png
}

# geometry WID: WxH+X+Y of the window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w "x" h "+" x "+" y}'
}

# wait_geometry WID PATTERN: until the window's geometry matches (a glob).
# shellcheck disable=SC2254
geometry_is() { case $(geometry "$1") in $2) return 0 ;; esac; return 1; }
wait_geometry() {
  until_true 5 geometry_is "$1" "$2" || fail "window geometry is $(geometry "$1"), want $2"
}

# shown WHERE GOT: a screenshot of window WHERE (or root) into GOT, a PNG.
shown() { import -window "$1" "$2" 2>/dev/null; }

differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# mask_address IN SCALE X Y OUT: blacks out the flashing address (row 34,
# columns 51-68) of an image drawn at SCALE with its top left at X, Y.
mask_address() {
  local s=$2 x=$3 y=$4
  convert "$1" -fill black -draw \
    "rectangle $((x + 400 * s)),$((y + 264 * s)) $((x + 544 * s - 1)),$((y + 272 * s - 1))" "$5"
}

# matches GOT WANT SCALE X Y: the two match, the address excepted.
matches() {
  mask_address "$1" "$3" "$4" "$5" "$1.masked.png"
  [ -f "$2.masked-$3-$4-$5.png" ] || mask_address "$2" "$3" "$4" "$5" "$2.masked-$3-$4-$5.png"
  [ "$(differing "$1.masked.png" "$2.masked-$3-$4-$5.png")" = 0 ]
}

# wait_picture WHERE GOT WANT SCALE X Y WHAT: until a screenshot of WHERE
# (a window, or root) into GOT matches WANT, the address excepted.
shown_matches() { shown "$1" "$2" && matches "$2" "$3" "$4" "$5" "$6"; }
wait_picture() {
  until_true 10 shown_matches "$@" ||
    fail "$7: $(differing "$2.masked.png" "$3.masked-$4-$5-$6.png") pixels differ from the replay's shot (see $work/$2)"
}

# cells NAME WHERE PICTURE AREA_W AREA_H X Y W H: a screenshot of WHERE (a
# window, or root) read by nus-fit-cells against the replay's {raw} PICTURE
# at that place; its findings in NAME.check.
cells() {
  local name=$1 where=$2
  shift 2
  shown "$where" "$name.png" && convert "$name.png" -depth 8 "rgb:$name.rgb" &&
    "$fit_cells" "$1" "$name.rgb" "${@:2}" >"$name.check"
}

# the_end_of_the_presentation WHERE WANT SCALE X Y: the key that ends the
# presentation, then the wait for the work screen (WANT, the replay's).
the_end_of_the_presentation() {
  xdotool key space
  wait_picture "$1" start-shown.png "$2" "$3" "$4" "$5" "the work screen after the presentation"
}
