#!/usr/bin/env bash
# Builds the Windows programs with Debian's MinGW-w64: BUILD_DIR/nusteligon.exe,
# BUILD_DIR/nusteligon-replay.exe and the ZIP that ships them,
# BUILD_DIR/nusteligon-1.0-windows-x86_64.zip. Both programs are static (C
# and C++ runtimes and SDL2 inside), so the .exe needs nothing beside it.
# SDL2, zlib and libpng are built from Debian's own source packages, at the
# versions the Linux build uses; their sources and builds are kept in
# BUILD_DIR/sdl2 and BUILD_DIR/png and reused. The font converter and the icon drawer must
# run on this machine: a small native build makes them (BUILD_DIR/native)
# unless NUS_PSF_TO_TABLE and NUS_MAKE_ICON name ones already built.
# NUS_SDL2_DIR and NUS_PNG_DIR name another build's BUILD_DIR/sdl2 and
# BUILD_DIR/png to take those from.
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

# Debian's own source packages, from the deb-src entries matching this
# system's own Debian suites, fetched through a private apt state in the
# build folder (no change to the system's sources, no root needed), made
# the first time a library has to be built.
apt_dir=$out/apt
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o Debug::NoLocking=1 -o "APT::Sandbox::User=$(id -un)")
apt_ready=
private_apt() {
  [ -z "$apt_ready" ] || return 0
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
  local codename f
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
  rm -f "$apt_dir/sources.list.d"/*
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
  apt-get "${apt_options[@]}" -qq update
  apt_ready=1
}

# linux_version PACKAGE: the version of the development package PACKAGE
# the Linux build uses (installed, else the one apt would install).
linux_version() {
  local version
  version=$(dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true)
  if [ -z "$version" ]; then
    version=$(apt-cache policy "$1" | sed -n 's/^ *Candidate: *//p')
  fi
  if [ -z "$version" ] || [ "$version" = "(none)" ]; then
    echo "build-windows: no version of $1 known to apt" >&2
    exit 1
  fi
  echo "$version"
}

# debian_source SOURCE VERSION FOLDER: the source package SOURCE unpacked,
# with Debian's patches, into FOLDER/tree. VERSION itself, or, when the
# archive no longer has it (a security update replaced it), the newest one
# of the same upstream version; FOLDER/version says which was built.
debian_source() {
  local package=$1 version=$2 folder=$3 found best='' dsc
  private_apt
  while read -r found; do
    [ "${found%-*}" = "${version%-*}" ] || continue
    if [ "$found" = "$version" ]; then best=$found; break; fi
    if [ -z "$best" ] || dpkg --compare-versions "$found" gt "$best"; then best=$found; fi
  done < <(apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: *//p')
  [ -n "$best" ] || { echo "build-windows: Debian's archive has no source of $package $version" >&2; exit 1; }
  [ "$best" = "$version" ] ||
    echo "build-windows: $package $version is no longer in the archive; building $best"
  rm -rf "$folder/source"
  mkdir -p "$folder/source"
  (cd "$folder/source" && apt-get "${apt_options[@]}" -qq source --download-only "$package=$best")
  dsc=$(find "$folder/source" -maxdepth 1 -name "${package}_*.dsc" | head -n 1)
  dpkg-source --no-check -x "$dsc" "$folder/source/tree" >/dev/null
  echo "$package $best" >"$folder/version"
}

# SDL2, with Windows' own video, sound and input back-ends, nothing else:
# no tests, no shared library. Its sources and its build are kept in
# BUILD_DIR/sdl2 and reused.
version=$(linux_version libsdl2-dev)
sdl=${NUS_SDL2_DIR:-$out/sdl2}
# The folder's name changes with the way SDL2 is built, so a changed build
# is made afresh.
sdl_install=$sdl/install-$version-1
if [ ! -f "$sdl_install/lib/libSDL2.a" ]; then
  echo "build-windows: SDL2 $version from Debian's source package"
  debian_source libsdl2 "$version" "$sdl"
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

# zlib and libpng for the replay tool's PNG captures: the static libraries
# alone, each by its own makefile, kept in BUILD_DIR/png and reused.
# NUS_PNG_DIR names another build's BUILD_DIR/png to take them from.
zlib_version=$(linux_version zlib1g-dev)
png_version=$(linux_version libpng-dev)
png=${NUS_PNG_DIR:-$out/png}
png_install=$png/install-${zlib_version#*:}-${png_version#*:}-1
if [ ! -f "$png_install/lib/libpng.a" ]; then
  echo "build-windows: zlib $zlib_version and libpng $png_version from Debian's source packages"
  rm -rf "$png/zlib" "$png/libpng" "$png_install"
  debian_source zlib "$zlib_version" "$png/zlib"
  debian_source libpng1.6 "$png_version" "$png/libpng"
  start=$(date +%s)
  mkdir -p "$png/zlib/build" "$png_install/lib" "$png_install/include"
  tree=$png/zlib/source/tree
  (
    cd "$png/zlib/build"
    CHOST=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-win32 CFLAGS="-O2 -ffile-prefix-map=$tree/=zlib/" \
      "$tree/configure" --static --prefix="$png_install" &&
      make -j "$jobs" libz.a && make install
  ) >"$png/zlib/build.log" 2>&1 || { tail -30 "$png/zlib/build.log"; exit 1; }
  tree=$png/libpng/source/tree
  make -C "$tree" -f scripts/makefile.gcc -j "$jobs" libpng.a \
    CC=x86_64-w64-mingw32-gcc-win32 "AR_RC=x86_64-w64-mingw32-ar rcs" RANLIB=x86_64-w64-mingw32-ranlib \
    ZLIBINC="$png_install/include" CFLAGS="-O2 -ffile-prefix-map=$tree/=libpng/" \
    >"$png/libpng/build.log" 2>&1 || { tail -30 "$png/libpng/build.log"; exit 1; }
  cp "$tree/libpng.a" "$png_install/lib/"
  cp "$tree/png.h" "$tree/pngconf.h" "$tree/pnglibconf.h" "$png_install/include/"
  cat "$png/zlib/version" "$png/libpng/version" >"$png_install/versions"
  echo "build-windows: zlib and libpng built in $(($(date +%s) - start)) s"
fi

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 1009843200)}
cmake --preset windows -S "$root" -B "$out" \
  -DSDL2_DIR="$sdl_install/lib/cmake/SDL2" \
  -DZLIB_INCLUDE_DIR="$png_install/include" -DZLIB_LIBRARY="$png_install/lib/libz.a" \
  -DPNG_PNG_INCLUDE_DIR="$png_install/include" -DPNG_LIBRARY="$png_install/lib/libpng.a" \
  -DNUS_PSF_TO_TABLE="$converter" -DNUS_MAKE_ICON="$icon_tool" >/dev/null
start=$(date +%s)
cmake --build "$out" -j "$jobs" --target nusteligon-windows-zip
echo "build-windows: the programs built in $(($(date +%s) - start)) s"
echo "build-windows: $out/nusteligon.exe, $out/nusteligon-replay.exe and $out/nusteligon-1.0-windows-x86_64.zip"
