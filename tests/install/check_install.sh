#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what lands there: the
# two programs, the desktop entry, the icons in the hicolor theme, the
# AppStream metainfo and the man pages, each through its own validator with
# no warning allowed; then runs the installed replay tool on a short sale.
# Usage: check_install.sh BUILD_DIR
set -uo pipefail
build=$1
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
# A prefix with a blank in it: nothing may assume /usr or /usr/local.
prefix="$scratch/some prefix"

need_tools desktop-file-validate appstreamcli groff file

# The install and the uninstall below write the build tree's record of the
# last install; a real install's record is kept aside and put back.
for record in install_manifest.txt install_folders_made.txt; do
  [ -f "$build/$record" ] && cp -p "$build/$record" "$scratch/kept-$record"
done
# shellcheck disable=SC2317  # run by the trap below
put_records_back() {
  local record
  for record in install_manifest.txt install_folders_made.txt; do
    rm -f "$build/$record"
    [ -f "$scratch/kept-$record" ] && cp -p "$scratch/kept-$record" "$build/$record"
  done
  rm -rf "$scratch"
}
trap put_records_back EXIT
# A folder that was there before the install, which the uninstall must keep.
mkdir -p "$prefix/share/applications"

if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
echo "== installed under $prefix"
(cd "$prefix" && find . -type f -o -type l | sort)

expected=(
  bin/nusteligon bin/nusteligon-replay
  share/applications/example.nusteligon.nusteligon.desktop
  share/metainfo/example.nusteligon.nusteligon.metainfo.xml
  share/man/man1/nusteligon.1.gz share/man/man1/nusteligon-replay.1.gz
  share/doc/nusteligon/copyright share/doc/nusteligon/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/nusteligon.png")
done
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || fail "$f not installed"
done
for f in bin/nusteligon bin/nusteligon-replay; do
  [ -x "$prefix/$f" ] || fail "$f is not executable"
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/nusteligon.png"
  [ -f "$icon" ] || continue
  file -b "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon: $(file -b "$icon")"
done

desktop="$prefix/share/applications/example.nusteligon.nusteligon.desktop"
out=$(desktop-file-validate "$desktop" 2>&1); status=$?
echo "== desktop-file-validate: status $status"; if [ -n "$out" ]; then echo "$out"; fi
{ [ "$status" -eq 0 ] && [ -z "$out" ]; } || fail "desktop-file-validate reports problems"
grep -qx 'Terminal=false' "$desktop" || fail "desktop entry: Terminal=false missing"
# The menu starts the installed program by its path (quoted: the prefix has a blank).
grep -qxF "Exec=\"$prefix/bin/nusteligon\"" "$desktop" ||
  fail "desktop entry: Exec is not the installed path: $(grep '^Exec=' "$desktop")"
grep -qx 'Icon=nusteligon' "$desktop" || fail "desktop entry: Icon=nusteligon missing"
{ grep -q '^Name\[it\]=' "$desktop" && grep -q '^Comment\[it\]=' "$desktop"; } ||
  fail "desktop entry: Italian name or comment missing"

metainfo="$prefix/share/metainfo/example.nusteligon.nusteligon.metainfo.xml"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1); status=$?
echo "== appstreamcli validate --no-net: status $status"; echo "$out"
[ "$status" -eq 0 ] || fail "appstreamcli validate ended with status $status"
grep -Eq '^[EW]:' <<<"$out" && fail "appstreamcli reports errors or warnings"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo: project_license is not MIT"
# The ID in lower case, and the desktop entry named after it and launched by it.
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
if [ -z "$id" ] || [ "$id" != "$(printf '%s' "$id" | tr '[:upper:]' '[:lower:]')" ]; then
  fail "metainfo: the AppStream ID '$id' is not in lower case"
fi
[ "$prefix/share/applications/$id.desktop" = "$desktop" ] ||
  fail "the desktop entry is not named after the AppStream ID $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "metainfo: the launchable is not $id.desktop"

for page in share/man/man1/nusteligon.1.gz share/man/man1/nusteligon-replay.1.gz; do
  out=$(zcat "$prefix/$page" | LC_ALL=C.UTF-8 groff -man -ww -z 2>&1); status=$?
  echo "== groff -man -ww -z $(basename "$page"): status $status"; if [ -n "$out" ]; then echo "$out"; fi
  { [ "$status" -eq 0 ] && [ -z "$out" ]; } || fail "$page: groff warnings"
  # A font request that takes the punctuation as a word of its own (.B with
  # a comma, where .BR was meant) prints a blank before it.
  spaced=$(zcat "$prefix/$page" | LC_ALL=C.UTF-8 MANWIDTH=80 groff -man -Tutf8 -P-cbou 2>/dev/null | grep -n ' ,' || true)
  [ -z "$spaced" ] || fail "$page: a blank before a comma: $spaced"
  zcat "$prefix/$page" | grep -q 'MIT' || fail "$page does not state the licence"
  # The licence's path is this install's, as a reader would copy it (one
  # line as wide as it takes: no break or hyphen inside the path).
  zcat "$prefix/$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -rLL=1000n -P-cbou 2>/dev/null |
    grep -qF "see $prefix/share/doc/nusteligon/copyright for" ||
    fail "$page does not name this install's copyright file: $(zcat "$prefix/$page" | grep -A1 '^MIT; see')"
done
grep -q '^License: Expat' "$prefix/share/doc/nusteligon/copyright" || fail "copyright: no Expat (MIT) licence"
grep -q 'Uni2-VGA16.psf.gz' "$prefix/share/doc/nusteligon/copyright" || fail "copyright: glyph source not stated"
grep -q 'legacy 8-line fonts' "$prefix/share/doc/nusteligon/copyright" ||
  fail "copyright: the 8x8 glyphs' source (the legacy 8-line fonts) not stated"

# The installed replay tool runs a sale.
check_sale "$prefix/bin/nusteligon-replay" installed

# The uninstall target removes every file of the install and the folders it
# made, and keeps the folder that was there before (left empty).
if ! cmake --build "$build" --target uninstall >"$scratch/uninstall.log" 2>&1; then
  cat "$scratch/uninstall.log"
  fail "the uninstall target failed"
fi
left=$(cd "$scratch" && find "some prefix" | sort | tr '\n' ' ')
echo "== after the uninstall: $left"
[ "$left" = "some prefix some prefix/share some prefix/share/applications " ] ||
  fail "the uninstall left or removed the wrong things: $left"

verdict install
