#!/bin/sh
# Build-Depends against what the Debian build's own configure finds. A copy
# of the sources is configured as debian/rules configures it (with the
# tests on), and every library, tool and file that configure found
# (dependencies.txt, written by cmake/dependencies.cmake) must come from a
# package debian/control's Build-Depends names: unqualified for what the
# programs are built with, ":native" for what the build's own tools link
# (unless the package is the same for every architecture). No CMake file
# may look for a library but through cmake/dependencies.cmake. Skipped (77)
# without debhelper or dpkg (scripts/install-deps.sh test).
# Usage: build_depends_check.sh SOURCE_DIR WORK_DIR [CONTROL]
# (CONTROL: another control file to judge, for the check's own test)
set -u
source_dir=${1:?usage: $0 SOURCE_DIR WORK_DIR [CONTROL]}
work=${2:?usage: $0 SOURCE_DIR WORK_DIR [CONTROL]}
control=${3:-$source_dir/debian/control}
for tool in dh_auto_configure dpkg-query dpkg-architecture; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "SKIPPED: the Build-Depends check needs $tool (Debian packages debhelper, dpkg-dev)"
    exit 77
  }
done
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Every find_package and pkg_check_modules goes through the helpers, so
# that what it finds is written down. Toolchain files look for programs only.
calls=$(cd "$source_dir" && find . \( -name build -o -name 'obj-*' -o -name node_modules -o -name .git \
      -o -path ./debian/nusteligon \) -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print |
  LC_ALL=C sort | xargs grep -nE '^[^#]*\b(find_package|pkg_check_modules)[[:space:]]*\(' |
  grep -v '^\./cmake/dependencies\.cmake:')
[ -z "$calls" ] || fail "libraries looked for past cmake/dependencies.cmake (use nus_find_package):
$calls"

rm -rf "$work" && mkdir -p "$work/src" || exit 1
(cd "$source_dir" && tar -cf - --exclude=./build --exclude='./obj-*' --exclude=./.git \
   --exclude=node_modules --exclude=./debian/nusteligon --exclude=./debian/.debhelper .) |
  (cd "$work/src" && tar -xf -) || exit 1
# In the Debian build's own test run the outer make and debhelper have set
# variables of their own; the copy is configured as a fresh build would be.
if ! (cd "$work/src" && env -u DEB_BUILD_PROFILES -u DH_INTERNAL_OPTIONS -u DH_OPTIONS \
        -u MAKEFLAGS -u MFLAGS -u MAKELEVEL DEB_BUILD_OPTIONS= \
        debian/rules override_dh_auto_configure) >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: the Debian build's configure failed here"
  exit 1
fi
found=$(find "$work/src" -maxdepth 2 -path '*/obj-*/dependencies.txt' | head -n 1)
[ -n "$found" ] || { echo "FAIL: the configure wrote no dependencies.txt"; exit 1; }

# Build-Depends, one alternative a line: "NAME QUALIFIER" (QUALIFIER "-"
# when none); versions, architecture lists and build profiles are dropped.
awk 'tolower($0) ~ /^build-depends:/ { on = 1; sub(/^[^:]*:/, ""); print; next }
     on && /^[ \t]/ { print; next } { on = 0 }' "$control" |
  tr '\n' ' ' | sed -e 's/[,|]/\n/g' -e 's/([^)]*)//g; s/\[[^]]*\]//g; s/<[^>]*>//g' |
  awk 'NF { split($1, p, ":"); print p[1], (p[2] == "" ? "-" : p[2]) }' >"$work/build-depends.txt"

# The package a file comes from: by its own path, its target's, or its
# other spelling on a merged /usr.
owner() {
  for path in "$1" "$(readlink -f "$1")" "${1#/usr}" "/usr$1"; do
    out=$(dpkg-query -S "$path" 2>/dev/null | head -n 1) || continue
    [ -n "$out" ] && { echo "${out%%: *}" | tr ',' '\n' | sed 's/^ *//; s/:.*//'; return 0; }
  done
  return 1
}

checked=0
tab=$(printf '\t')
while IFS="$tab" read -r scope name file; do
  [ -n "$name" ] || continue
  if [ -z "$file" ] || [ ! -e "$file" ]; then
    fail "$name: the configure recorded no file it was found by ('$file')"
    continue
  fi
  packages=$(owner "$file") || { fail "$name: $file comes from no Debian package"; continue; }
  ok=no
  for package in $packages; do
    if [ "$scope" = build ]; then
      kind=$(dpkg-query -W -f '${Architecture} ${Multi-Arch}' "$package" 2>/dev/null)
      case "$kind" in
        all*|*foreign) grep -qE "^$package " "$work/build-depends.txt" && ok=yes ;;
        *) grep -qE "^$package native$" "$work/build-depends.txt" && ok=yes ;;
      esac
    else
      grep -qE "^$package (-|any)$" "$work/build-depends.txt" && ok=yes
    fi
  done
  if [ "$ok" = yes ]; then
    echo "ok: $name ($scope) from $(echo "$packages" | tr '\n' ' ')($file)"
  elif [ "$scope" = build ]; then
    fail "$name, linked by the build's own tools, was found in $file, of the package" \
         "$(echo "$packages" | tr '\n' ' ')which Build-Depends does not name as :native"
  else
    fail "$name was found in $file, of the package $(echo "$packages" | tr '\n' ' ')which" \
         "Build-Depends ($control) does not name"
  fi
  checked=$((checked + 1))
done <"$found"
[ "$checked" -gt 0 ] || fail "the configure recorded nothing it found"
[ "$failed" -eq 0 ] && echo "Build-Depends names all $checked things the Debian build's configure found"
exit "$failed"
