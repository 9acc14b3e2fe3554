# shellcheck shell=bash
# Shared by the window's benchmark scripts (sourced, not run): a virtual X
# server of their own, and the median of a column of figures.

# bench_xvfb DIR WxH: Xvfb at WxH, 24-bit, on a display number of its own
# choosing (written to DIR/display), so that it never clashes with another;
# sets $xvfb to its process and exports DISPLAY, with no Wayland or SDL
# driver left to choose instead.
bench_xvfb() {
  Xvfb -displayfd 5 -screen 0 "$2x24" -nolisten tcp 5>"$1/display" 2>/dev/null &
  # shellcheck disable=SC2034 # the caller's, to stop it
  xvfb=$!
  for _ in $(seq 200); do [ -s "$1/display" ] && break; sleep 0.05; done
  DISPLAY=:$(cat "$1/display")
  export DISPLAY
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# median: of the numbers on standard input, one a line.
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
