#!/usr/bin/env bash
# Builds the browser version as a static site in BUILD_DIR/site (default
# build/web/site): index.html, nusteligon.js, nusteligon.wasm, the icons, the
# web app manifest, the service worker and nusteligon.html, the page with the
# program inside, which runs opened from disk; and a copy of that one beside
# the site, BUILD_DIR/nusteligon.html. The font converter and the icon drawer
# have to run on this machine, so a small native build makes them first
# (build/web-native), unless
# NUS_PSF_TO_TABLE and NUS_MAKE_ICON name ones already built.
# Usage: scripts/build-web.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/web}

# Debian's Emscripten runs its optimiser under node with Debian's modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Its library cache is built on first use; a user who cannot write the
# system's cache gets one in the build tree.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE=$root/build/emscripten-cache
fi

converter=${NUS_PSF_TO_TABLE:-}
icon_tool=${NUS_MAKE_ICON:-}
if [ -z "$converter" ] || [ -z "$icon_tool" ]; then
  native=$root/build/web-native
  if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUS_WERROR=ON \
      -DNUS_WITH_SDL=OFF -DNUS_WITH_TERMINAL=OFF -DNUS_WITH_TESTS=OFF -DNUS_WITH_BENCH=OFF >/dev/null
  fi
  cmake --build "$native" --target nus-psf-to-table nus-make-icon
  converter=${converter:-$native/nus-psf-to-table}
  icon_tool=${icon_tool:-$native/nus-make-icon}
fi

emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUS_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DNUS_WITH_SDL=OFF -DNUS_WITH_TERMINAL=OFF -DNUS_WITH_TESTS=OFF -DNUS_WITH_BENCH=OFF \
  -DNUS_PSF_TO_TABLE="$converter" -DNUS_MAKE_ICON="$icon_tool" >/dev/null
cmake --build "$out"
echo "The site is in $out/site; the single file is $out/nusteligon.html"
