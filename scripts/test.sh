#!/usr/bin/env bash
# Installs what is missing (the test tools too), then builds and runs every
# test: the release build, and the whole suite again under AddressSanitizer
# and UBSan, then a bounded fuzz run. The browser build's tools (emscripten,
# chromium, firefox-esr, webkit2gtk-driver and the npm packages that drive
# them) are installed too, so the browser tests run rather than skip; so are
# MinGW-w64 and wine, so the release suite cross-builds the Windows programs
# (build/release/windows, SDL2's build kept there) and runs them under wine.
# The last line says whether everything passed, or which step failed.
set -euo pipefail
cd "$(dirname "$0")/.."
step="installing the packages"
# PASSED only once the last step has finished: a run cut short by a signal
# ends with the status of whatever ran last, which may well be 0.
finished=no
verdict() {
  local status=$?
  if [ "$finished" = yes ] && [ "$status" -eq 0 ]; then echo "test.sh: PASSED (release, asan, fuzz)"
  else echo "test.sh: FAILED while $step (status $status)"; fi
}
trap verdict EXIT
for signal in HUP INT TERM; do
  # shellcheck disable=SC2064
  trap "step=\"\$step, stopped by SIG$signal\"; exit 1" "$signal"
done

scripts/install-deps.sh test
scripts/install-web-deps.sh
jobs=$(nproc)
for preset in release asan; do
  echo "== $preset"
  step="configuring the $preset preset"
  cmake --preset "$preset" -DNUS_WITH_TESTS=ON -DNUS_WITH_BENCH="$([ "$preset" = asan ] && echo OFF || echo ON)" >/dev/null
  step="building the $preset preset"
  cmake --build --preset "$preset" -j "$jobs"
  step="running the $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
# A bounded fuzz run of the key stream and of the replay script parser
# (clang, libFuzzer, ASan, UBSan).
echo "== fuzz"
step="running the fuzz run"
scripts/fuzz.sh 120
finished=yes
