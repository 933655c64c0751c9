#!/usr/bin/env bash
# Runs the end-to-end tests with every brenvik run under valgrind's memcheck: an optimised g++ build
# with debug information and no sanitizers (they and valgrind exclude each other). Any memcheck error
# turns the run's exit status into 99, which fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/memcheck -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DBRENVIK_WERROR=ON >/dev/null
cmake --build build/memcheck --target brenvik_end_to_end_tests -j 2
BRENVIK_RUNNER="valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect --vgdb=no" \
  build/memcheck/tests/brenvik_end_to_end_tests "$@"
