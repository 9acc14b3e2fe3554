#!/usr/bin/env bash
# The Windows replay tool under wine against the Linux one: every golden
# replay and one long storm of keys, each script with Windows line ends and
# its captures named by Windows paths (a drive letter and backslashes), must
# give the same counters, raw pixels (SHA-256), text view and screenshot
# (its PNG's decoded pixels) as the Linux replay tool of this build, and the
# goldens their recorded ones (the picture too). A capture
# over an existing file replaces it, also when given as a relative path, and
# a script read from standard input runs the same.
#   golden_check.sh NUSTELIGON-REPLAY WINDOWS_DIR WORK_DIR
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
replay=$1 windows=$2 work=$3
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source-path=SCRIPTDIR source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"
# shellcheck disable=SC2119 # no more tools
need_wine
command -v convert >/dev/null || { echo "SKIPPED: ImageMagick's convert is missing (scripts/install-deps.sh test)"; exit 77; }
rm -rf "$work" && mkdir -p "$work/out"
cd "$work"
trap stop_wine EXIT
unset DISPLAY
tool=$(windows_path "$windows/nusteligon-replay.exe")
at=$(windows_path "$work")
if [ -z "$at" ] || [ -z "$tool" ]; then fail "winepath gave no Windows path for $work"; fi

# crlf FILE: the file with Windows line ends.
crlf() { sed 's/$/\r/' "$1"; }

# pixels PNG: the picture's pixels, decoded, 8 bits per channel.
pixels() { convert "png:$1" -depth 8 rgb:- | sha256sum | cut -d' ' -f1; }
same_png_bytes=0

# both NAME SCRIPT: runs SCRIPT (keys only) on both tools, with a text view,
# raw pixels and a screenshot captured at its end; the Windows run's outputs
# in NAME.win.*.
both() {
  local name=$1 script=$2 status=0
  { cat "$script"; printf '\n{text %s.linux.txt}{raw %s.linux.rgb}{shot %s.linux.png}\n' "$name" "$name" "$name"; } >"$name.linux.script"
  "$replay" "$name.linux.script" >"$name.linux.out" || fail "$name: the Linux replay failed"
  { cat "$script"; printf '\n{text %s\\%s.win.txt}{raw %s\\%s.win.rgb}{shot %s\\%s.win.png}\n' "$at" "$name" "$at" "$name" "$at" "$name"; } >"$name.lf"
  crlf "$name.lf" >"$name.win.script"
  # Its standard output is text, with Windows line ends.
  wine_for 300 "$tool" "$at\\$name.win.script" 2>"$name.win.err" | tr -d '\r' >"$name.win.out" ||
    status=$?
  # Now and then on a loaded machine wine ends a start with 1 before the
  # program has run: nothing on either output, where the tool always says
  # why it failed. Such a start is made once more, and said so; a second
  # failure fails.
  if [ "$status" = 1 ] && [ ! -s "$name.win.out" ] && [ ! -s "$name.win.err" ]; then
    echo "$name: wine ended the start with 1 before the replay said anything; once more"
    stop_wine
    status=0
    wine_for 300 "$tool" "$at\\$name.win.script" 2>"$name.win.err" | tr -d '\r' >"$name.win.out" ||
      status=$?
  fi
  [ "$status" = 0 ] || fail "$name: the Windows replay ended with $status: $(cat "$name.win.err")"
  cmp -s "$name.linux.out" "$name.win.out" ||
    fail "$name: counters differ: Linux $(cat "$name.linux.out"), Windows $(od -c "$name.win.out" | head -3)"
  [ "$(sha256sum <"$name.linux.rgb")" = "$(sha256sum <"$name.win.rgb")" ] || fail "$name: the raw pixels differ"
  cmp -s "$name.linux.txt" "$name.win.txt" || { diff "$name.linux.txt" "$name.win.txt" | head; fail "$name: the text views differ"; }
  [ "$(pixels "$name.win.png")" = "$(pixels "$name.linux.png")" ] || fail "$name: the screenshots' pixels differ"
  if cmp -s "$name.linux.png" "$name.win.png"; then same_png_bytes=$((same_png_bytes + 1)); fi
}

ran=0
for script in "$source_dir"/tests/golden/*.script; do
  name=$(basename "$script" .script)
  both "$name" "$script"
  got="$(cat "$name.win.out")
pixels-sha256=$(sha256sum "$name.win.rgb" | cut -d' ' -f1)"
  [ "$got" = "$(cat "${script%.script}.expect")" ] || fail "$name: not the recorded counters and pixels: $got"
  cmp -s "$name.win.txt" "${script%.script}.txt" || fail "$name: not the recorded text view"
  [ "$(pixels "$name.win.png")" = "$(pixels "${script%.script}.png")" ] || fail "$name: not the recorded picture"
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || fail "no golden replay found"

# A storm of keys: digits, the arrows, every letter the work screen takes,
# page turns and restarts, waits between them, the presentation ended by the
# first; ESC only at the end.
awk 'BEGIN {
  srand(26); printf "{wait 3}x"
  split("0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 {UP} {DOWN} {LEFT} {RIGHT} {DOWN} {UP} C {BS} I R {HOME} {END} {PGUP} {PGDN} {DEL} {INS} {ENTER} {TAB} c i r", k, " ")
  n = 0; for (i in k) n++
  for (i = 0; i < 6000; i++) {
    printf "%s", k[int(rand() * n) + 1]
    if (rand() < 0.02) printf "{wait %d}", int(rand() * 40)
    if (i % 60 == 59) printf "\n"
  }
}' >storm.keys
both storm storm.keys
echo "storm: $(cat storm.win.out)"

# A capture over a file that is there already, named relative to the
# current folder with a backslash, and one named with an accent (UTF-8, the
# programs' code page); the script from standard input.
printf 'old\n' >out/replaced.txt
printf '{wait 3}x1250{text out\\replaced.txt}{text out\\città.txt}\r\n' >replace.script
for run in 1 2; do
  status=0
  wine_for 120 "$tool" - <replace.script >replace.out 2>replace.err || status=$?
  [ "$status" = 0 ] || fail "capture over an existing file, run $run: status $status: $(cat replace.err)"
  grep -q '12\.50' out/replaced.txt || fail "run $run did not replace out/replaced.txt: $(head -c 200 out/replaced.txt)"
  cmp -s out/replaced.txt out/città.txt || fail "run $run: no capture named with an accent (out/città.txt)"
done
leftovers=$(find out -name '.nusteligon-replay-*')
[ -z "$leftovers" ] || fail "temporary files left behind: $leftovers"
echo "windows replay: $ran goldens and a storm of 6000 keys as the Linux replay" \
  "(screenshots: the same pixels, $same_png_bytes of $((ran + 1)) the same bytes too); captures replace"
