#!/usr/bin/env bash
# Builds the browser version and runs its tests in the system's chromium, headless. The desktop
# program (build/pagedit) plays the same input in script mode for comparison; it is built here
# when missing. Skips, saying why, only when the browser toolchain cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/ensure_packages.sh

skip() {
  echo "browser tests skipped: $1"
  exit 0
}

if [ -n "$(pagedit_missing_packages "${pagedit_web_packages[@]}")" ]; then
  [ "$(id -u)" -eq 0 ] || skip "emscripten and chromium are not installed (apt-get install -y ${pagedit_web_packages[*]})"
  (pagedit_ensure_packages "${pagedit_web_packages[@]}") || skip "emscripten and chromium could not be installed"
fi
command -v node >/dev/null && command -v npm >/dev/null || skip "node and npm are not installed"

tools/build_web.sh
if [ ! -x build/pagedit ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "${PAGEDIT_JOBS:-4}" --target pagedit
fi
# puppeteer-core as the lock file pins it; it never downloads a browser.
if [ ! -d tests/browser/node_modules/puppeteer-core ]; then
  (cd tests/browser && npm ci --no-audit --no-fund) || skip "puppeteer-core could not be installed from npm"
fi
cd tests/browser
exec node --test --test-concurrency=2 ./*.test.mjs
