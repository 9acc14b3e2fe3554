#!/bin/sh
# The programs built with Debian's clang, warnings as errors: a distribution
# may build with it, and its warnings are not gcc's. Only the programs and
# the build's own tools (the tests' own code meets clang in the fuzz build).
# Skipped (77) when clang is not installed (scripts/install-deps.sh test).
# Usage: clang_check.sh WORK_DIR
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:?usage: $0 WORK_DIR}
command -v clang++ >/dev/null 2>&1 || {
  echo "SKIPPED: the clang build needs the Debian package clang (scripts/install-deps.sh test)"
  exit 77
}
mkdir -p "$work" || exit 1
build="$work/build"
if ! CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DNUS_WERROR=ON -DNUS_WITH_TESTS=OFF -DNUS_WITH_BENCH=OFF >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: the clang build would not configure"
  exit 1
fi
if ! cmake --build "$build" -j 4 >"$work/build.log" 2>&1; then
  grep -E 'error|warning' "$work/build.log" | head -n 40
  echo "FAIL: the clang build failed (all of it in $work/build.log)"
  exit 1
fi
echo "clang $(clang++ -dumpversion): the programs and tools build with no warning"
