#!/usr/bin/env bash
# Bounded fuzz run of the key-stream target: builds it with clang (libFuzzer,
# ASan, UBSan) in build/fuzz, starts from the committed seeds and regression
# inputs, runs for the given seconds (default 120) and fails on any finding.
# Inputs it keeps go to build/fuzz/corpus, crashes to build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNUS_WITH_FUZZ=ON -DNUS_WITH_SDL=OFF -DNUS_WITH_TERMINAL=OFF -DNUS_WITH_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target nus_fuzz_keys
mkdir -p "$build/corpus" "$build/findings"
# Regression inputs are committed only once a finding exists, so the folder
# may be missing from a fresh clone.
inputs=("$build/corpus" tests/fuzz/corpus)
[ -d tests/fuzz/regressions ] && inputs+=(tests/fuzz/regressions)
status=0
"$build/tests/nus_fuzz_keys" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -dict=tests/fuzz/keys.dict -print_final_stats=1 -artifact_prefix="$build/findings/" \
  "${inputs[@]}" >"$build/last_run.log" 2>&1 || status=$?
grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::|==[0-9]+==|SUMMARY|invariant broken|program ended|artifact_prefix)' \
  "$build/last_run.log" || true
{ grep -E '^#[0-9]+' "$build/last_run.log" || true; } | tail -1
[ "$status" -eq 0 ] || tail -n 20 "$build/last_run.log"
echo "corpus: $(find "$build/corpus" -type f | wc -l) inputs"
exit "$status"
