#!/usr/bin/env bash
# Builds the Debian package in a clean Debian 12 chroot made by mmdebstrap
# from this machine's own apt sources, so that nothing installed here can
# stand in for a missing Build-Depends. With ARCH (arm64, say) it cross-
# builds: dpkg-buildpackage -a ARCH -Pcross,nocheck, the build machine's
# tools and the :native libraries from amd64. Without it, it builds for
# this machine with the tests, then runs the autopkgtest suite on the
# package it made (autopkgtest's null runner, inside the chroot).
# The packages are left in CHROOT/src. Needs root.
#   scripts/build-package-chroot.sh [ARCH] [CHROOT]
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-}
native=$(dpkg --print-architecture)
chroot=${2:-/tmp/nusteligon-chroot-${arch:-$native}}
NUS_EXTRA_PACKAGES=mmdebstrap scripts/install-deps.sh run
architectures=$native
include=ca-certificates
if [ -n "$arch" ]; then
  architectures=$native,$arch
  include=$include,crossbuild-essential-$arch
fi
if [ ! -x "$chroot/usr/bin/dpkg-buildpackage" ]; then
  mmdebstrap --variant=buildd --architectures="$architectures" --include="$include" \
    bookworm "$chroot"
fi
rm -rf "$chroot/src" && mkdir -p "$chroot/src/nusteligon"
git ls-files -z | tar --null -cf - -T - | tar -xf - -C "$chroot/src/nusteligon"
mounted=()
cleanup() { for m in "${mounted[@]}"; do umount "$m" 2>/dev/null || true; done; }
trap cleanup EXIT
for m in proc dev dev/pts; do
  mkdir -p "$chroot/$m"
  mount --bind "/$m" "$chroot/$m" && mounted=("$chroot/$m" "${mounted[@]}")
done
run() { chroot "$chroot" env DEBIAN_FRONTEND=noninteractive sh -c "cd /src/nusteligon && $*"; }
jobs=$(nproc)
if [ -n "$arch" ]; then
  run "apt-get update -qq && apt-get build-dep -y -qq -a $arch -Pcross,nocheck ./"
  run "DEB_BUILD_OPTIONS=parallel=$jobs dpkg-buildpackage -a $arch -Pcross,nocheck -us -uc"
else
  run "apt-get update -qq && apt-get build-dep -y -qq ./ && apt-get install -y -qq autopkgtest"
  run "DEB_BUILD_OPTIONS=parallel=$jobs dpkg-buildpackage -us -uc"
  run "autopkgtest ../nusteligon_*_$native.deb ./ -- null"
fi
ls -l "$chroot/src"
