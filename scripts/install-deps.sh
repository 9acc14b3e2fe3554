#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that
# are missing; safe to run again. Uses sudo only when not already root.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  zlib1g-dev libpng-dev console-setup-linux
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libncurses-dev
  xvfb xauth xdotool imagemagick tmux
  openbox x11-utils
  clang libclang-rt-14-dev
)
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
if ! "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
