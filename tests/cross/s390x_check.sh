#!/bin/sh
# The core on a big-endian machine: cross-builds the replay tool (and the
# core under it) for s390x with Debian's cross compiler, runs every golden
# replay under qemu-user and compares its text view, counters and raw pixel
# hash with the recorded ones. Skipped (77) only when the cross compiler or
# qemu is not installed (scripts/install-deps.sh test installs both).
# Usage: s390x_check.sh PSF_TO_TABLE WORK_DIR
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
converter=${1:?usage: $0 PSF_TO_TABLE WORK_DIR}
work=${2:?usage: $0 PSF_TO_TABLE WORK_DIR}
sysroot=/usr/s390x-linux-gnu

missing=
command -v s390x-linux-gnu-g++ >/dev/null 2>&1 || missing="$missing g++-s390x-linux-gnu"
qemu=$(command -v qemu-s390x || command -v qemu-s390x-static || true)
[ -n "$qemu" ] || missing="$missing qemu-user"
# shellcheck source-path=SCRIPTDIR source=cross_build.sh
. "$source_dir/tests/cross/cross_build.sh"
skip_unless_installed s390x "$missing"

# The programs the cross build cannot make (the font converter) come from
# this native build; libpng, SDL and curses are left out: the check needs
# only the raw capture.
cross_build s390x s390x-linux-gnu nusteligon-replay -DNUS_WITH_SDL=OFF -DNUS_WITH_TERMINAL=OFF \
  -DNUS_WITH_TESTS=OFF -DNUS_WITH_BENCH=OFF -DNUS_WITH_PNG=OFF -DNUS_PSF_TO_TABLE="$converter"
replay="$build/nusteligon-replay"
file "$replay" 2>/dev/null | grep -q 'MSB.*S/390' || {
  echo "FAIL: $replay is not a big-endian s390x program: $(file "$replay")"
  exit 1
}

failed=0
ran=0
for script in "$source_dir"/tests/golden/*.script; do
  name=$(basename "$script" .script)
  expect="${script%.script}.expect"
  view="${script%.script}.txt"
  run="$work/$name"
  { cat "$script"; printf '\n{text %s.txt}{raw %s.rgb}\n' "$run" "$run"; } >"$run.script"
  status=0
  "$qemu" -L "$sysroot" "$replay" "$run.script" >"$run.out" 2>"$run.err" || status=$?
  if [ "$status" != 0 ]; then
    echo "FAIL: $name: the replay ended with status $status under qemu: $(cat "$run.err")"
    failed=1
    continue
  fi
  got="$(cat "$run.out")
pixels-sha256=$(sha256sum "$run.rgb" | cut -d' ' -f1)"
  if [ "$got" != "$(cat "$expect")" ]; then
    echo "FAIL: $name on s390x: got"
    echo "$got"
    echo "expected"
    cat "$expect"
    failed=1
  elif ! cmp -s "$run.txt" "$view"; then
    echo "FAIL: $name on s390x: the text view differs"
    diff -u "$view" "$run.txt"
    failed=1
  else
    echo "ok: $name (counters, text view and pixel hash as recorded)"
  fi
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || { echo "FAIL: no golden replay found"; exit 1; }
[ "$failed" -eq 0 ] && echo "s390x: $ran golden replays give the recorded pixels under $(basename "$qemu")"
exit "$failed"
