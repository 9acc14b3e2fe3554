#!/usr/bin/env bash
# The Windows build from this tree (scripts/build-windows.sh into a folder of
# the build tree, SDL2's build there reused once made), then a wine prefix
# of its own for the other checks. Skipped (77) only when Debian's MinGW-w64,
# the icon tools, zip or wine are missing (scripts/install-deps.sh test).
#   build_check.sh PSF_TO_TABLE MAKE_ICON WINDOWS_DIR
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
converter=$1 icon_tool=$2 windows=$3
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source-path=SCRIPTDIR source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"
need_windows_build
command -v wine >/dev/null || { echo "SKIPPED: wine is missing (scripts/install-deps.sh test)"; exit 77; }
trap stop_wine EXIT
mkdir -p "$windows"

start=$SECONDS
NUS_PSF_TO_TABLE=$converter NUS_MAKE_ICON=$icon_tool NUS_JOBS=${NUS_JOBS:-4} \
  "$source_dir/scripts/build-windows.sh" "$windows" >"$windows/build-check.log" 2>&1 ||
  { tail -40 "$windows/build-check.log"; fail "scripts/build-windows.sh failed"; }
grep '^build-windows:' "$windows/build-check.log" || true
for f in nusteligon.exe nusteligon-replay.exe nusteligon-1.0-windows-x86_64.zip; do
  [ -s "$windows/$f" ] || fail "the build left no $windows/$f"
done
echo "built in $((SECONDS - start)) s: $(stat -c '%n %s bytes' "$windows"/*.exe "$windows"/*.zip | tr '\n' ' ')"

# The prefix, made once (a minute on a loaded machine).
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  start=$SECONDS
  DISPLAY='' timeout -k 10 600 wine wineboot -i >"$windows/wineboot.log" 2>&1 || true
  stop_wine
  [ -f "$WINEPREFIX/system.reg" ] || { tail -20 "$windows/wineboot.log"; fail "wineboot made no prefix"; }
  echo "wine prefix made in $((SECONDS - start)) s"
fi
