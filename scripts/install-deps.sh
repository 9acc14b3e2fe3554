#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are
# missing; safe to run again. Uses sudo only when not already root.
# Usage: scripts/install-deps.sh [run|windows|test]
#   run      what building and running the programs needs
#   windows  that, and what scripts/build-windows.sh needs
#   test     all of that, and the tools of the tests (the default)
set -euo pipefail
mode=${1:-test}

# Building and running: compiler, build tools, the libraries the programs
# link, and the console fonts the glyph tables are made from.
run_packages=(
  cmake ninja-build g++ pkg-config
  zlib1g-dev libpng-dev console-setup-linux
  libsdl2-dev libwayland-dev libncurses-dev
)
# The tests, the benchmarks and the fuzz run; the install and package checks
# (desktop entry, AppStream, man pages, the Debian package and its lint);
# the cross compiler and qemu-user for the golden replays on big-endian s390x,
# and the i686 cross compiler for the tests on i386 (x87 arithmetic);
# the Debian source package's build and the check that it repeats; the
# screen reader the browser page is tried with (Orca, speaking through
# speech-dispatcher over AT-SPI in a D-Bus session of its own) and espeak-ng,
# whose Italian voice times its sentences; wine, to run the Windows programs;
# git for the commit message check's scratch repository, pgrep (procps) for
# the screen reader test, bc for the slow-line figures. (dpkg-dev comes with
# the Windows list.)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick tmux dbus-daemon git procps bc
  openbox wmctrl x11-utils xserver-xephyr weston
  clang libclang-rt-14-dev
  desktop-file-utils appstream groff-base file lintian shellcheck
  g++-s390x-linux-gnu qemu-user g++-i686-linux-gnu
  debhelper diffoscope-minimal
  orca speech-dispatcher at-spi2-core dbus python3-pyatspi espeak-ng
  wine wine64
)
# The Windows build: MinGW-w64, the icon's packer and reader, the ZIP, and
# dpkg-source to unpack SDL2's Debian source package.
windows_packages=(
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 icoutils zip unzip dpkg-dev
)
case "$mode" in
  run) packages=("${run_packages[@]}") ;;
  windows) packages=("${run_packages[@]}" "${windows_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${windows_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|windows|test]" >&2; exit 2 ;;
esac
if [ -n "${NUS_EXTRA_PACKAGES:-}" ]; then
  read -r -a extra <<<"$NUS_EXTRA_PACKAGES"
  packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the package lock: wait for it (up to ten minutes)
# rather than fail.
wait_lock=(-o DPkg::Lock::Timeout=600)
if ! "${as_root[@]}" apt-get "${wait_lock[@]}" install -y --no-install-recommends "${missing[@]}"; then
  "${as_root[@]}" apt-get "${wait_lock[@]}" update
  "${as_root[@]}" apt-get "${wait_lock[@]}" install -y --no-install-recommends "${missing[@]}"
fi
