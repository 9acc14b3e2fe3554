#!/usr/bin/env bash
# The browser test in one engine beside Chromium: builds the web site with
# this build's font converter and icon drawer, then drives it
# (engines_test.cjs) in Debian's firefox-esr over WebDriver BiDi, or in
# WebKitGTK's MiniBrowser through Debian's WebKitWebDriver on a virtual X
# display of its own. Exits 77 (skipped) and says what is missing when the
# engine, its driver or the build tools are not installed;
# scripts/install-web-deps.sh installs them.
# Usage: run_engine_test.sh firefox|webkit CONVERTER ICON_TOOL REPLAY WORK_DIR
set -euo pipefail
engine=$1 converter=$2 icon_tool=$3 replay=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)

skip() {
  echo "skipped: $* is missing (scripts/install-web-deps.sh installs it)"
  exit 77
}
need_module() {
  [ -f "$here/node_modules/$1/package.json" ] || skip "the npm package $1 (in tests/platform/web)"
}
command -v emcmake >/dev/null || skip "Emscripten"
command -v node >/dev/null || skip "node"
command -v python3 >/dev/null || skip "python3"
case "$engine" in
  firefox)
    [ -x /usr/bin/firefox-esr ] || skip "Firefox (Debian package firefox-esr)"
    need_module puppeteer-core
    ;;
  webkit)
    command -v WebKitWebDriver >/dev/null || skip "WebKitWebDriver (Debian package webkit2gtk-driver)"
    minibrowser=
    for candidate in /usr/lib/*/webkit2gtk-4.1/MiniBrowser /usr/lib/*/webkitgtk-6.0/MiniBrowser; do
      [ -x "$candidate" ] && { minibrowser=$candidate; break; }
    done
    [ -n "$minibrowser" ] || skip "WebKitGTK's MiniBrowser (Debian package libwebkit2gtk-4.1-0)"
    command -v Xvfb >/dev/null || skip "Xvfb (Debian package xvfb)"
    need_module selenium-webdriver
    export NUS_MINIBROWSER=$minibrowser
    ;;
  *) echo "usage: $0 firefox|webkit CONVERTER ICON_TOOL REPLAY WORK_DIR" >&2; exit 2 ;;
esac

rm -rf "$work"
mkdir -p "$work"
NUS_PSF_TO_TABLE=$converter NUS_MAKE_ICON=$icon_tool "$root/scripts/build-web.sh" "$work/build" >"$work/build.log" 2>&1 || {
  cat "$work/build.log"
  exit 1
}

xvfb=
# shellcheck disable=SC2317  # run by the trap below
stop() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
}
trap stop EXIT
if [ "$engine" = webkit ]; then
  # A display number of the server's own choosing, so parallel runs never
  # clash; the browser's window sits on it and nowhere else.
  Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
  unset WAYLAND_DISPLAY
  # No accessibility bus in this session: the toolkit is not to look for one.
  export NO_AT_BRIDGE=1
fi
status=0
node "$here/engines_test.cjs" "$engine" "$work/build" "$replay" "$work" || status=$?
exit "$status"
