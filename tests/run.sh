#!/usr/bin/env bash
# README's test line: installs the Debian packages the tests need (tests/packages.txt) where they are
# missing, then builds with sanitizers and runs every test (the dev workflow), then builds the page and
# tests it in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tests/install_packages.sh tests/packages.txt
cmake --workflow --preset dev

# The page: built by Debian's emscripten, then tested in Debian's Chromium against the programs built
# above (tests/web; its npm packages are pinned in package-lock.json).
cmake --workflow --preset web
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error && npm test)
