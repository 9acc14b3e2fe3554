#!/bin/sh
# A library that is not there stops the configure, naming the Debian
# package to install and the option that builds without it. Each library
# is hidden from CMake in turn (CMAKE_DISABLE_FIND_PACKAGE_<name>).
# Usage: missing_library_check.sh SOURCE_DIR WORK_DIR
set -u
source_dir=${1:?usage: $0 SOURCE_DIR WORK_DIR}
work=${2:?usage: $0 SOURCE_DIR WORK_DIR}
mkdir -p "$work" || exit 1
failed=0
# name, the package the message must name, the option that leaves it out
for case in "PNG libpng-dev NUS_WITH_PNG" "SDL2 libsdl2-dev NUS_WITH_SDL" \
            "GTest libgtest-dev NUS_WITH_TESTS"; do
  # shellcheck disable=SC2086 # three words
  set -- $case
  name=$1 package=$2 option=$3
  status=0
  rm -f "$work/build/CMakeCache.txt"
  cmake -S "$source_dir" -B "$work/build" -DNUS_WITH_BENCH=OFF -DNUS_WITH_TESTS=ON \
    -DNUS_WITH_PNG=ON -DNUS_WITH_SDL=ON -DCMAKE_DISABLE_FIND_PACKAGE_"$name"=ON \
    >"$work/$name.log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "FAIL: the configure went through without $name"
    failed=1
  elif ! tr -s ' \n' '  ' <"$work/$name.log" |
       grep -q "$name not found: install the Debian package $package .*-D$option=OFF"; then
    cat "$work/$name.log"
    echo "FAIL: without $name the configure did not name $package and $option"
    failed=1
  else
    echo "ok: without $name the configure stops, naming $package and -D$option=OFF"
  fi
done
# What is looked for through pkg-config is hidden by a pkg-config search
# path with nothing in it (the terminal host, found that way too, left out).
mkdir -p "$work/no-modules"
status=0
rm -f "$work/build/CMakeCache.txt"
PKG_CONFIG_LIBDIR=$work/no-modules cmake -S "$source_dir" -B "$work/build" -DNUS_WITH_BENCH=OFF \
  -DNUS_WITH_TESTS=ON -DNUS_WITH_PNG=ON -DNUS_WITH_SDL=ON -DNUS_WITH_TERMINAL=OFF \
  >"$work/wayland.log" 2>&1 || status=$?
want="wayland-client (pkg-config) not found: install the Debian package libwayland-dev .*-DNUS_WITH_WAYLAND=OFF"
if [ "$status" -eq 0 ]; then
  echo "FAIL: the configure went through without wayland-client"
  failed=1
elif ! tr -s ' \n' '  ' <"$work/wayland.log" | grep -q "$want"; then
  cat "$work/wayland.log"
  echo "FAIL: without wayland-client the configure did not name libwayland-dev and NUS_WITH_WAYLAND"
  failed=1
else
  echo "ok: without wayland-client the configure stops, naming libwayland-dev and -DNUS_WITH_WAYLAND=OFF"
fi
rm -rf "$work/build"
exit "$failed"
