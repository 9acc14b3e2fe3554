#!/usr/bin/env bash
# Builds the same commit twice, in two folders of different names and depths,
# one after the other (so at two different times), with different time
# zones, umasks and locales, and checks that the results are byte for byte
# the same: the Debian packages (dpkg-buildpackage -us -uc, tests included,
# and lintian on the first build's .changes with no error or warning),
# the browser build's files (scripts/build-web.sh) and the Windows build's
# two programs and ZIP (scripts/build-windows.sh, each build with its own
# native tools, SDL2, zlib and libpng). When they differ,
# diffoscope's report says where. SOURCE_DATE_EPOCH is the commit's time.
# The commit is HEAD, or the one given; changes not committed are not built.
# Usage: scripts/check-reproducible.sh [deb|web|windows|all] [COMMIT]
set -euo pipefail
what=${1:-all}
root=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$root" rev-parse --verify "${2:-HEAD}^{commit}")
case "$what" in deb | web | windows | all) ;; *) echo "usage: $0 [deb|web|windows|all] [COMMIT]" >&2; exit 2 ;; esac
# wants PART: whether this run builds PART.
wants() { [ "$what" = all ] || [ "$what" = "$1" ]; }

if wants deb; then "$root/scripts/install-deps.sh" test; fi
if wants windows; then "$root/scripts/install-deps.sh" windows; fi
if wants web; then "$root/scripts/install-web-deps.sh"; fi

SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
# At most eight jobs: the machine is shared.
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "commit $commit, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH, in $work"

# build N FOLDER: a fresh clone of the commit in FOLDER/nusteligon, built.
build() {
  local n=$1 folder=$2 tz umask_ lang
  if [ "$n" = 1 ]; then tz=UTC umask_=0022 lang=C.UTF-8; else tz=Pacific/Kiritimati umask_=0002 lang=C; fi
  mkdir -p "$folder"
  git clone -q --no-checkout "$root" "$folder/nusteligon"
  git -C "$folder/nusteligon" checkout -q "$commit"
  (
    cd "$folder/nusteligon"
    umask "$umask_"
    export TZ=$tz LANG=$lang LC_ALL=$lang
    if wants deb; then
      echo "== build $n: Debian package in $folder ($(date -u +%T))"
      dpkg-buildpackage -us -uc -j"$jobs" >"$folder/deb.log" 2>&1 ||
        { tail -40 "$folder/deb.log"; echo "FAIL: dpkg-buildpackage (build $n)"; exit 1; }
    fi
    if wants web; then
      echo "== build $n: web build in $folder ($(date -u +%T))"
      scripts/build-web.sh "$folder/web" >"$folder/web.log" 2>&1 ||
        { tail -40 "$folder/web.log"; echo "FAIL: build-web.sh (build $n)"; exit 1; }
    fi
    if wants windows; then
      echo "== build $n: Windows build in $folder ($(date -u +%T))"
      NUS_JOBS=$jobs scripts/build-windows.sh "$folder/windows" >"$folder/windows.log" 2>&1 ||
        { tail -40 "$folder/windows.log"; echo "FAIL: build-windows.sh (build $n)"; exit 1; }
    fi
  )
}
one=$work/a
two=$work/second/folder/of/another/depth
build 1 "$one"
sleep 2
build 2 "$two"

failures=0
# same WHAT A B: identical files, else diffoscope's report.
same() {
  if cmp -s "$2" "$3"; then
    echo "same $1: $(sha256sum <"$2" | cut -d' ' -f1)"
  else
    failures=$((failures + 1))
    echo "DIFFERENT $1 (not reproducible)"
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$2" "$3" | head -200 || true
    fi
  fi
}
if wants deb; then
  changes=$(find "$one" -maxdepth 1 -name '*.changes' | head -1)
  lintian --info --pedantic "$changes" >"$work/lintian.log" 2>&1 || true
  echo "== lintian $(basename "$changes"):"
  grep -v 'running with root privileges' "$work/lintian.log" || true
  if grep -Eq '^[EW]:' "$work/lintian.log"; then
    failures=$((failures + 1))
    echo "FAIL: lintian reports errors or warnings"
  fi
  for deb in "$one"/*.deb; do
    same "$(basename "$deb")" "$deb" "$two/$(basename "$deb")"
  done
fi
if wants web; then
  (cd "$one/web" && find site nusteligon.html -type f | sort) >"$work/web-files"
  (cd "$two/web" && find site nusteligon.html -type f | sort) >"$work/web-files-2"
  cmp -s "$work/web-files" "$work/web-files-2" ||
    { failures=$((failures + 1)); echo "DIFFERENT lists of web files"; diff "$work/web-files" "$work/web-files-2" || true; }
  while read -r file; do same "web/$file" "$one/web/$file" "$two/web/$file"; done <"$work/web-files"
fi
if wants windows; then
  for file in nusteligon.exe nusteligon-replay.exe nusteligon-1.0-windows-x86_64.zip; do
    same "windows/$file" "$one/windows/$file" "$two/windows/$file"
  done
fi
if [ "$failures" -eq 0 ]; then
  echo "reproducible: the two builds are byte for byte the same"
else
  echo "FAILED: $failures problem(s)"
fi
exit $((failures > 0))
