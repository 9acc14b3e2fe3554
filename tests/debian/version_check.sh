#!/bin/sh
# The version is written in debian/changelog alone: the build reads it from
# there (cmake/version.cmake), so CMakeLists.txt and the install rules carry
# no version or date of their own, and what the build made from it (the
# programs' --version, the AppStream release, the man pages) and what the
# README quotes are the changelog's.
# Usage: version_check.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=${1:?usage: $0 SOURCE_DIR BUILD_DIR}
build_dir=${2:?usage: $0 SOURCE_DIR BUILD_DIR}
failed=0
fail() { echo "FAIL: $*"; failed=1; }
changelog=$source_dir/debian/changelog
version=$(sed -n '1s/^nusteligon (\([^)]*\)).*/\1/p' "$changelog")
[ -n "$version" ] || { echo "FAIL: no version on the first line of $changelog"; exit 1; }
# The first entry's date, as the man pages and AppStream write it.
date=$(sed -n '/^ -- /{s/.*  [A-Z][a-z][a-z], \([0-9]*\) \([A-Z][a-z][a-z]\) \([0-9]*\) .*/\1 \2 \3/p;q}' "$changelog")
day=$(LC_ALL=C date -u -d "$date" +%F 2>/dev/null) || fail "the changelog's date '$date' does not read"

grep -nE '^[^#]*project\(nusteligon VERSION [0-9]' "$source_dir/CMakeLists.txt" &&
  fail "CMakeLists.txt writes a version of its own"
grep -nE '^[^#]*[0-9]{4}-[0-9]{2}-[0-9]{2}' "$source_dir/cmake/install.cmake" &&
  fail "cmake/install.cmake writes a date of its own"

for program in nusteligon nusteligon-replay; do
  out=$("$build_dir/$program" --version 2>&1)
  [ "$out" = "$program $version" ] || fail "$program --version says '$out', the changelog $version"
done
metainfo=$(find "$build_dir/dist" -maxdepth 1 -name '*.metainfo.xml' | head -n 1)
if [ -n "$metainfo" ]; then
  grep -qF "<release version=\"$version\" date=\"$day\"/>" "$metainfo" ||
    fail "$metainfo: the release is not $version of $day: $(grep '<release ' "$metainfo")"
  for page in "$build_dir"/dist/man/*.1; do
    grep -qF "\"$day\" \"nusteligon $version\"" "$page" || fail "$page: not $version of $day"
  done
fi
# The README's examples: the program's answer and the package files' names.
grep -noE 'nusteligon[ _][0-9]+(\.[0-9]+)+' "$source_dir/README.md" | while IFS=: read -r line text; do
  [ "${text#nusteligon?}" = "$version" ] || echo "README.md:$line: $text"
done >"${TMPDIR:-/tmp}/nus-version-$$"
if [ -s "${TMPDIR:-/tmp}/nus-version-$$" ]; then
  fail "the README quotes another version than $version:"
  cat "${TMPDIR:-/tmp}/nus-version-$$"
fi
rm -f "${TMPDIR:-/tmp}/nus-version-$$"
[ "$failed" -eq 0 ] && echo "version $version of $day: written in debian/changelog only, everywhere the same"
exit "$failed"
