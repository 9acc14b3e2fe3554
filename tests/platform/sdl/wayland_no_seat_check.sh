#!/usr/bin/env bash
# A Wayland compositor that offers no seat (Weston's headless back-end): SDL
# 2.26 crashes in its video start there, so the program must pass it over
# and give its report with the reason, whether it found the compositor
# itself or was sent there by SDL_VIDEODRIVER, instead of ending on a
# signal.
#   wayland_no_seat_check.sh NUSTELIGON WORKDIR
set -euo pipefail
program=$1 work=$2
fail() { echo "FAIL: $*"; exit 1; }
command -v weston >/dev/null || { echo "SKIPPED: weston is not installed"; exit 77; }
rm -rf "$work" && mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
cd "$work"
XDG_RUNTIME_DIR=$work/runtime weston --backend=headless-backend.so --socket=nus-seatless \
  --idle-time=0 >weston.log 2>&1 &
compositor=$!
trap 'kill "$compositor" 2>/dev/null || true' EXIT
for _ in $(seq 200); do [ -S runtime/nus-seatless ] && break; sleep 0.05; done
[ -S runtime/nus-seatless ] || fail "weston did not start: $(tail -3 weston.log)"

want='il compositore Wayland WAYLAND_DISPLAY=nus-seatless non offre una tastiera (nessun wl_seat)'
for driver in '' wayland; do
  status=0
  printf '\033' | env -u DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime" \
    WAYLAND_DISPLAY=nus-seatless ${driver:+SDL_VIDEODRIVER=$driver} \
    "$program" --mute >program.out 2>program.log || status=$?
  [ "$status" -lt 128 ] || fail "SDL_VIDEODRIVER='$driver': the program ended on signal $((status - 128))"
  grep -qF "$want" program.log ||
    fail "SDL_VIDEODRIVER='$driver': the report does not say why: $(head -3 program.log)"
done
echo "the seatless compositor was passed over with its reason"
