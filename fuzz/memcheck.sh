#!/usr/bin/env bash
# Runs the program tests of brenvik and of every companion (brenvik-stipple, brenvik-tour,
# brenvik-plot) with every run of a program under valgrind's memcheck. The programs are those of the
# clang preset: optimised, with debug information in the DWARF 4 that valgrind reads, and no sanitizers
# (they and valgrind exclude each other); CI has built them already. Any memcheck error turns the run's
# exit status into 99, which fails its test. The tests run two at a time.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset clang >/dev/null
cmake --build --preset clang --target brenvik_end_to_end_tests brenvik_tour_tests brenvik_stipple_tests \
  brenvik_plot_program_tests
BRENVIK_RUNNER="valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect --vgdb=no" \
  ctest --test-dir build/clang --output-on-failure -j 2 \
  -R '^(EndToEnd|BadInput|Interrupts|Companions|TourProgram|StippleProgram|PlotProgram)\.' "$@"
