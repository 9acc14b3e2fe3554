#!/bin/sh
# The tests on i386, whose x87 floating point carries intermediate results
# at 80 bits: cross-builds the core, the replay tool and the test programs
# that need no host library (no SDL, curses or libpng: the machine has none
# of them for i386) with Debian's i686 cross compiler, GoogleTest from
# Debian's sources, and runs them natively. Skipped (77) only when the cross
# compiler or GoogleTest's sources are not installed (scripts/install-deps.sh
# test installs both).
# Usage: i386_check.sh PSF_TO_TABLE WORK_DIR
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
converter=${1:?usage: $0 PSF_TO_TABLE WORK_DIR}
work=${2:?usage: $0 PSF_TO_TABLE WORK_DIR}
gtest_sources=/usr/src/googletest
# The test folders built: the core's, the golden replays (by their pixels'
# hash, without libpng), the replay tool's and the shared host code's; the
# rest need a host library or a display.
areas="calculator;console;fuzz;golden;help;presentation;replay;platform/shared/pc;platform/shared/picture;platform/shared/system;support"

missing=
command -v i686-linux-gnu-g++ >/dev/null 2>&1 || missing="$missing g++-i686-linux-gnu"
[ -f "$gtest_sources/CMakeLists.txt" ] || missing="$missing libgtest-dev"
# shellcheck source-path=SCRIPTDIR source=cross_build.sh
. "$source_dir/tests/cross/cross_build.sh"
skip_unless_installed i386 "$missing"

cross_build i386 i686-linux-gnu all -DNUS_WITH_SDL=OFF -DNUS_WITH_TERMINAL=OFF \
  -DNUS_WITH_PNG=OFF -DNUS_WITH_BENCH=OFF -DNUS_WITH_TESTS=ON \
  -DNUS_GTEST_SOURCE_DIR="$gtest_sources" -DNUS_TEST_AREAS_ONLY="$areas" \
  -DNUS_PSF_TO_TABLE="$converter"
replay="$build/nusteligon-replay"
file "$replay" 2>/dev/null | grep -q 'ELF 32-bit LSB.*Intel 80386' || {
  echo "FAIL: $replay is not an i386 program: $(file "$replay")"
  exit 1
}
# The suite's own runner, on the i386 programs; its summary says what ran.
if ! ctest --test-dir "$build" -j 4 --output-on-failure >"$work/test.log" 2>&1; then
  cat "$work/test.log"
  echo "FAIL: tests failed on i386"
  exit 1
fi
tail -n 3 "$work/test.log" | sed -n '/tests passed/p'
echo "i386: the core's, the replay tool's and the shared host code's tests pass natively"
