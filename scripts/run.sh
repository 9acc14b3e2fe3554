#!/usr/bin/env bash
# Installs what building and running the program needs (only what is
# missing), builds the two programs of the release preset and runs the
# program. Tests and benchmarks are left out of this build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset release -DNUS_WITH_TESTS=OFF -DNUS_WITH_BENCH=OFF >/dev/null
cmake --build --preset release --target nusteligon nusteligon-replay
exec build/release/platform/nusteligon "$@"
