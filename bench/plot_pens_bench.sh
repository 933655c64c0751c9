#!/usr/bin/env bash
# brenvik-plot with several pens against the same pens plotted one at a time: 4 pens of 25,000 dots
# each (brenvik-stipple's sphere picture with four seeds, so that the pens' dots lie among each other,
# and brenvik-tour --quick tours), in the line style (SVG and G-code) and ribbon-pen (SVG). Each row
# gives the processor seconds (user + system, the median of BENCH_RUNS, default 5, the two ways
# alternating) of one run with all four pens and of the four single-pen runs summed, and their ratio,
# which should not be above 1. Usage: bench/plot_pens_bench.sh [KEEP_DIR]
set -euo pipefail

source "$(dirname "$0")/common.sh"
runs=${BENCH_RUNS:-5}

needs_tools python3 /usr/bin/time

make_work_dir "$@"

build_release brenvik-plot brenvik-stipple brenvik-tour
plot=$release/plot/brenvik-plot

pens=(1 2 3 4)
for pen in "${pens[@]}"; do
  if [[ ! -s $work/pen$pen.cyc ]]; then
    echo "generating pen $pen: 25,000 dots and their tour ..." >&2
    "$release/stipple/brenvik-stipple" --picture sphere --seed "$pen" 25000 "$work/pen$pen.svg"
    "$release/tour/brenvik-tour" --quick "$work/pen$pen.svg" "$work/pen$pen.cyc" 2>/dev/null
  fi
done

# The processor seconds of one run, as timed_run measures it.
seconds_of() {
  local file=$work/one.times
  : >"$file"
  timed_run "$file" "$@" >/dev/null 2>&1
  cut -d' ' -f2 "$file"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '| style, format | 4 pens at once (s) | 4 single pens summed (s) | ratio |\n|---|---|---|---|\n'
for row in "line svg" "line gcode" "ribbon-pen svg"; do
  read -r style format <<<"$row"
  options=(--style "$style" --fit 297x210mm --format "$format" --threads 1)
  files=()
  for pen in "${pens[@]}"; do files+=("$work/pen$pen.svg" "$work/pen$pen.cyc"); done
  together=()
  apart=()
  for ((i = 0; i < runs; ++i)); do
    together+=("$(seconds_of "$plot" "${options[@]}" "${files[@]}" "$work/out.$format")")
    sum=0
    for pen in "${pens[@]}"; do
      one=$(seconds_of "$plot" "${options[@]}" "$work/pen$pen.svg" "$work/pen$pen.cyc" "$work/out.$format")
      sum=$(awk -v a="$sum" -v b="$one" 'BEGIN { print a + b }')
    done
    apart+=("$sum")
  done
  t=$(printf '%s\n' "${together[@]}" | median)
  a=$(printf '%s\n' "${apart[@]}" | median)
  printf '| %s, %s | %s | %s | %s |\n' "$style" "$format" "$t" "$a" "$(awk -v t="$t" -v a="$a" 'BEGIN { printf "%.3f", t / a }')"
done
