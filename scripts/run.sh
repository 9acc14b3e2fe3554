#!/usr/bin/env bash
# Installs what building and running the program needs (only what is
# missing), builds the two programs of the release preset and runs the
# program. Only the two programs are built; the tests and benchmarks of the
# same build tree are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
# A new build tree is made without the tests and benchmarks, whose
# libraries only the test packages bring; scripts/test.sh turns them on.
fresh=()
[ -f build/release/CMakeCache.txt ] || fresh=(-DNUS_WITH_TESTS=OFF -DNUS_WITH_BENCH=OFF)
cmake --preset release "${fresh[@]}" >/dev/null
cmake --build --preset release --target nusteligon nusteligon-replay
exec build/release/nusteligon "$@"
