#!/usr/bin/env bash
# The sound libraries' complaints on a machine with no sound card are not the
# program's to show, even when the program ends while the search for a
# device is still under way: keys from a pipe end it right after its first
# frame. ALSA_CARD names a card no machine has, so ALSA always complains.
# Each run must leave standard error empty and end with status 0.
#   sound_quiet_check.sh NUSTELIGON WORKDIR
set -euo pipefail
program=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb
rm -rf "$work" && mkdir -p "$work"
cd "$work"
trap stop_session EXIT
start_xvfb 1024x768

for run in 1 2 3 4 5 6 7 8 9 10; do
  status=0
  printf x | SDL_AUDIODRIVER=alsa ALSA_CARD=97 timeout 20 "$program" --window >"out.$run" 2>"err.$run" ||
    status=$?
  [ "$status" = 0 ] || fail "run $run ended with status $status: $(head -c 300 "err.$run")"
  [ ! -s "err.$run" ] || fail "run $run wrote on standard error: $(head -c 300 "err.$run")"
done
echo "10 runs with keys from a pipe and no sound card: standard error empty, status 0"
