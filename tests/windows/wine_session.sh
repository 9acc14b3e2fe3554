# shellcheck shell=bash disable=SC2154 # $windows, $work: the caller's
# Shared by the checks of the Windows build (sourced, not run): wine made
# quiet and kept to the build's own prefix, every wine command bounded in
# time, and every wine process of that prefix ended on the way out, so a
# check never leaves one behind nor meets one left by another.
#   needs: $windows (the Windows build folder), fail()

export WINEPREFIX=$windows/wine
export WINEDEBUG=${NUS_WINEDEBUG:--all}
# No Mono or Gecko to install, no sound drivers to try: the checks have no
# sound card, and wine's ALSA driver would complain on every start.
export WINEDLLOVERRIDES='mscoree,mshtml=;winealsa.drv,winepulse.drv=d'
unset WINELOADER WINESERVER

# The Windows build's own tools: without them windows.build was skipped.
need_windows_build() {
  local tool
  for tool in x86_64-w64-mingw32-g++-win32 x86_64-w64-mingw32-windres icotool zip dpkg-source; do
    command -v "$tool" >/dev/null ||
      { echo "SKIPPED: $tool is missing (scripts/install-deps.sh test installs the Windows build's packages)"; exit 77; }
  done
}

need_wine() {
  local tool
  need_windows_build
  for tool in wine wineserver winepath "$@"; do
    command -v "$tool" >/dev/null ||
      { echo "SKIPPED: $tool is missing (Debian's wine and wine64: scripts/install-deps.sh test)"; exit 77; }
  done
  [ -f "$windows/nusteligon.exe" ] || fail "no $windows/nusteligon.exe: the build (windows.build) did not run"
  [ -f "$WINEPREFIX/system.reg" ] || fail "no wine prefix in $WINEPREFIX: the build (windows.build) did not run"
  # A wine server left running would keep its desktop on another display.
  stop_wine
}

# wine_for SECONDS ARGS...: wine ARGS, killed when it outlasts SECONDS.
wine_for() {
  local seconds=$1
  shift
  timeout -k 5 "$seconds" wine "$@"
}

# The prefix's wine server and every program of it, ended and waited for.
stop_wine() {
  timeout -k 5 20 wineserver -k >/dev/null 2>&1 || true
  timeout -k 5 20 wineserver -w >/dev/null 2>&1 || true
}

# windows_path PATH: the path as the Windows programs see it (Z:\...).
windows_path() { winepath -w "$1" 2>/dev/null; }
