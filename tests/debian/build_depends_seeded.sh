#!/bin/sh
# The Build-Depends check must notice a missing build dependency: with
# libpng-dev taken out of a copy of debian/control it fails, naming it.
# Usage: build_depends_seeded.sh SOURCE_DIR WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=${1:?usage: $0 SOURCE_DIR WORK_DIR}
work=${2:?usage: $0 SOURCE_DIR WORK_DIR}
mkdir -p "$work" || exit 1
grep -q '^ libpng-dev,$' "$source_dir/debian/control" || {
  echo "FAIL: debian/control has no line ' libpng-dev,' to take out"
  exit 1
}
grep -v '^ libpng-dev,$' "$source_dir/debian/control" >"$work/control"
status=0
sh "$here/build_depends_check.sh" "$source_dir" "$work/check" "$work/control" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 77 ] && { cat "$work/out"; exit 77; }
if [ "$status" -ne 1 ] || ! grep -q '^FAIL: PNG was found in .*libpng-dev' "$work/out"; then
  cat "$work/out"
  echo "FAIL: without libpng-dev in Build-Depends the check ended with $status, not naming it"
  exit 1
fi
grep '^FAIL' "$work/out" | sed 's/^FAIL/caught/'
