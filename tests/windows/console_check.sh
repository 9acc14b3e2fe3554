#!/usr/bin/env bash
# nusteligon.exe started from wine's cmd in a terminal (tmux): a program of
# the GUI subsystem, it takes that console for --help, which must show its
# Italian right ("é", not "Ã©"), for --version, and for the Italian message
# that this build has no terminal host (--terminal, status 1); with its
# output sent to a pipe the same texts go there, and a bad option gives 2.
# Its help says what is true of it: no terminal to fall back on, and no
# signal numbers.
#   console_check.sh WINDOWS_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
windows=$1 work=$2
fail() { echo "FAIL: $*"; [ -f pane.txt ] && { echo "-- the console:"; cat pane.txt; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=wine_session.sh
source "$here/wine_session.sh"
need_wine tmux
rm -rf "$work" && mkdir -p "$work"
cd "$work"
socket=$work/tmux.socket
finish() { tmux -S "$socket" kill-server 2>/dev/null || true; stop_wine; }
trap finish EXIT
unset DISPLAY
program=$(windows_path "$windows/nusteligon.exe")

# The commands, one after the other in one cmd, then a line to wait for.
{
  echo '#!/bin/sh'
  printf 'export WINEPREFIX=%q WINEDEBUG=-all WINEDLLOVERRIDES=%q\n' "$WINEPREFIX" "$WINEDLLOVERRIDES"
  printf 'timeout -k 5 120 wine cmd /c %q --help\n' "$program"
  printf 'timeout -k 5 60 wine cmd /c %q --version\n' "$program"
  printf 'timeout -k 5 60 wine cmd /c %q --terminal\n' "$program"
  echo 'echo ALL-DONE; sleep 120'
} >console.sh
tmux -S "$socket" new-session -d -x 120 -y 80 "sh $work/console.sh"
pane_has() { tmux -S "$socket" capture-pane -p -S -200 >pane.txt && grep -q "$1" pane.txt; }
until_done() {
  local deadline=$((SECONDS + 120))
  until pane_has 'ALL-DONE' && pane_has 'terminale$'; do
    ((SECONDS < deadline)) || fail "the console did not show the three outputs in time"
    sleep 0.2
  done
}
until_done
grep -q "^Uso: nusteligon" pane.txt || fail "--help did not reach the console"
grep -q "apre, spiega perché ed esce (questa versione non ha il terminale)" pane.txt ||
  fail "--help: the 'é' does not read right"
grep -q '^nusteligon 1\.0$' pane.txt || fail "--version did not reach the console"
grep -q '^nusteligon: questa versione del programma è stata compilata senza il supporto per il terminale$' pane.txt ||
  fail "--terminal: no Italian message that this build has no terminal"

# Sent to a pipe.
status=0
wine_for 60 "$program" --help 2>&1 | tr -d '\r' >help.txt || status=$?
[ "$status" = 0 ] || fail "--help to a pipe: status $status"
grep -q "apre, spiega perché ed esce (questa versione non ha il terminale)" help.txt ||
  fail "--help to a pipe: $(head -3 help.txt)"
grep -q '^  --terminal  *questa versione per Windows non ha il terminale: esce con 1$' help.txt ||
  fail "--help: the --terminal line does not say this version has no terminal"
! grep -E 'usa il terminale|segnale n|solo il terminale' help.txt ||
  fail "--help speaks of a terminal or of signals this program does not have"
status=0
wine_for 60 "$program" --terminal >terminal.out 2>terminal.err || status=$?
[ "$status" = 1 ] || fail "--terminal: status $status, want 1"
grep -q 'compilata senza il supporto per il terminale' terminal.err || fail "--terminal: $(cat terminal.err)"
status=0
wine_for 60 "$program" --scale 9 >/dev/null 2>usage.err || status=$?
[ "$status" = 2 ] || fail "--scale 9: status $status, want 2"
echo "the console shows --help, --version and --terminal in Italian, 'é' and 'è' right"
