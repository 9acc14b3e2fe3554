#!/bin/sh
# What the cross checks share, sourced by them after they set source_dir
# and work: the skip when a Debian package is missing, and the cross build
# itself in $work/build, its logs beside it.
# shellcheck disable=SC2154 # source_dir, work: the sourcing check's

# skip_unless_installed NAME MISSING: with MISSING (" pkg pkg") not empty,
# says which packages the NAME check needs and ends it as skipped (77).
skip_unless_installed() {
  [ -z "$2" ] && return 0
  echo "SKIPPED: the $1 check needs the Debian packages:$2 (scripts/install-deps.sh test)"
  exit 77
}

# cross_build NAME TOOLCHAIN TARGET CMAKE_ARGUMENTS...: configures
# $work/build for the machine of cmake/TOOLCHAIN.cmake with the arguments and
# builds TARGET ("all" for everything); on a failure shows the log and ends
# the check (1). Sets build.
cross_build() {
  name=$1 toolchain=$2 target=$3
  shift 3
  mkdir -p "$work" || exit 1
  build="$work/build"
  echo "cross-building for $name in $build"
  if ! cmake -S "$source_dir" -B "$build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/$toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DNUS_WERROR=ON "$@" >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"
    echo "FAIL: the $name build would not configure"
    exit 1
  fi
  if ! cmake --build "$build" --target "$target" -j 4 >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    echo "FAIL: the $name build failed"
    exit 1
  fi
}
