#!/usr/bin/env bash
# Re-records the golden replays' expected text views and pixel hashes from the
# current build. Review the diff (git diff tests/golden) before committing it.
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
  cmake -DREPLAY="$replay" -DSCRIPT="$script" -DWORK="$build/golden-update" -DUPDATE=1 \
        -P tests/golden/check.cmake
done
git --no-pager diff --stat -- tests/golden
