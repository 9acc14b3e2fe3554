#!/usr/bin/env bash
# Start to first frame of the Windows program under wine against the Linux
# window, medians of RUNS runs (default 5) on one virtual X server: the time
# from starting the program to a screenshot of its window that is no longer
# all black (the presentation's first dots on view), measured the same way
# for both, the screenshots polled as fast as ImageMagick takes them. Wine's
# server is started before each wine run and ended after it, so each run
# pays for wine's start as a user's double click does, not for a first
# prefix set-up. Prints both medians and wine / Linux.
#   bench/windows_first_frame.sh [BUILD_DIR] [WINDOWS_DIR] [RUNS]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=x_display.sh
source "$(dirname "$0")/x_display.sh"
build=$(realpath "${1:-build/release}")
windows=$(realpath "${2:-$build/windows}")
runs=${3:-5}
if [ ! -x "$build/nusteligon" ] || [ ! -f "$windows/nusteligon.exe" ]; then
  echo "build both first (ctest --preset release -R windows.build)" >&2
  exit 2
fi
export WINEPREFIX=$windows/wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winealsa.drv,winepulse.drv=d'
title='^NUSTELIGON IN LIRE ED EURO$'
work=$(mktemp -d)
xvfb=
cleanup() {
  timeout 20 wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
bench_xvfb "$work" 1600x1200
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# first_frame COMMAND...: milliseconds from the start to the first picture.
first_frame() {
  local start wid="" pid
  start=$(now_ms)
  "$@" </dev/null >/dev/null 2>&1 &
  pid=$!
  until [ -n "$wid" ]; do wid=$(xdotool search --name "$title" 2>/dev/null | head -n1 || true); done
  until [ "$(import -window "$wid" -format '%[fx:maxima>0]' info: 2>/dev/null)" = 1 ]; do :; done
  echo $(($(now_ms) - start))
  xdotool key --window "$wid" Escape Escape 2>/dev/null || true
  wait "$pid" || true
}

: >"$work/linux" && : >"$work/wine"
for _ in $(seq "$runs"); do
  first_frame "$build/nusteligon" --mute >>"$work/linux"
  wineserver -p0 && sleep 0.5
  first_frame wine "$windows/nusteligon.exe" --mute >>"$work/wine"
  timeout 20 wineserver -k 2>/dev/null || true
  timeout 20 wineserver -w 2>/dev/null || true
done
linux=$(median <"$work/linux") wine=$(median <"$work/wine")
echo "start to first frame, median of $runs: Linux window ${linux} ms, wine ${wine} ms, wine / Linux $(awk -v a="$wine" -v b="$linux" 'BEGIN {printf "%.1f", a / b}')"
