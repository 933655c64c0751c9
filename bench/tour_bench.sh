#!/usr/bin/env bash
# brenvik-tour against known optima and the random-uniform length, in one run:
#   bench/tour_bench.sh            (from the repository's root)
# Builds the release preset, then solves each instance with --quick and with a time budget, checks
# every tour file with --check, and prints one table row per run: seconds, length, the optimum (or
# for random dots 0.7136 sqrt(n A), the length the best tours of large random sets reach), % above,
# crossings and peak memory. The processor seconds beside the wall-clock ones show how much a busy
# machine stretched a run; the load before and after is printed too. Environment: TSPLIB_DIR (default
# ../shared/tsplib), SECONDS_TSPLIB (default 60), SECONDS_RANDOM (default 120), RANDOM_DOTS (default
# 254999), SEEDS (default "1": the timed runs once per seed, e.g. SEEDS="1 2 3 4 5" for medians),
# THREADS (default: brenvik-tour's own, one per core), QUICK_ONLY=1 (skip the timed runs).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
tsplib=${TSPLIB_DIR:-$root/../shared/tsplib}
seconds_tsplib=${SECONDS_TSPLIB:-60}
seconds_random=${SECONDS_RANDOM:-120}
random_dots=${RANDOM_DOTS:-254999}
side=10000

cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" -j2 --target brenvik-tour >/dev/null
program=$root/build/release/tour/brenvik-tour

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Uniform random dots in a side x side square, as a brenvik dot file; awk's generator with a fixed seed.
random_dot_file() {
  awk -v n="$1" -v seed="$2" -v side="$side" 'BEGIN {
    srand(seed); print "<svg xmlns=\"http://www.w3.org/2000/svg\">"
    for (i = 0; i < n; i++) printf "<circle cx=\"%.3f\" cy=\"%.3f\" r=\"1\"/>\n", rand() * side, rand() * side
    print "</svg>" }' >"$3"
}

optimum_of() { awk -v f="$1.tsp" '$1 == f { print $4 }' "$tsplib/LENGTHS.txt"; }

threads=()
[[ -n ${THREADS:-} ]] && threads=(--threads "$THREADS")
echo "load: $(uptime)"
printf '%-10s %7s %-8s %8s %8s %14s %14s %8s %9s %6s %8s\n' \
  instance n mode seconds 'cpu s' length optimum/target '% above' crossings check 'peak MiB'

# run NAME FILE REFERENCE MODE OPTIONS...
run() {
  local name=$1 file=$2 reference=$3 mode=$4
  shift 4
  local tour=$work/$name.cyc
  /usr/bin/time -v -o "$work/time.txt" "$program" "${threads[@]}" "$@" "$file" "$tour" 2>"$work/summary.txt"
  local summary peak cpu n length crossings seconds check
  summary=$(tail -n 1 "$work/summary.txt")
  peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$work/time.txt")
  cpu=$(awk -F': ' '/(User|System) time/ { sum += $2 } END { print sum }' "$work/time.txt")
  n=$(sed -E 's/^brenvik-tour: ([0-9]+) dots.*/\1/' <<<"$summary")
  length=$(sed -E 's/.*length ([0-9.]+),.*/\1/' <<<"$summary")
  crossings=$(sed -E 's/.* ([0-9]+) crossings.*/\1/' <<<"$summary")
  seconds=$(sed -E 's/.*, ([0-9.]+) s$/\1/' <<<"$summary")
  check=$("$program" --check "$tour" "$file" >/dev/null 2>&1 && echo ok || echo FAILED)
  awk -v name="$name" -v n="$n" -v mode="$mode" -v s="$seconds" -v cpu="$cpu" -v len="$length" \
    -v ref="$reference" -v c="$crossings" -v check="$check" -v peak="$peak" 'BEGIN {
      printf "%-10s %7d %-8s %8.2f %8.2f %14.0f %14.0f %8.2f %9d %6s %8d\n", name, n, mode, s, cpu, len, ref,
             100 * (len - ref) / ref, c, check, peak }'
}

for name in usa13509 d15112 pla85900; do
  run "$name" "$tsplib/$name.tsp" "$(optimum_of "$name")" quick --quick
done
random_dot_file 100000 1 "$work/random100k.svg"
run random100k "$work/random100k.svg" "$(awk -v n=100000 -v s=$side 'BEGIN { print 0.7136 * sqrt(n * s * s) }')" \
  quick --quick
random_dot_file "$random_dots" 2 "$work/random.svg"
random_target=$(awk -v n="$random_dots" -v s=$side 'BEGIN { print 0.7136 * sqrt(n * s * s) }')
run random "$work/random.svg" "$random_target" quick --quick
if [[ ${QUICK_ONLY:-} == 1 ]]; then
  echo "load: $(uptime)"
  exit 0
fi
for seed in ${SEEDS:-1}; do
  for name in usa13509 d15112 pla85900; do
    run "$name" "$tsplib/$name.tsp" "$(optimum_of "$name")" "${seconds_tsplib}s/$seed" \
      --seconds "$seconds_tsplib" --seed "$seed"
  done
  run random "$work/random.svg" "$random_target" "${seconds_random}s/$seed" --seconds "$seconds_random" \
    --seed "$seed"
done
echo "load: $(uptime)"
