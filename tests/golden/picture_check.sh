#!/bin/sh
# The golden check itself, on a copy of one golden whose recorded picture is
# another screen's: the check fails, names the expected, actual and
# difference pictures, and writes the two it names in the build; the actual
# one holds the replay's pixels; put back, the same golden passes and the
# pictures of the failure are gone.
# Usage: picture_check.sh REPLAY PICTURE_TOOL WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
replay=${1:?usage: $0 REPLAY PICTURE_TOOL WORK_DIR}
picture=${2:?usage: $0 REPLAY PICTURE_TOOL WORK_DIR}
work=${3:?usage: $0 REPLAY PICTURE_TOOL WORK_DIR}
rm -rf "$work"
mkdir -p "$work/golden" "$work/build" || exit 1
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

name=work_screen_start
for ext in script txt expect; do cp "$here/$name.$ext" "$work/golden/"; done
cp "$here/whole_sale.png" "$work/golden/$name.png"
run() {
  cmake -DREPLAY="$replay" -DPICTURE="$picture" -DSCRIPT="$work/golden/$name.script" \
        -DWORK="$work/build" -P "$here/check.cmake" >"$work/out" 2>&1
}

if run; then
  fail "a golden whose recorded picture is another screen passed"
fi
for shown in "$work/golden/$name.png" "$work/build/$name.actual.png" "$work/build/$name.diff.png"; do
  grep -qF "$shown" "$work/out" || fail "the message does not name $shown"
done
grep -q "pixels differ" "$work/out" || fail "the message does not say the pixels differ"
grep -q "hash is the recorded one" "$work/out" ||
  fail "the message does not say the recorded picture and hash disagree"
[ -s "$work/build/$name.diff.png" ] || fail "no difference picture was written"
# The actual picture, recorded in its turn, is the screen the golden expects.
cp "$work/build/$name.actual.png" "$work/golden/$name.png" 2>/dev/null ||
  fail "no actual picture was written"
if ! run; then
  fail "with the actual picture recorded the golden still fails:"
  sed 's/^/  /' "$work/out"
fi
for left in "$work/build/$name.actual.png" "$work/build/$name.diff.png"; do
  [ -e "$left" ] && fail "a passing golden left $left from the failure before"
done
[ "$failed" -eq 0 ] &&
  echo "golden pictures: a wrong picture fails with the three pictures named; the right one passes"
exit "$failed"
