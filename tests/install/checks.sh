# shellcheck shell=bash
# What the install and package checks share: a scratch folder removed at the
# end, the tools a check needs (skipped, status 77, when one is missing) and
# failures counted so that every check runs before the verdict.
# Sourced by check_install.sh and check_package.sh.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

need_tools() {
  local missing_tools=() tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing_tools+=("$tool")
  done
  if [ ${#missing_tools[@]} -gt 0 ]; then
    echo "SKIPPED: not installed: ${missing_tools[*]} (scripts/install-deps.sh test installs them)"
    exit 77
  fi
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The given replay tool runs a sale (price 12.50, cash 20.00 in B1) and must
# end with status 0 and a work screen in its text view. $2 names it.
check_sale() {
  local tool=$1 what=$2 out status
  out=$(printf '{wait 3}x1250{DOWN}2000{text %s}' "$scratch/sale.txt" | "$tool" - 2>&1)
  status=$?
  echo "== $what nusteligon-replay: status $status: $out"
  [ "$status" -eq 0 ] || fail "$what replay tool ended with status $status"
  grep -q 'Resto' "$scratch/sale.txt" 2>/dev/null || fail "$what replay tool wrote no work screen"
}

# The checks' verdict, after all of them ran.
verdict() {
  [ "$failures" -eq 0 ] && echo "$1 checks passed"
  exit $((failures > 0))
}
