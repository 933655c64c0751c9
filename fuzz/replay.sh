#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang++, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each over its committed corpus, then fuzzes it afresh for FUZZ_SECONDS (60 by default), two
# targets at a time.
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
  echo "== $target: the committed corpus"
  "build/fuzz/fuzz/$target" "${limits[@]}" -runs=0 -artifact_prefix="$findings/$target-" "fuzz/corpus/$target"
done

# Fresh inputs for each target, two targets at a time (one per core); each run's output goes to its own
# log, shown whole when the run fails.
fresh() {
  local target=$1 log=build/fuzz/fresh/$1.log
  mkdir -p "build/fuzz/fresh/$target"
  if "build/fuzz/fuzz/$target" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "build/fuzz/fresh/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    echo "== $target: ${seconds} s of fresh inputs, $(grep -o 'Done [0-9]* runs' "$log")"
  else
    cat "$log"
    echo "== $target: a finding in fresh inputs"
    return 1
  fi
}
status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for target in "${targets[@]:i:2}"; do
    fresh "$target" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
done
if ((status != 0)); then exit 1; fi
echo "== no findings"
