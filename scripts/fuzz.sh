#!/usr/bin/env bash
# Fuzz runs of both targets: builds them with clang (libFuzzer, ASan, UBSan)
# in build/fuzz, starts each from its committed seeds and regression inputs
# and the inputs earlier runs kept, and fails on any finding.
#
#   scripts/fuzz.sh [SECONDS]             bounded run, as CI runs it
#   scripts/fuzz.sh --long SECONDS [CORES] long run, for outside CI
#
# Bounded: the given seconds (default 120) are the whole run's budget, two
# thirds for the key stream through the program, one third for the replay
# script parser, which is far cheaper per input, one core each in turn.
# Long: both targets at once for the given seconds, on CORES cores (default
# all of them; two thirds of them for the key stream, at least one each),
# each in libFuzzer's fork mode, whose jobs merge what they find into one
# corpus; at the end each corpus is merged down to the inputs that keep its
# coverage. A finding does not stop a long run: every one is kept.
# Inputs they keep go to build/fuzz/corpus and build/fuzz/script_corpus,
# findings to build/fuzz/findings (the parser's with a "script-" prefix).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [SECONDS] | --long SECONDS [CORES]" >&2
  exit 2
}
whole_number() { [[ $1 =~ ^[1-9][0-9]*$ ]]; }
long=0
if [ "${1:-}" = --long ]; then
  long=1
  if [ $# -lt 2 ] || [ $# -gt 3 ]; then usage; fi
  seconds=$2
  cores=${3:-$(nproc)}
  if ! whole_number "$seconds" || ! whole_number "$cores"; then usage; fi
else
  [ $# -le 1 ] || usage
  seconds=${1:-120}
  whole_number "$seconds" || usage
fi

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNUS_WERROR=ON -DNUS_WITH_FUZZ=ON -DNUS_WITH_SDL=OFF -DNUS_WITH_TERMINAL=OFF -DNUS_WITH_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target nus_fuzz_keys nus_fuzz_script
mkdir -p "$build/corpus" "$build/script_corpus" "$build/findings"

# Regression inputs are committed only once a finding exists, so the folders
# may be missing from a fresh clone.
key_inputs=("$build/corpus" tests/fuzz/corpus)
[ -d tests/fuzz/regressions ] && key_inputs+=(tests/fuzz/regressions)
script_inputs=("$build/script_corpus" tests/fuzz/script_corpus)
[ -d tests/fuzz/script_regressions ] && script_inputs+=(tests/fuzz/script_regressions)

summary_lines='^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::|==[0-9]+==|SUMMARY|invariant broken|script check broken|program ended|artifact_prefix|INFO: Loaded)'

# run NAME SECONDS DICT PREFIX OPTIONS -- INPUTS...: one run, its summary,
# its status. The first input folder is where the run keeps new inputs.
run() {
  local name=$1 secs=$2 dict=$3 prefix=$4 options=()
  shift 4
  while [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  shift
  local log="$build/last_run_$name.log" status=0
  "$build/tests/nus_fuzz_$name" -max_total_time="$secs" -max_len=4096 -timeout=10 \
    -dict="$dict" -print_final_stats=1 -artifact_prefix="$build/findings/$prefix" \
    "${options[@]}" "$@" >"$log" 2>&1 || status=$?
  {
    echo "== $name: ${secs}s ${options[*]}"
    grep -E "$summary_lines" "$log" || true
    { grep -E '^#[0-9]+' "$log" || true; } | tail -1
    [ "$status" -eq 0 ] || tail -n 20 "$log"
  } >"$log.summary"
  return "$status"
}

# findings keys|script: how many inputs each target's runs have kept as findings.
findings() {
  if [ "$1" = script ]; then
    find "$build/findings" -maxdepth 1 -type f -name 'script-*' | wc -l
  else
    find "$build/findings" -maxdepth 1 -type f ! -name 'script-*' | wc -l
  fi
}

status=0
if [ "$long" -eq 0 ]; then
  keys_seconds=$((seconds * 2 / 3))
  script_seconds=$((seconds - keys_seconds))
  run keys "$keys_seconds" tests/fuzz/keys.dict "" -- "${key_inputs[@]}" || status=$?
  cat "$build/last_run_keys.log.summary"
  run script "$script_seconds" tests/fuzz/script.dict script- -- "${script_inputs[@]}" || status=$?
  cat "$build/last_run_script.log.summary"
else
  keys_cores=$((cores * 2 / 3))
  [ "$keys_cores" -ge 1 ] || keys_cores=1
  script_cores=$((cores - keys_cores))
  [ "$script_cores" -ge 1 ] || script_cores=1
  before_keys=$(findings keys)
  before_script=$(findings script)
  fork=(-ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  run keys "$seconds" tests/fuzz/keys.dict "" -fork="$keys_cores" "${fork[@]}" -- \
    "${key_inputs[@]}" &
  keys_pid=$!
  run script "$seconds" tests/fuzz/script.dict script- -fork="$script_cores" "${fork[@]}" -- \
    "${script_inputs[@]}" &
  script_pid=$!
  wait "$keys_pid" || status=$?
  wait "$script_pid" || status=$?
  cat "$build/last_run_keys.log.summary" "$build/last_run_script.log.summary"
  # Each corpus merged down to the inputs that keep its coverage.
  for kind in keys script; do
    corpus=$build/corpus
    [ "$kind" = script ] && corpus=$build/script_corpus
    rm -rf "$corpus.merged"
    mkdir "$corpus.merged"
    "$build/tests/nus_fuzz_$kind" -merge=1 -max_len=4096 -timeout=10 "$corpus.merged" "$corpus" \
      >"$build/last_merge_$kind.log" 2>&1 || status=$?
    rm -rf "$corpus"
    mv "$corpus.merged" "$corpus"
    grep -E '^MERGE-OUTER: [0-9]+ new files' "$build/last_merge_$kind.log" | sed "s/^/== $kind merge: /" || true
  done
  new_keys=$(($(findings keys) - before_keys))
  new_script=$(($(findings script) - before_script))
  echo "findings: $new_keys new for the key stream, $new_script new for the parser (in $build/findings)"
  if [ "$new_keys" -ne 0 ] || [ "$new_script" -ne 0 ]; then status=1; fi
fi
echo "corpus: $(find "$build/corpus" -type f | wc -l) key inputs, $(find "$build/script_corpus" -type f | wc -l) script inputs"
exit "$status"
