#!/usr/bin/env bash
# Installs what the browser build and its test need, only what is missing;
# safe to run again: Debian's emscripten and chromium (and node when there is
# none), then the packages of tests/web/package-lock.json (playwright-core,
# axe-core) from the npm registry into tests/web. The test uses Debian's
# chromium, so no browser is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."

extra="emscripten chromium python3"
# A node that came from elsewhere (with its own npm) is kept as it is.
command -v node >/dev/null || extra="$extra nodejs"
command -v npm >/dev/null || extra="$extra npm"
NUS_EXTRA_PACKAGES="${NUS_EXTRA_PACKAGES:+$NUS_EXTRA_PACKAGES }$extra" scripts/install-deps.sh

# Every package of the lock file at its locked version, or npm ci again.
missing=$(node -e "
  const lock = require('./tests/web/package-lock.json');
  for (const [where, p] of Object.entries(lock.packages)) {
    if (!where) continue;
    let have = '';
    try { have = require('./tests/web/' + where + '/package.json').version; } catch (e) {}
    if (have !== p.version) console.log(where.replace('node_modules/', '') + '@' + p.version);
  }")
if [ -n "$missing" ]; then
  echo "Installing" $missing
  (cd tests/web && npm ci --no-audit --no-fund)
fi
