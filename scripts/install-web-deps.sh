#!/usr/bin/env bash
# Installs what the browser build and its test need, only what is missing;
# safe to run again: Debian's emscripten and chromium (and node when there is
# none), then playwright-core from the npm registry into tests/platform/web. The test
# uses Debian's chromium, so no browser is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."

extra="emscripten chromium python3"
# A node that came from elsewhere (with its own npm) is kept as it is.
command -v node >/dev/null || extra="$extra nodejs"
command -v npm >/dev/null || extra="$extra npm"
NUS_EXTRA_PACKAGES="${NUS_EXTRA_PACKAGES:+$NUS_EXTRA_PACKAGES }$extra" scripts/install-deps.sh

want=$(node -p "require('./tests/platform/web/package-lock.json').packages['node_modules/playwright-core'].version")
have=$(node -p "try { require('./tests/platform/web/node_modules/playwright-core/package.json').version } catch (e) { '' }")
if [ "$want" != "$have" ]; then
  echo "Installing playwright-core $want"
  (cd tests/platform/web && npm ci --no-audit --no-fund)
fi
