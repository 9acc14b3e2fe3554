# Shared by the window host's end-to-end checks (sourced, not run): a virtual
# X server of its own, the program started on it, and comparisons of
# screenshots with the replay tool's {shot}.
#   needs: $work (a fresh folder, the current directory), fail()

TITLE='^NUSTELIGON IN LIRE ED EURO$'
xvfb= wm= run=

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
  done
}

stop_session() {
  [ -n "$run" ] && kill "$run" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}

# start_xvfb WxH: a display number of the server's own choosing, so parallel
# runs never clash.
start_xvfb() {
  Xvfb -displayfd 5 -screen 0 "$1x24" -nolisten tcp 5>display 2>xvfb.log &
  xvfb=$!
  for _ in $(seq 200); do [ -s display ] && break; sleep 0.05; done
  [ -s display ] || fail "Xvfb did not start"
  export DISPLAY=:$(cat display)
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# start_openbox: Debian's openbox as the window manager, waited for until it
# has said so on the root window.
start_openbox() {
  openbox --sm-disable >openbox.log 2>&1 &
  wm=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  fail "openbox did not start"
}

# start_program ARGS...: as a desktop menu starts it, with no terminal
# (setsid) and standard input on /dev/null; sets $wid to its window.
start_program() {
  setsid --wait "$program" "$@" </dev/null >program.log 2>&1 &
  run=$!
  wid=$(timeout 10 xdotool search --sync --name "$TITLE" | head -n1) || fail "no window titled $TITLE"
  # Without a window manager the focus follows the pointer.
  xdotool mousemove --window "$wid" 10 10
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

# end_program: ESC must end it with status 0.
end_program() {
  xdotool key Escape
  local status=0
  wait "$run" || status=$?
  run=
  [ "$status" = 0 ] || fail "ESC ended the program with status $status"
}

# geometry WID: WxH+X+Y of the window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w "x" h "+" x "+" y}'
}

# wait_geometry WID PATTERN: until the window's geometry matches (a glob).
wait_geometry() {
  local g
  for _ in $(seq 100); do
    g=$(geometry "$1")
    # shellcheck disable=SC2254
    case $g in $2) sleep 0.4; return 0 ;; esac
    sleep 0.05
  done
  fail "window geometry is $g, want $2"
}

differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# mask_address IN SCALE X Y OUT: blacks out the flashing address (row 34,
# columns 51-68) of an image drawn at SCALE with its top left at X, Y.
mask_address() {
  local s=$2 x=$3 y=$4
  convert "$1" -fill black -draw \
    "rectangle $((x + 400 * s)),$((y + 264 * s)) $((x + 544 * s - 1)),$((y + 272 * s - 1))" "$5"
}

# same_picture GOT WANT SCALE X Y WHAT: the two match, the address excepted.
same_picture() {
  mask_address "$1" "$3" "$4" "$5" "$1.masked.png"
  mask_address "$2" "$3" "$4" "$5" "$2.masked.png"
  local n
  n=$(differing "$1.masked.png" "$2.masked.png")
  [ "$n" = 0 ] || fail "$6: $n pixels differ from the replay's shot (see $work/$1)"
}
