#!/usr/bin/env bash
# One run of brenvik-stipple-quality in each of its modes on a small picture, and its usage and file
# errors: the figures' form and the exit statuses, not their values (bench/stipple_bench.sh reads those).
# Usage: bench/stipple_quality_smoke.sh QUALITY STIPPLE   (the two programs' paths)
set -euo pipefail
quality=$1
stipple=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "stipple_quality_smoke: $*" >&2
  exit 1
}

# A 40 x 30 plain grey map, dark on the left.
{
  echo "P2 40 30 255"
  for ((j = 0; j < 30; j++)); do
    for ((i = 0; i < 40; i++)); do printf '%d ' $((20 + 5 * i)); done
    echo
  done
} >picture.pgm
"$stipple" --iterations 3 picture.pgm 200 dots.svg 2>/dev/null

number='[0-9]+\.[0-9]{4}'
line=$("$quality" --gamma 1.5 picture.pgm dots.svg)
[[ $line =~ ^dots\ 200\ tone\ $number\ nn_mean\ $number\ nn_cv\ $number\ nn_q001\ $number\ deciles(\ $number){10}$ ]] ||
  fail "unexpected figures: $line"
line=$("$quality" --drawing 2 picture.pgm picture.pgm)
[[ $line == "drawing_correlation 1.0000 drawing_error 0.0000" ]] || fail "a picture against itself: $line"

# expect STATUS FIRST-LINE-OF-STDERR ARGUMENTS...
expect() {
  local status=$1 message=$2 got=0
  shift 2
  "$quality" "$@" >/dev/null 2>err.txt || got=$?
  [[ $got == "$status" && $(head -n 1 err.txt) == "$message" ]] ||
    fail "$* gave status $got and: $(cat err.txt)"
}
expect 2 'brenvik-stipple-quality: --gamma needs a number above 0, not "0"' --gamma 0 picture.pgm dots.svg
expect 2 'brenvik-stipple-quality: give IMAGE and DOTS.svg, or --drawing SIGMA IMAGE RENDERED.png' picture.pgm
expect 1 'brenvik-stipple-quality: missing.pgm: No such file or directory' missing.pgm dots.svg
expect 1 'brenvik-stipple-quality: picture.pgm: no width on the svg element' picture.pgm picture.pgm
echo "brenvik-stipple-quality: all modes and errors as expected"
