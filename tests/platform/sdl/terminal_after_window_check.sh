#!/usr/bin/env bash
# Started from a terminal with DISPLAY on an X screen whose colours the
# window cannot draw in (depth 8), the program goes on to the terminal, as
# with no display at all: the sale is typed there, ESC ends it with status
# 0, the terminal's settings are as before, and the window's reason comes
# once, on standard error, after the terminal is given back. A terminal too
# small for the program gives its own reason, then the window's, then the
# report. With --window it is the report and the reason, never the terminal.
#   terminal_after_window_check.sh NUSTELIGON WORKDIR
set -euo pipefail
program=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; [ -f pane.txt ] && { echo "-- the pane:"; cat pane.txt; }; exit 1; }
# shellcheck source-path=SCRIPTDIR source=x_session.sh
source "$here/x_session.sh"
need_tools Xvfb tmux
rm -rf "$work" && mkdir -p "$work"
cd "$work"
# Each pane has a tmux server of its own: a server asked to end goes on
# for a moment, and a new session on its socket would reach the dying one
# ("server exited unexpectedly").
server=0
tm() { tmux -S "$work/sock.$server" "$@"; }
trap 'tm kill-server 2>/dev/null || true; stop_session' EXIT
start_xvfb 1024x768 8

# pane ARGS...: the program in a fresh pane of 80 x $rows (60 unless set),
# in the pane's shell as a user starts it; its status in ./status, the
# terminal's settings before and after in ./before and ./after.
rows=60
pane() {
  tm kill-server 2>/dev/null || true
  server=$((server + 1))
  rm -f status before after
  local command
  command="stty -g >before; $(printf %q "$program") $*; echo \$? >status.new; stty -g >after;"
  command+=" mv status.new status; sleep 600"
  tm -f /dev/null new-session -d -x 80 -y "$rows" -s t \
    "cd $(printf %q "$work") && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color sh -c '$command'"
  tm set -g status off
}
# The pane's text, wrapped lines joined.
shows() { tm capture-pane -p -J -t t >pane.txt && grep -qF -- "$1" pane.txt; }
row_shows() { tm capture-pane -p -t t | sed -n "$1p" | grep -qF -- "$2"; }
ended() { [ -s status ]; }

reason="nusteligon: la finestra non può mostrare l'immagine: lo schermo X ha 8 bit di colore"

pane --mute
until_true 20 shows NUSTELIGON || fail "no presentation in the terminal"
tm send-keys -t t x
until_true 20 row_shows 15 Importo || fail "no work screen in the terminal"
tm send-keys -t t 1 2 5 0
until_true 10 row_shows 15 12.50 || fail "the typed price does not show"
shows "$reason" && fail "the window's reason is on the terminal while the program has it"
tm send-keys -t t Escape
until_true 10 ended || fail "ESC did not end the program"
[ "$(cat status)" = 0 ] || fail "ESC ended with status $(cat status)"
cmp -s before after || fail "the terminal's settings differ after the end"
shows "$reason" || fail "the window's reason is not said after the end"
said=$(grep -cF -- "$reason" pane.txt || true)
[ "$said" = 1 ] || fail "the window's reason is said $said times"
grep -F -- "$reason" pane.txt | grep -q '; al suo posto si è usato il terminale$' ||
  fail "the reason does not say the terminal took the window's place"
echo "depth 8 from a terminal: $(grep -F -- "$reason" pane.txt)"

# Keys that come while the report is still being put up count as typed
# ahead and are dropped: pressed again until the program has ended.
press_and_see_the_end() { tm send-keys -t t x; until_true 1 ended; }
# report WHAT: the report on the pane, after the reasons; one key ends it
# with status 1 and the terminal's settings back.
report() {
  until_true 20 shows 'Illegal function call' || fail "$1: no report"
  local line
  line=$(grep -nF -- "$reason" pane.txt | cut -d: -f1) || fail "$1: the window's reason is not said"
  [ "$line" -lt "$(grep -nF 'Illegal function call' pane.txt | cut -d: -f1)" ] ||
    fail "$1: the window's reason comes after the report"
  until_true 10 press_and_see_the_end || fail "$1: the report's key did not end the program"
  [ "$(cat status)" = 1 ] || fail "$1: the report ended with status $(cat status)"
  cmp -s before after || fail "$1: the terminal's settings differ after the end"
  said=$(grep -cF -- "$reason" pane.txt || true)
  [ "$said" = 1 ] || fail "$1: the window's reason is said $said times"
}

rows=40 pane --mute
report "80 x 40"
grep -q '^nusteligon: il terminale ha 80 colonne per 40 righe' pane.txt ||
  fail "80 x 40: the terminal's reason is not said"
echo "depth 8 from a terminal of 80 x 40: both reasons, the report, status 1"

pane --mute --window
report "--window"
grep -qF '; al suo posto' pane.txt && fail "--window: the terminal is said to have been used"
echo "depth 8 with --window: the report, status 1"
