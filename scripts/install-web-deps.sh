#!/usr/bin/env bash
# Installs what the browser build and its tests need, only what is missing;
# safe to run again: Debian's emscripten and the three engines the tests run
# in (chromium, firefox-esr, and WebKitGTK through webkit2gtk-driver, which
# brings its MiniBrowser), node when there is none, then the drivers'
# libraries (playwright-core, puppeteer-core, selenium-webdriver) and
# axe-core at the versions of tests/platform/web/package-lock.json into
# tests/platform/web. The tests use Debian's browsers, so no browser is
# downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."

extra="emscripten chromium firefox-esr webkit2gtk-driver python3"
# A node that came from elsewhere (with its own npm) is kept as it is.
command -v node >/dev/null || extra="$extra nodejs"
command -v npm >/dev/null || extra="$extra npm"
NUS_EXTRA_PACKAGES="${NUS_EXTRA_PACKAGES:+$NUS_EXTRA_PACKAGES }$extra" scripts/install-deps.sh

# npm ci again only when a package the tests load is not at its locked version.
stale=$(node -e "
  const lock = require('./tests/platform/web/package-lock.json').packages;
  const wanted = Object.keys(lock[''].dependencies);
  const have = (name) => { try { return require('./tests/platform/web/node_modules/' + name + '/package.json').version; } catch (e) { return ''; } };
  console.log(wanted.filter((name) => have(name) !== lock['node_modules/' + name].version).join(' '));
")
if [ -n "$stale" ]; then
  echo "Installing the browser tests' npm packages ($stale)"
  (cd tests/platform/web && npm ci --no-audit --no-fund)
fi
