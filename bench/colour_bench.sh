#!/usr/bin/env bash
# brenvik-stipple --pens: how faithful a drawing in colour is, and what the separation costs. Prints one
# table with the targets marked met or MISSED.
#   Fidelity, on the colour photographs coffee.png, chelsea.png and astronaut.png at 20,000 dots in all:
#   each pen's dots toured by brenvik-tour --quick, drawn by brenvik +w and rendered in the photograph's
#   pixels (render_drawing), the layers overprinted in the pens' colours and compared with the
#   photograph by brenvik-colour-fidelity (mean CIE76 difference in Lab after a blur of one mean dot
#   spacing), against the one-black-pen drawing of the same photograph and count, with the difference's
#   parts in lightness and in colour. Also one black pen through the separation (--pens '#000000'),
#   which shows what the calibration alone gives, and three pens of one's own (a brown, a blue and a
#   black). Target: cmyk at most 0.7 x one pen's difference on every photograph (stretch 0.5 x).
#   Beside it, how well one pen's and cmyk's drawings keep the photograph's tones (the correlation of
#   their lightness, as for camera.png below): a drawing laid dark all over comes nearer a dark
#   photograph on average while losing the picture, and only this shows it.
#   Tone, on the grey camera.png: cmyk against one pen by the tone of the finished drawing (as
#   bench/stipple_bench.sh measures it, after a blur of two spacings). Target: an error no larger.
#   Time: processor seconds (user + system, --threads 1) of stippling 100,000 dots with one pen and with
#   cmyk, run alternately RUNS times (default 3), medians. Target: cmyk at most 1.3 x.
# Usage: bench/colour_bench.sh [KEEP_DIR]   (IMAGES=DIR for other photographs, RUNS=N)
set -euo pipefail

source "$(dirname "$0")/common.sh"
images=${IMAGES:-$root/../shared/images}
runs=${RUNS:-3}
count=20000

needs_tools python3 rsvg-convert /usr/bin/time
make_work_dir "$@"

build_release brenvik brenvik-tour brenvik-stipple brenvik-colour-fidelity
stipple=$release/stipple/brenvik-stipple
tour=$release/tour/brenvik-tour
fidelity=$release/bench/brenvik-colour-fidelity

# measure NAME PHOTO [STIPPLE OPTIONS...]: stipples PHOTO into $work/NAME/dots.svg (or a file per pen),
# tours and renders every file with dots, and writes the figures to $work/NAME.figures.
measure() {
  local name=$1 photo=$2 dir=$work/$1 dots colour layers=()
  shift 2
  mkdir -p "$dir"
  "$stipple" --threads 2 "$@" "$photo" "$count" "$dir/dots.svg" 2>"$dir/stipple.log"
  for dots in "$dir"/dots*.svg; do
    grep -q '<circle' "$dots" || continue
    colour=$(grep -om1 'fill="#[0-9a-f]*"' "$dots" | cut -d'"' -f2 || true)
    "$tour" --quick "$dots" 2>/dev/null
    render_drawing "$dots" "${dots%.svg}.cyc" "${dots%.svg}.png"
    layers+=("${dots%.svg}.png" "${colour:-#000000}")
  done
  local spacing
  spacing=$(python3 -c "import math, struct, sys; w, h = struct.unpack('>II', open(sys.argv[1], 'rb').read()[16:24]); print(math.sqrt(w * h / $count))" "$photo")
  "$fidelity" "$spacing" "$photo" "${layers[@]}" >"$work/$name.figures"
}

photos=()
for photo in coffee chelsea astronaut; do
  [[ -f $images/$photo.png ]] && photos+=("$photo")
done
[[ -f $images/camera.png && ${#photos[@]} -gt 0 ]] ||
  { echo "bench/colour_bench.sh needs camera.png and colour photographs in $images (IMAGES=DIR)" >&2; exit 2; }
for photo in "${photos[@]}"; do
  echo "drawing $photo ..." >&2
  measure "${photo}_one" "$images/$photo.png"
  measure "${photo}_black" "$images/$photo.png" --pens '#000000'
  measure "${photo}_cmyk" "$images/$photo.png" --pens cmyk
  measure "${photo}_own" "$images/$photo.png" --pens '#8b4513,#1f4e9c,#000000'
done
echo "drawing camera ..." >&2
measure camera_one "$images/camera.png"
measure camera_cmyk "$images/camera.png" --pens cmyk

# Alternating runs through common.sh's timed_run, so that a change in the machine's load falls on both;
# their medians in NAME.medians.
for photo in "${photos[@]}"; do
  echo "timing $photo ..." >&2
  one="$work/time_${photo}_one" cmyk="$work/time_${photo}_cmyk"
  : >"$one.times"
  : >"$cmyk.times"
  for ((r = 0; r < runs; r++)); do
    timed_run "$one.times" "$stipple" --threads 1 "$images/$photo.png" 100000 "$work/time.svg" >/dev/null 2>&1
    timed_run "$cmyk.times" "$stipple" --threads 1 --pens cmyk "$images/$photo.png" 100000 "$work/time.svg" >/dev/null 2>&1
  done
  run_medians "$one.times" >"$one.medians"
  run_medians "$cmyk.times" >"$cmyk.medians"
done

python3 - "$work" "${photos[@]}" <<'PY' | tee "$work/table.txt"
import datetime, subprocess, sys
work, photos = sys.argv[1], sys.argv[2:]
def figures(name):
    words = open(f"{work}/{name}.figures").read().split()
    return {words[i]: float(words[i + 1]) for i in range(0, len(words), 2)}
def pens(name):
    line = open(f"{work}/{name}/stipple.log").read().strip()
    return line[line.find("(") + 1:line.find(")")] if "(" in line else ""
commit = subprocess.run(["git", "describe", "--always", "--dirty"], capture_output=True, text=True).stdout.strip()
load = open("/proc/loadavg").read().split()[0]
print(f"brenvik-stipple --pens {commit}, {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC, load {load}")
print("mean CIE76 difference after a blur of one dot spacing, 20,000 dots in all (its parts: lightness / colour)")
print(f"{'photograph':<12} {'one pen':>17} {'#000000':>17} {'cmyk':>17} {'ratio':>6} {'3 own pens':>17} {'tone one/cmyk':>13}  cmyk dots")
misses = []
def cell(f):
    return f"{f['de']:6.2f} ({f['de_lightness']:4.1f}/{f['de_colour']:4.1f})"
for photo in photos:
    one, black, cmyk, own = (figures(f"{photo}_{kind}") for kind in ("one", "black", "cmyk", "own"))
    ratio = cmyk["de"] / one["de"]
    tone = f"{one['tone_correlation']:.3f}/{cmyk['tone_correlation']:.3f}"
    print(f"{photo:<12} {cell(one):>17} {cell(black):>17} {cell(cmyk):>17} {ratio:>6.2f} {cell(own):>17} {tone:>13}  {pens(f'{photo}_cmyk')}")
    if ratio > 0.7: misses.append(f"{photo}: cmyk {ratio:.2f} x one pen (target 0.7)")
    elif ratio > 0.5: print(f"  {photo}: target met, stretch (0.5 x) not")
one, cmyk = figures("camera_one"), figures("camera_cmyk")
print(f"camera.png tone of the drawing (blur of two spacings): one pen correlation {one['tone_correlation']:.4f} error {one['tone_error']:.4f}; "
      f"cmyk correlation {cmyk['tone_correlation']:.4f} error {cmyk['tone_error']:.4f}; cmyk dots {pens('camera_cmyk')}")
if cmyk["tone_error"] > one["tone_error"]: misses.append("camera.png: cmyk tone error above one pen's")
print("stippling 100,000 dots, --threads 1, processor seconds (wall), medians")
for photo in photos:
    medians = {kind: open(f"{work}/time_{photo}_{kind}.medians").read().split() for kind in ("one", "cmyk")}
    wall = {kind: float(medians[kind][0]) for kind in medians}
    cpu = {kind: float(medians[kind][1]) for kind in medians}
    print(f"{photo:<12} one pen {cpu['one']:.2f} ({wall['one']:.2f}) cmyk {cpu['cmyk']:.2f} ({wall['cmyk']:.2f}) ratio {cpu['cmyk'] / cpu['one']:.2f}")
    if cpu["cmyk"] > 1.3 * cpu["one"]: misses.append(f"{photo}: cmyk stippling {cpu['cmyk'] / cpu['one']:.2f} x one pen (target 1.3)")
print("targets: " + ("all met" if not misses else "MISSED " + "; ".join(misses)))
PY
