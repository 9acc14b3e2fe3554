#!/usr/bin/env bash
# Re-records the golden replays' expected text views and pixel hashes from the
# current build. Review the diff (git diff tests/golden) before committing it.
# Usage: tools/update-golden.sh [BUILD_DIR] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
shift || true
replay="$build/platform/nusteligon-replay"
[ -x "$replay" ] || { echo "no $replay: build first (cmake --build --preset release)" >&2; exit 1; }
if [ $# -eq 0 ]; then set -- tests/golden/*.script; else set -- "${@/#/tests/golden/}"; set -- "${@/%/.script}"; fi
for script in "$@"; do
  cmake -DREPLAY="$replay" -DSCRIPT="$script" -DWORK="$build/golden-update" -DUPDATE=1 \
        -P tests/golden/check.cmake
done
git --no-pager diff --stat -- tests/golden
