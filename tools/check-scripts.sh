#!/bin/sh
# Runs shellcheck over every shell script of the tree (by its .sh name or its
# shebang), following what each sources from its own folder. Build trees,
# npm's folder and Debian's staging are left out. Exits 1 on any finding,
# 77 when shellcheck is not installed (scripts/install-deps.sh test has it).
# Usage: tools/check-scripts.sh [ROOT]
set -eu
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2
command -v shellcheck >/dev/null || { echo "SKIPPED: shellcheck is not installed"; exit 77; }
list=$(mktemp)
trap 'rm -f "$list"' EXIT
find . \( -name .git -o -name node_modules -o -path './build*' -o -path './obj-*' \
  -o -path './debian/nusteligon' -o -path './debian/.debhelper' \) -prune -o -type f -print |
  LC_ALL=C sort | while IFS= read -r file; do
    case "$file" in
      *.sh) echo "$file" ;;
      *) head -n 1 "$file" 2>/dev/null | grep -qE '^#!.*[/ ](ba|da)?sh( |$)' && echo "$file" ;;
    esac
  done >"$list"
count=$(wc -l <"$list")
status=0
# One call for all, so a file sourced by several is read once per caller.
tr '\n' '\0' <"$list" | xargs -0 shellcheck -x -P SCRIPTDIR || status=1
if [ "$status" -eq 0 ]; then echo "shellcheck: $count scripts, no finding"; fi
exit "$status"
