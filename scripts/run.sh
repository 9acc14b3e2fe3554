#!/usr/bin/env bash
# Installs what building and running the program needs (only what is
# missing), builds the two programs of the release preset and runs the
# program. Only the two programs are built; the tests and benchmarks of the
# same build tree are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release --target nusteligon nusteligon-replay
exec build/release/nusteligon "$@"
