#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang++, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each over its committed corpus, then fuzzes it afresh for FUZZ_SECONDS (60 by default).
# Every run is bounded in time per input and in memory; any crash, sanitizer report, broken invariant,
# hang or leak stops the script with a non-zero status and leaves the input in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
limits=(-timeout=10 -rss_limit_mb=2048 -max_len=8192)

targets=(fuzz_dot_file fuzz_tour_file fuzz_whole_run fuzz_tsplib fuzz_image fuzz_ribbon_outline)

# The fuzz targets alone: the preset's programs and tests are built and run elsewhere.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"
findings=build/fuzz/findings
rm -rf "$findings" build/fuzz/fresh
mkdir -p "$findings"

for target in "${targets[@]}"; do
  binary=build/fuzz/fuzz/$target
  echo "== $target: the committed corpus"
  "$binary" "${limits[@]}" -runs=0 -artifact_prefix="$findings/$target-" "fuzz/corpus/$target"
  echo "== $target: ${seconds} s of fresh inputs"
  mkdir -p "build/fuzz/fresh/$target"
  "$binary" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "build/fuzz/fresh/$target" "fuzz/corpus/$target"
done
echo "== no findings"
