#!/bin/sh
# The real program with its standard input redirected and no desktop session:
# random bytes (NUL included), the same bytes with every ESC taken out (so the
# whole file is read and its end ends the run), an empty file and an empty
# pipe. Standard output is a terminal (script's), so the terminal host runs
# and takes its keys from standard input. Standard input on /dev/null or
# closed is no key file: the terminal host then takes its keys from the
# terminal, where two ESCs are typed (the first ends the presentation). Each
# run must end with status 0 and, in a sanitizer build, print no finding.
set -u
program=$1
keys=$2
work=${TMPDIR:-/tmp}/nus_stdin_runs.$$
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
tr -d '\033' <"$keys" >"$work/no_escape.bin"
failed=0

# typed: what script passes to the terminal, two ESCs a second apart, or
# nothing.
typed() { [ "$1" = yes ] && { sleep 1; printf '\033'; sleep 1; printf '\033'; }; sleep 1; }

# run NAME REDIRECT [TYPED [BEFORE]]: BEFORE comes before the program in its
# command line (": |" for a pipe).
run() {
  name=$1
  redirect=$2
  # script -e returns the status of the command it ran; a run that waits
  # for keys that never come ends by the timeout, status 124.
  typed "${3:-no}" | env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm LC_ALL=C.UTF-8 timeout 120 \
    script -qec "stty rows 60 cols 80; ${4:-} '$program' $redirect" "$work/$name.typescript" >/dev/null 2>&1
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
: >"$work/empty"
run nothing "<'$work/empty'"
run empty_pipe "" no ": |"
run dev_null "</dev/null" yes
run closed_descriptor "0<&-" yes
exit $failed
