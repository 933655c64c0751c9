#!/usr/bin/env bash
# README's test line: installs the Debian packages the tests need (tests/packages.txt) where they are
# missing, then builds with sanitizers and runs every test (the dev workflow).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tests/install_packages.sh tests/packages.txt
cmake --workflow --preset dev
