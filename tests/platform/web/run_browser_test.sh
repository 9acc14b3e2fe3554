#!/usr/bin/env bash
# The browser test. Without STEP: builds the web site with this build's font
# converter into WORK_DIR/build. With STEP: drives that site in chromium
# through one step of browser_test.cjs. Exits 77 (skipped) when Emscripten,
# chromium, node, python3, playwright-core or axe-core is missing;
# scripts/install-web-deps.sh installs them.
# Usage: run_browser_test.sh CONVERTER ICON_TOOL REPLAY WORK_DIR [STEP]
set -euo pipefail
converter=$1 icon_tool=$2 replay=$3 work=$4 step=${5-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)

skip() {
  echo "skipped: $* is missing (scripts/install-web-deps.sh installs it)"
  exit 77
}
command -v emcmake >/dev/null || skip "Emscripten"
command -v chromium >/dev/null || skip "chromium"
command -v node >/dev/null || skip "node"
command -v python3 >/dev/null || skip "python3"
[ -f "$here/node_modules/playwright-core/package.json" ] || skip "playwright-core"
[ -f "$here/node_modules/axe-core/axe.min.js" ] || skip "axe-core"

mkdir -p "$work"
if [ -z "$step" ]; then
  NUS_PSF_TO_TABLE=$converter NUS_MAKE_ICON=$icon_tool "$root/scripts/build-web.sh" "$work/build" >"$work/build.log" 2>&1 || {
    cat "$work/build.log"
    exit 1
  }
  echo "the web site is built in $work/build"
  exit 0
fi
[ -f "$work/build/nusteligon.html" ] || {
  echo "no web site in $work/build: the test web.browser.site builds it"
  exit 1
}
exec node "$here/browser_test.cjs" "$work/build" "$replay" "$work" "$step"
