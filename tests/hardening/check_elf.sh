#!/usr/bin/env bash
# Reads the ELF headers of built programs and checks the hardening a Debian
# package build gives them: a position-independent executable, read-only
# relocations bound at start, the stack protector, and, when the build asks
# for them, fortified libc calls and the control-flow protection note.
# The control-flow note survives the link only when every object carries
# it, the C library's start files included; Debian 12's do not, so there the
# programs' own objects (under OBJECT_DIR, made by COMPILER) are checked.
# Usage: check_elf.sh [--fortify] [--cet COMPILER OBJECT_DIR...] -- PROGRAM...
set -uo pipefail
fortify=0 cet=0 compiler=cc object_dirs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --fortify) fortify=1; shift ;;
    --cet) cet=1; compiler=$2; shift 2
           while [ $# -gt 0 ] && [ "$1" != -- ]; do object_dirs+=("$1"); shift; done ;;
    --) shift; break ;;
    *) break ;;
  esac
done
cet_note='x86 feature: .*IBT.*SHSTK|x86 feature: .*SHSTK.*IBT'
start_file_has_cet=1
if [ "$cet" -eq 1 ]; then
  start_file=$("$compiler" -print-file-name=Scrt1.o)
  if ! readelf -n "$start_file" | grep -Eq "$cet_note"; then
    start_file_has_cet=0
    echo "note: $start_file carries no control-flow note; checking the objects instead"
  fi
fi
command -v readelf >/dev/null || { echo "readelf not found (binutils)"; exit 1; }

failures=0
fail() { echo "FAIL $1: $2"; failures=$((failures + 1)); }
for program in "$@"; do
  name=$(basename "$program")
  before=$failures
  [ -f "$program" ] || { fail "$name" "no such file $program"; continue; }
  header=$(readelf -h "$program")
  dynamic=$(readelf -d "$program")
  segments=$(readelf -lW "$program")
  symbols=$(readelf --dyn-syms -W "$program")
  notes=$(readelf -n "$program")

  grep -Eq 'Type:[[:space:]]+DYN' <<<"$header" || fail "$name" "not a position-independent executable (ELF type is not DYN)"
  grep -Eq 'FLAGS_1.*\bPIE\b' <<<"$dynamic" || fail "$name" "no PIE flag in the dynamic section"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$name" "no GNU_RELRO segment"
  grep -Eq '\(FLAGS\).*\bBIND_NOW\b|FLAGS_1.*\bNOW\b' <<<"$dynamic" || fail "$name" "not bound at start (no BIND_NOW)"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name" "no stack protector (__stack_chk_fail not used)"
  if [ "$fortify" -eq 1 ]; then
    grep -Eq '__[a-z_]+_chk@' <<<"$symbols" || fail "$name" "no fortified libc call (__*_chk)"
  fi
  if [ "$cet" -eq 1 ] && [ "$start_file_has_cet" -eq 1 ]; then
    grep -Eq "$cet_note" <<<"$notes" ||
      fail "$name" "no control-flow protection note (x86 feature IBT, SHSTK)"
  fi
  [ "$failures" -eq "$before" ] && echo "ok $name: $(grep -Eo '__[a-z_]+_chk@' <<<"$symbols" | tr -d @ | sort -u | tr '\n' ' ')"
done
if [ "$cet" -eq 1 ] && [ "$start_file_has_cet" -eq 0 ]; then
  count=0
  while IFS= read -r -d '' object; do
    count=$((count + 1))
    readelf -n "$object" | grep -Eq "$cet_note" ||
      fail "$(basename "$object")" "object without the control-flow protection note"
  done < <(find "${object_dirs[@]}" -name '*.o' -print0)
  [ "$count" -gt 0 ] || fail objects "no object files found in ${object_dirs[*]}"
  echo "objects with the control-flow note: $count checked"
fi
exit $((failures > 0))
