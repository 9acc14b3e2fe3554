#!/usr/bin/env bash
# The page with a real screen reader (orca_test.py): builds the web site with
# this build's font converter, then runs Orca, speech-dispatcher and the
# browser in a private D-Bus session on an X server of their own. Exits 77
# (skipped) when a package it needs is missing (scripts/install-deps.sh test
# and scripts/install-web-deps.sh install them), or when a screen reader of
# this user already runs outside these tests: Orca runs once per user, and
# the test never stops someone's own. Runs of the test from other build
# trees wait for each other on a lock.
# Usage: run_orca_test.sh ENGINE CONVERTER ICON_TOOL WORK_DIR
set -euo pipefail
engine=$1 converter=$2 icon_tool=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)

skip() {
  echo "skipped: $*"
  exit 77
}
browser=firefox-esr
[ "$engine" = chromium ] && browser=chromium
for tool in emcmake orca speech-dispatcher dbus-run-session Xvfb openbox xdotool "$browser"; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
[ -x /usr/lib/speech-dispatcher-modules/sd_generic ] || skip "speech-dispatcher's generic module is missing"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is missing"

mkdir -p "$work"
NUS_PSF_TO_TABLE=$converter NUS_MAKE_ICON=$icon_tool "$root/scripts/build-web.sh" "$work/build" >"$work/build.log" 2>&1 || {
  cat "$work/build.log"
  exit 1
}
# Orca runs once per user: this test in other build trees of the same user
# waits its turn on a lock of the user's, and a screen reader the user runs
# for real is left alone (the test is skipped).
exec 9>"${TMPDIR:-/tmp}/nusteligon-orca-test-$(id -u).lock"
if ! flock -w 600 9; then
  echo "the screen reader test of another build tree still runs after ten minutes" >&2
  exit 1
fi
# A build tree whose test takes no lock yet: its Orca (known by the debug
# file this test gives it) is waited for too.
for _ in $(seq 600); do
  pgrep -u "$(id -u)" -f -- '--debug-file=.*/web-orca-[a-z]*/run/orca-debug.txt' >/dev/null || break
  sleep 1
done
if pgrep -u "$(id -u)" -x orca >/dev/null; then
  skip "an Orca of this user is running already"
fi
# Debian's own python3, which has Orca's libraries, whatever python3 the
# PATH finds first.
exec dbus-run-session -- /usr/bin/python3 "$here/orca_test.py" "$engine" "$work/build/site" "$work/run"
