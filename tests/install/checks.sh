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
    echo "not installed: ${missing_tools[*]} (scripts/install-deps.sh test installs them)"
    exit 77
  fi
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
