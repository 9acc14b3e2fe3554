#!/usr/bin/env bash
# The Windows programs and the ZIP built a second time, in another folder of
# another depth, with another umask, time zone and locale, from the same
# SDL2, zlib and libpng builds: the same bytes as the first build's. (The
# libraries' own builds map their source paths away too; two whole builds
# from fresh clones are scripts/check-reproducible.sh windows.)
#   reproducible_check.sh PSF_TO_TABLE MAKE_ICON WINDOWS_DIR WORK_DIR
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
converter=$1 icon_tool=$2 windows=$3 work=$4
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source-path=SCRIPTDIR source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"
need_windows_build
[ -f "$windows/nusteligon.exe" ] || fail "no $windows/nusteligon.exe: the build (windows.build) did not run"
rm -rf "$work" && mkdir -p "$work/a/second/folder"
again=$work/a/second/folder/windows
epoch=$(cat "$windows/windows/epoch")
(
  umask 077
  export TZ=Pacific/Kiritimati LANG=C LC_ALL=C SOURCE_DATE_EPOCH=$epoch
  NUS_SDL2_DIR=$windows/sdl2 NUS_PNG_DIR=$windows/png NUS_PSF_TO_TABLE=$converter NUS_MAKE_ICON=$icon_tool NUS_JOBS=${NUS_JOBS:-4} \
    "$source_dir/scripts/build-windows.sh" "$again" >"$work/build.log" 2>&1
) || { tail -30 "$work/build.log"; fail "the second build failed"; }
for f in nusteligon.exe nusteligon-replay.exe nusteligon-1.0-windows-x86_64.zip; do
  cmp "$windows/$f" "$again/$f" || fail "$f differs between the two builds"
  echo "same $f: $(sha256sum <"$again/$f" | cut -d' ' -f1)"
done
rm -rf "$work"
