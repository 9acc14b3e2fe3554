#!/bin/sh
# The commit message check: which messages it lets through, counted in
# characters; and, as git's commit-msg hook in a scratch repository, that it
# refuses a commit with a long subject and lets a good one through, and that
# the range form names the commit at fault.
# Usage: commit_messages_check.sh WORK_DIR
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
check="$here/tools/check-commit-messages.sh"
work=${1:?usage: $0 WORK_DIR}
rm -rf "$work"
mkdir -p "$work" || exit 1
failed=0
x60=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx

# expected result | message, with \n for a line break
while IFS='|' read -r want message; do
  [ -z "$want" ] && continue
  printf '%b\n' "$message" >"$work/message"
  if sh "$check" --message "$work/message" >"$work/out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$message': expected $want, got $got"
    sed 's/^/  /' "$work/out"
    failed=1
  fi
done <<CASES
pass|Short subject
pass|Short subject\n\nA body that says why, as long as it likes to be: ${x60}${x60}
pass|${x60}xxxxxxxxxxxx
fail|${x60}xxxxxxxxxxxxx
pass|Perché così ${x60}
fail|Perché così ${x60}x
fail|Subject\nand the body right under it
pass|\n\n# a comment git adds\nSubject after blank lines\n\n# ${x60}${x60}
fail|# only comments
fail|
CASES

if command -v git >/dev/null; then
  repo="$work/repo"
  if ! { git init -q "$repo" &&
    git -C "$repo" config user.name check && git -C "$repo" config user.email check@localhost &&
    mkdir -p "$repo/tools/hooks" &&
    cp "$check" "$repo/tools/" && cp "$here/tools/hooks/commit-msg" "$repo/tools/hooks/" &&
    git -C "$repo" config core.hooksPath tools/hooks; }; then
    echo "FAIL: no scratch repository"
    exit 1
  fi
  if git -C "$repo" commit -q --allow-empty -m "${x60}${x60}" >"$work/out" 2>&1; then
    echo "FAIL: the hook let a 120-character subject through"
    failed=1
  elif ! grep -q "120 characters" "$work/out"; then
    echo "FAIL: the hook's refusal does not say why:"
    sed 's/^/  /' "$work/out"
    failed=1
  fi
  if ! git -C "$repo" commit -q --allow-empty -m "Good subject" -m "A body." >"$work/out" 2>&1; then
    echo "FAIL: the hook refused a good message:"
    sed 's/^/  /' "$work/out"
    failed=1
  fi
  git -C "$repo" commit -q --allow-empty --no-verify -m "${x60}${x60}" &&
    bad=$(git -C "$repo" log -1 --format=%h) &&
    git -C "$repo" commit -q --allow-empty -m "Another good one"
  if (cd "$repo" && sh "$check" HEAD~2..HEAD) >"$work/out" 2>&1 || ! grep -q "^$bad:" "$work/out"; then
    echo "FAIL: the range check does not name commit $bad:"
    sed 's/^/  /' "$work/out"
    failed=1
  fi
  if ! (cd "$repo" && sh "$check" HEAD~1..HEAD) >"$work/out" 2>&1; then
    echo "FAIL: the range check refused a range of good commits:"
    sed 's/^/  /' "$work/out"
    failed=1
  fi
fi
exit "$failed"
