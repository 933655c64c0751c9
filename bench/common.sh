# The start every whole-program benchmark shares; sourced by bench/run.sh, bench/stipple_bench.sh and
# bench/plot_bench.sh. Sets root (the repository, also the working directory) and release (its release
# build).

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
