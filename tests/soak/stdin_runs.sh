#!/bin/sh
# The real program with its standard input redirected and no desktop session:
# random bytes (NUL included), the same bytes with every ESC taken out (so the
# whole file is read and its end ends the run), nothing at all, and a closed
# descriptor. Standard output is a terminal (script's), so the terminal host
# runs and takes its keys from standard input. Each run must end with status
# 0 and, in a sanitizer build, print no finding.
set -u
program=$1
keys=$2
work=${TMPDIR:-/tmp}/nus_stdin_runs.$$
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
tr -d '\033' <"$keys" >"$work/no_escape.bin"
failed=0

run() {
  name=$1
  redirect=$2
  # script -e returns the status of the command it ran.
  env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm \
    script -qec "stty rows 60 cols 80; '$program' $redirect" "$work/$name.typescript" </dev/null >/dev/null 2>&1
  status=$?
  if grep -aqE 'runtime error|Sanitizer|Illegal function call' "$work/$name.typescript"; then
    echo "$name: finding or fatal report:"
    grep -aE 'runtime error|Sanitizer|SUMMARY|Illegal function call|#[0-9]+ ' "$work/$name.typescript" | head -40
    failed=1
  fi
  if [ "$status" -ne 0 ]; then
    echo "$name: status $status"
    failed=1
  else
    echo "$name: status 0"
  fi
}

run random_bytes "<'$keys'"
run random_bytes_no_escape "<'$work/no_escape.bin'"
run nothing "</dev/null"
run closed_descriptor "0<&-"
exit $failed
