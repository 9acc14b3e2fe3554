#!/bin/sh
# The whole presentation, every one of its 366,025 frames, with no key: the
# replay must end normally, report every frame, and (in a sanitizer build)
# leave no finding on standard error.
set -u
replay=$1
out=$(printf '{wait 366025}' | "$replay" - 2>"${TMPDIR:-/tmp}/nus_course_err.$$")
status=$?
err=$(cat "${TMPDIR:-/tmp}/nus_course_err.$$"); rm -f "${TMPDIR:-/tmp}/nus_course_err.$$"
echo "$out"
[ -n "$err" ] && { echo "standard error was not empty:"; echo "$err"; exit 1; }
[ "$status" -eq 0 ] || { echo "status $status"; exit 1; }
case "$out" in
  frames=366025\ *) exit 0 ;;
  *) echo "expected frames=366025"; exit 1 ;;
esac
