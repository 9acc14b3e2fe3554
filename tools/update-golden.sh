#!/usr/bin/env bash
# Re-records the golden replays' expected text views, counters, pixel hashes
# and pictures from the current build, then lists what changed, new files
# included. Review the diff (git diff tests/golden, and the pictures) before
# committing it.
# Usage: tools/update-golden.sh [--build DIR] [NAME...]
# NAME is a golden test as ctest names it (golden.whole_sale) or its script's
# name (whole_sale); with none, every golden replay. DIR defaults to
# build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
if [ "${1-}" = --build ]; then
  [ $# -ge 2 ] || { echo "usage: $0 [--build DIR] [NAME...]" >&2; exit 2; }
  build=$2
  shift 2
fi
replay="$build/nusteligon-replay"
[ -x "$replay" ] || { echo "no $replay: build first (cmake --build --preset release)" >&2; exit 1; }
picture="$build/tests/nus-golden-picture"
[ -x "$picture" ] || {
  echo "no $picture: build with the tests and libpng (-DNUS_WITH_TESTS=ON)" >&2
  exit 1
}
scripts=()
if [ $# -eq 0 ]; then
  scripts=(tests/golden/*.script)
else
  for name in "$@"; do
    name=${name#golden.}
    script=tests/golden/$name.script
    [ -f "$script" ] || { echo "no golden replay named '$name' ($script)" >&2; exit 2; }
    scripts+=("$script")
  done
fi
for script in "${scripts[@]}"; do
  cmake -DREPLAY="$replay" -DPICTURE="$picture" -DSCRIPT="$script" -DWORK="$build/golden-update" \
        -DUPDATE=1 -P tests/golden/check.cmake
done
# What changed: the recorded files git knows, then the ones it does not yet
# (a new golden's), which git diff alone would leave out.
git --no-pager diff --stat -- tests/golden
git ls-files --others --exclude-standard -- tests/golden | while IFS= read -r new; do
  printf ' %s | new, %s bytes\n' "$new" "$(wc -c <"$new")"
done
