# The start every whole-program benchmark shares, and its one way of timing a program; sourced by
# bench/run.sh, bench/stipple_bench.sh, bench/colour_bench.sh, bench/plot_bench.sh,
# bench/plot_pens_bench.sh, bench/tour_bench.sh and bench/web_bench.sh (whose bench/web_bench.mjs times
# the native programs through timed_run). Sets root (the repository, also the working directory) and
# release (its release build).

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
release=$root/build/release

# Ends the benchmark unless every tool given is there.
needs_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "bench/$(basename "$0") needs $tool" >&2; exit 2; }
  done
}

# Sets work: KEEP_DIR when given (kept afterwards), else a temporary directory removed at the end.
make_work_dir() {
  if [[ $# -ge 1 ]]; then
    work=$(mkdir -p "$1" && cd "$1" && pwd)
  else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
  fi
}

# The release preset, but only the targets given, so that no other target can hold the benchmark up;
# the build's output goes to $work/build.log and shows only when it fails.
build_release() {
  echo "building the release ..." >&2
  { cmake --preset release && cmake --build --preset release --target "$@"; } \
    >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
}

# render_drawing DOTS TOUR PNG: brenvik's +w drawing of the dots along the tour, rendered black on white
# in the dots' own frame (the photograph's pixels, for brenvik-stipple's dots at their default width).
# brenvik moves the drawing so that the smallest centre lies 10 units from the corner; a view box on the
# dots' frame puts it back. Paths absolute; needs $work.
render_drawing() {
  local dots=$1 tour=$2 png=$3 dir
  dir=$(mktemp -d "$work/render.XXXXXX")
  (cd "$dir" && "$release/brenvik" "$dots" "$tour" +w >/dev/null)
  python3 - "$dots" "$dir/tsp_art.svg" "$dir/framed.svg" <<'PY'
import re, sys
dots = open(sys.argv[1]).read()
width, height = (float(v) for v in re.search(r'width="([\d.]+)" height="([\d.]+)"', dots).groups())
xs = [float(v) for v in re.findall(r'cx="([\d.]+)"', dots)] or [10]
ys = [float(v) for v in re.findall(r'cy="([\d.]+)"', dots)] or [10]
drawing = open(sys.argv[2]).read()
root = re.search(r"<svg[^>]*>", drawing).group(0)
framed = re.sub(r'\s(width|height|viewBox)="[^"]*"', "", root)
framed = framed[:-1] + f' width="{width:g}" height="{height:g}" viewBox="{10 - min(xs):g} {10 - min(ys):g} {width:g} {height:g}">'
open(sys.argv[3], "w").write(drawing.replace(root, framed, 1))
PY
  rsvg-convert -b white "$dir/framed.svg" -o "$png"
  rm -rf "$dir"
}

# timed_run FILE COMMAND...: one run of COMMAND, its output going where the caller sends it; appends
# "wall_seconds processor_seconds peak_MiB" (processor: user + system) to FILE. The shell's own timer
# gives milliseconds, which short runs need; GNU time gives the peak. Fails as the command does.
timed_run() {
  local file=$1 status=0 wall user system peak TIMEFORMAT='%3R %3U %3S'
  shift
  { time /usr/bin/time -f %M -o "$file.peak" "$@" 2>&3 || status=$?; } 3>&2 2>"$file.clock"
  if [[ $status == 0 ]]; then
    read -r wall user system <"$file.clock"
    read -r peak <"$file.peak"
    awk -v w="$wall" -v u="$user" -v s="$system" -v p="$peak" \
      'BEGIN { printf "%.3f %.3f %.1f\n", w, u + s, p / 1024 }' >>"$file"
  fi
  rm -f "$file.clock" "$file.peak"
  return "$status"
}

# run_medians FILE: the median wall and processor seconds of the runs timed_run wrote to FILE, and
# their largest peak memory, as "wall_seconds processor_seconds peak_MiB".
run_medians() {
  local column
  for column in 1 2; do
    cut -d' ' -f"$column" "$1" | sort -g |
      awk '{ v[NR] = $1 } END { printf "%.3f ", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
  done
  awk '$3 > peak { peak = $3 } END { printf "%.1f\n", peak }' "$1"
}

# time_runs RUNS FILE COMMAND...: RUNS runs of COMMAND through timed_run into FILE (emptied first), its
# output thrown away, then their medians as run_medians prints them.
time_runs() {
  local runs=$1 file=$2 i
  shift 2
  : >"$file"
  for ((i = 0; i < runs; ++i)); do timed_run "$file" "$@" >/dev/null 2>&1 || return; done
  run_medians "$file"
}
