#!/bin/sh
# The autopkgtest suite (debian/tests), run here on the build tree's
# programs as if installed: each test the control file lists must exist,
# be executable and pass, with the build tree first on PATH. What
# autopkgtest itself would refuse in the control file fails here too.
# Usage: autopkgtest_check.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -u
source_dir=${1:?usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR}
build_dir=${2:?usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR}
work=${3:?usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR}
control=$source_dir/debian/tests/control
[ -f "$control" ] || { echo "FAIL: no $control"; exit 1; }
failed=0
# Stanzas are separated by blank lines; each names its tests and its own
# dependencies, of which the package's own must be one.
stanzas=$(awk 'BEGIN { RS = "" } { n++ } END { print n + 0 }' "$control")
with_tests=$(grep -c '^Tests:' "$control")
with_package=$(awk 'BEGIN { RS = "" } /(^|\n)Depends:[^\n]*(nusteligon|@)/ { n++ } END { print n + 0 }' "$control")
if [ "$stanzas" -eq 0 ] || [ "$stanzas" -ne "$with_tests" ]; then
  echo "FAIL: $stanzas stanzas, $with_tests with Tests:"
  failed=1
fi
[ "$with_package" -eq "$stanzas" ] || { echo "FAIL: a stanza does not depend on the package"; failed=1; }
unknown=$(grep -vE '^(Tests|Depends|Restrictions|Features|Classes|Architecture|Test-Command|Tests-Directory):|^[[:space:]]|^$' "$control")
[ -z "$unknown" ] || { echo "FAIL: fields autopkgtest does not know: $unknown"; failed=1; }

ran=0
for test in $(sed -n 's/^Tests://p' "$control" | tr ',' ' '); do
  script=$source_dir/debian/tests/$test
  [ -x "$script" ] || { echo "FAIL: $test is listed, but debian/tests/$test is not an executable file"; failed=1; continue; }
  tmp=$work/$test
  rm -rf "$tmp" && mkdir -p "$tmp"
  if (cd "$source_dir" && PATH="$build_dir:$PATH" AUTOPKGTEST_TMP="$tmp" "$script") >"$tmp.log" 2>&1; then
    echo "ok: $test"
  else
    echo "FAIL: $test:"
    cat "$tmp.log"
    failed=1
  fi
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || { echo "FAIL: no test listed"; failed=1; }
[ "$failed" -eq 0 ] && echo "autopkgtest: $ran tests pass on the build tree's programs"
exit "$failed"
