#!/usr/bin/env bash
# Builds the Debian package of a build tree with CPack, checks its control
# data (dependencies found by dpkg-shlibdeps), runs lintian on it with no
# error allowed, unpacks it into a scratch root and runs the replay tool
# from there on a short sale.
# Usage: check_package.sh BUILD_DIR
set -uo pipefail
build=$1
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

need_tools cpack dpkg-deb dpkg-shlibdeps file lintian

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb=$(find "$scratch/out" -maxdepth 1 -name '*.deb' | head -1)
[ -n "$deb" ] || { cat "$scratch/cpack.log"; echo "FAIL: cpack made no .deb"; exit 1; }
echo "== $(basename "$deb")"
dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libc6 libpng16-16 libsdl2 libncurses libdecor-0-plugin-1-cairo; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
dpkg-deb --contents "$deb"

echo "== lintian"
lintian --no-cfg --info "$deb" >"$scratch/lintian.log" 2>&1
cat "$scratch/lintian.log"
grep -q '^E:' "$scratch/lintian.log" && fail "lintian reports errors"

root="$scratch/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
check_sale "$root/usr/bin/nusteligon-replay" unpacked
# The man pages name the copyright file where the package puts it.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  zcat "$page" | grep -qx '\.I /usr/share/doc/nusteligon/copyright' ||
    fail "$(basename "$page") does not name /usr/share/doc/nusteligon/copyright"
done

verdict package
