#!/usr/bin/env bash
# Builds the Windows programs with Debian's MinGW-w64: BUILD_DIR/nusteligon.exe,
# BUILD_DIR/nusteligon-replay.exe and the ZIP that ships them,
# BUILD_DIR/nusteligon-1.0-windows-x86_64.zip. Both programs are static (C
# and C++ runtimes and SDL2 inside), so the .exe needs nothing beside it.
# SDL2 is built from Debian's own source package, at the version the Linux
# build uses, with its Windows back-ends; its sources and its build are kept
# in BUILD_DIR/sdl2 and reused. The font converter and the icon drawer must
# run on this machine: a small native build makes them (BUILD_DIR/native)
# unless NUS_PSF_TO_TABLE and NUS_MAKE_ICON name ones already built.
# NUS_SDL2_DIR names another build's BUILD_DIR/sdl2 to take SDL2 from.
# SOURCE_DATE_EPOCH (default: the last commit's time) dates the ZIP's files.
# Usage: scripts/build-windows.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/windows}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${NUS_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh" windows

# Native tools.
converter=${NUS_PSF_TO_TABLE:-}
icon_tool=${NUS_MAKE_ICON:-}
if [ -z "$converter" ] || [ -z "$icon_tool" ]; then
  native=$out/native
  if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DNUS_WITH_SDL=OFF -DNUS_WITH_TERMINAL=OFF -DNUS_WITH_TESTS=OFF -DNUS_WITH_BENCH=OFF >/dev/null
  fi
  cmake --build "$native" --target nus-psf-to-table nus-make-icon >/dev/null
  converter=${converter:-$native/nus-psf-to-table}
  icon_tool=${icon_tool:-$native/nus-make-icon}
fi

# SDL2's sources, from the deb-src entries matching this system's own
# Debian suites, fetched through a private apt state in the build folder
# (no change to the system's sources, no root needed).
version=$(dpkg-query -W -f='${source:Version}' libsdl2-dev 2>/dev/null || true)
if [ -z "$version" ]; then
  version=$(apt-cache policy libsdl2-dev | sed -n 's/^ *Candidate: *//p')
fi
if [ -z "$version" ] || [ "$version" = "(none)" ]; then
  echo "build-windows: no version of libsdl2-dev known to apt" >&2
  exit 1
fi
sdl=${NUS_SDL2_DIR:-$out/sdl2}
# The folder's name changes with the way SDL2 is built, so a changed build
# is made afresh.
sdl_install=$sdl/install-$version-1
if [ ! -f "$sdl_install/lib/libSDL2.a" ]; then
  apt_dir=$sdl/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$sdl/source"
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { echo "build-windows: this system names no Debian suite" >&2; exit 1; }
  # Every entry of the system's sources for this suite (and its -updates and
  # -security), as the source entry beside it.
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      awk -v c="$codename" '$1 == "deb" && ($0 ~ " " c "[ /-]" || $0 ~ " " c "$") { $1 = "deb-src"; print }' "$f"
    done
  } >"$apt_dir/sources.list"
  mkdir -p "$apt_dir/sources.list.d"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '
      function flush() {
        if (binary && suite) printf "%s\n", text
        text = ""; binary = 0; suite = 0
      }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { if ($0 ~ /[ \t]deb([ \t]|$)/) binary = 1; text = text "Types: deb-src\n"; next }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == c || index($i, c "-") == 1) suite = 1 }
      { text = text $0 "\n" }
      END { flush() }' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
  apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o Debug::NoLocking=1 -o "APT::Sandbox::User=$(id -un)")
  echo "build-windows: SDL2 $version from Debian's source package"
  apt-get "${apt_options[@]}" -qq update
  (cd "$sdl/source" && apt-get "${apt_options[@]}" -qq source --download-only "libsdl2=$version")
  dsc=$(find "$sdl/source" -maxdepth 1 -name 'libsdl2_*.dsc' | head -n 1)
  rm -rf "$sdl/source/tree"
  dpkg-source --no-check -x "$dsc" "$sdl/source/tree" >/dev/null
  # The static library with Windows' own video, sound and input back-ends,
  # nothing else: no tests, no shared library.
  rm -rf "$sdl/build"
  start=$(date +%s)
  cmake -S "$sdl/source/tree" -B "$sdl/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/x86_64-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdl_install" \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$sdl/source/tree/=SDL2/" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_STATIC_PIC=ON >"$sdl/configure.log" 2>&1 || { cat "$sdl/configure.log"; exit 1; }
  cmake --build "$sdl/build" -j "$jobs" >"$sdl/build.log" 2>&1 || { tail -50 "$sdl/build.log"; exit 1; }
  cmake --install "$sdl/build" >/dev/null
  echo "build-windows: SDL2 built in $(($(date +%s) - start)) s"
fi

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 1009843200)}
cmake --preset windows -S "$root" -B "$out" \
  -DSDL2_DIR="$sdl_install/lib/cmake/SDL2" \
  -DNUS_PSF_TO_TABLE="$converter" -DNUS_MAKE_ICON="$icon_tool" >/dev/null
start=$(date +%s)
cmake --build "$out" -j "$jobs" --target nusteligon-windows-zip
echo "build-windows: the programs built in $(($(date +%s) - start)) s"
echo "build-windows: $out/nusteligon.exe, $out/nusteligon-replay.exe and $out/nusteligon-1.0-windows-x86_64.zip"
