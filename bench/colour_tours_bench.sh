#!/usr/bin/env bash
# brenvik-tour with the pens of one photograph at once: is each pen's tour, made with its share of a
# shared time, nearly as short as a long run of that pen alone? brenvik-stipple --pens cmyk makes
# DOTS (100,000) dots in all of IMAGE (../shared/images/astronaut.png); one run of brenvik-tour
# --seconds SHARED (60) tours every pen file, then each pen is toured alone for LONG (600) seconds.
# The long runs go one after another, or side by side with PARALLEL=1 on a machine with a core per
# thread to spare (4 pens x THREADS). Every tour is checked with --check. Prints one row a pen: its
# dots, its share of the time, both lengths and their ratio; target: no ratio above 1.005.
# Usage: bench/colour_tours_bench.sh [KEEP_DIR]   (THREADS, 2 by default, for every run)
set -euo pipefail

source "$(dirname "$0")/common.sh"
image=${IMAGE:-$root/../shared/images/astronaut.png}
dots=${DOTS:-100000}
shared=${SHARED:-60}
long=${LONG:-600}
threads=${THREADS:-2}

needs_tools awk
[[ -f $image ]] || { echo "bench/colour_tours_bench.sh needs $image (IMAGE=FILE)" >&2; exit 2; }
make_work_dir "$@"
build_release brenvik-tour brenvik-stipple
stipple=$release/stipple/brenvik-stipple
tour=$release/tour/brenvik-tour

echo "load at the start: $(uptime)"
mkdir -p "$work/shared" "$work/long"
"$stipple" --pens cmyk "$image" "$dots" "$work/shared/dots.svg" 2>"$work/stipple.log"
pens=()
for file in "$work"/shared/dots-*.svg; do
  grep -q '<circle' "$file" || continue
  pens+=("$(basename "$file" .svg)")
  cp "$file" "$work/long/"
done

echo "touring ${#pens[@]} pens in $shared s in all ..." >&2
(cd "$work/shared" && "$tour" --threads "$threads" --seconds "$shared" "${pens[@]/%/.svg}" 2>"$work/shared.log")

echo "touring each pen alone for $long s ..." >&2
for pen in "${pens[@]}"; do
  "$tour" --threads "$threads" --seconds "$long" "$work/long/$pen.svg" 2>"$work/long/$pen.log" &
  [[ ${PARALLEL:-0} == 1 ]] || wait
done
wait

# length_of DIR PEN: the tour's length as --check reports it, after checking that it visits every dot.
length_of() {
  "$tour" --check "$1/$2.cyc" "$1/$2.svg" | sed -E 's/.*length ([0-9.]+).*/\1/'
}

echo "load at the end: $(uptime)"
printf '%-14s %8s %8s %14s %14s %8s\n' pen dots share_s shared_length long_length ratio
worst=0
for pen in "${pens[@]}"; do
  count=$(grep -c '<circle' "$work/shared/$pen.svg")
  share=$(grep -F "$pen.svg:" "$work/shared.log" | sed -E 's/.*, ([0-9.]+) s$/\1/')
  short_length=$(length_of "$work/shared" "$pen")
  long_length=$(length_of "$work/long" "$pen")
  ratio=$(awk -v a="$short_length" -v b="$long_length" 'BEGIN { printf "%.5f", a / b }')
  worst=$(awk -v a="$ratio" -v b="$worst" 'BEGIN { print (a > b ? a : b) }')
  printf '%-14s %8s %8s %14s %14s %8s\n' "$pen" "$count" "$share" "$short_length" "$long_length" "$ratio"
done
awk -v w="$worst" 'BEGIN { print "target (every ratio at most 1.005): " (w <= 1.005 ? "met" : "MISSED") }'
