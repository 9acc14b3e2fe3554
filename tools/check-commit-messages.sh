#!/bin/sh
# Holds commit messages to the project's form: a subject line of at most 72
# characters, then, if there is more, a blank line before the body. Short
# subjects keep `git log --oneline`, blame and the merge tools readable.
# Usage:
#   tools/check-commit-messages.sh --message FILE   one message (the hook's use)
#   tools/check-commit-messages.sh [RANGE]          every commit of RANGE
#                                                   (default main..HEAD)
# Exits 1 naming each message that breaks the form, 2 on a usage error.
set -u
limit=72

# Reads one message on standard input, as git passes it to commit-msg:
# comment lines (#) and leading blank lines are not part of it. The subject
# is measured in characters (wc -m under a UTF-8 character set), not bytes.
check_message() {
  name=$1
  message=$(grep -v '^#' | sed '/[^[:space:]]/,$!d')
  if [ -z "$message" ]; then
    echo "$name: the message is empty"
    return 1
  fi
  subject=$(printf '%s\n' "$message" | sed -n 1p)
  second=$(printf '%s\n' "$message" | sed -n 2p)
  length=$(printf '%s' "$subject" | LC_ALL=C.UTF-8 wc -m)
  bad=0
  if [ "$length" -gt "$limit" ]; then
    printf '%s: the subject has %d characters, at most %d:\n  %s\n' \
      "$name" "$length" "$limit" "$subject"
    bad=1
  fi
  case "$second" in
    *[![:space:]]*)
      echo "$name: a blank line goes between the subject and the body"
      bad=1
      ;;
  esac
  return "$bad"
}

if [ "${1-}" = --message ]; then
  [ $# -eq 2 ] || { echo "usage: $0 --message FILE | [RANGE]" >&2; exit 2; }
  check_message "commit message" <"$2" && exit 0
  echo "(the message is kept in $2)"
  exit 1
fi
[ $# -le 1 ] || { echo "usage: $0 --message FILE | [RANGE]" >&2; exit 2; }
range=${1:-main..HEAD}
commits=$(git rev-list "$range") || exit 2
status=0
for commit in $commits; do
  git log -1 --format=%B "$commit" | check_message "$(git log -1 --format=%h "$commit")" ||
    status=1
done
count=$(printf '%s\n' "$commits" | grep -c .)
[ "$status" -eq 0 ] && echo "commit messages: $count in $range, all in form"
exit "$status"
