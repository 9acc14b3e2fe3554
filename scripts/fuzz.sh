#!/usr/bin/env bash
# Bounded fuzz run of both targets: builds them with clang (libFuzzer, ASan,
# UBSan) in build/fuzz, starts each from its committed seeds and regression
# inputs, and fails on any finding. The given seconds (default 120) are the
# whole run's budget: two thirds for the key stream through the program,
# one third for the replay script parser, which is far cheaper per input.
# Inputs they keep go to build/fuzz/corpus and build/fuzz/script_corpus,
# crashes to build/fuzz/findings (the parser's with a "script-" prefix).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
keys_seconds=$((seconds * 2 / 3))
script_seconds=$((seconds - keys_seconds))
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNUS_WITH_FUZZ=ON -DNUS_WITH_SDL=OFF -DNUS_WITH_TERMINAL=OFF -DNUS_WITH_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target nus_fuzz_keys nus_fuzz_script
mkdir -p "$build/corpus" "$build/script_corpus" "$build/findings"

# run NAME SECONDS DICT PREFIX INPUTS...: one bounded run, its summary, its status.
run() {
  local name=$1 secs=$2 dict=$3 prefix=$4
  shift 4
  local log="$build/last_run_$name.log" status=0
  echo "== $name: ${secs}s"
  "$build/tests/nus_fuzz_$name" -max_total_time="$secs" -max_len=4096 -timeout=10 \
    -dict="$dict" -print_final_stats=1 -artifact_prefix="$build/findings/$prefix" \
    "$@" >"$log" 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::|==[0-9]+==|SUMMARY|invariant broken|script check broken|program ended|artifact_prefix)' \
    "$log" || true
  { grep -E '^#[0-9]+' "$log" || true; } | tail -1
  [ "$status" -eq 0 ] || tail -n 20 "$log"
  return "$status"
}

# Regression inputs are committed only once a finding exists, so the folders
# may be missing from a fresh clone.
key_inputs=("$build/corpus" tests/fuzz/corpus)
[ -d tests/fuzz/regressions ] && key_inputs+=(tests/fuzz/regressions)
script_inputs=("$build/script_corpus" tests/fuzz/script_corpus)
[ -d tests/fuzz/script_regressions ] && script_inputs+=(tests/fuzz/script_regressions)

status=0
run keys "$keys_seconds" tests/fuzz/keys.dict "" "${key_inputs[@]}" || status=$?
run script "$script_seconds" tests/fuzz/script.dict script- "${script_inputs[@]}" || status=$?
echo "corpus: $(find "$build/corpus" -type f | wc -l) key inputs, $(find "$build/script_corpus" -type f | wc -l) script inputs"
exit "$status"
