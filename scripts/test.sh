#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the release
# build, and the whole suite again under AddressSanitizer and UBSan. The
# browser build's tools (emscripten, chromium, playwright-core) are installed
# too, so the browser test runs rather than skips.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-web-deps.sh
jobs=$(nproc)
for preset in release asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# A bounded fuzz run of the key stream (clang, libFuzzer, ASan, UBSan).
echo "== fuzz"
scripts/fuzz.sh 120
