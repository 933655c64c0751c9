# shellcheck shell=bash disable=SC2034
# Sourced by the installation tests: a temporary folder removed at the end, the four programs, and
# checks that count and show each failure (the test then ends with status 1 in `finish`).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
programs=(brenvik brenvik-plot brenvik-stipple brenvik-tour) # as LC_ALL=C sort orders them
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Compares two texts and shows their difference.
same() { # WHAT EXPECTED ACTUAL
  [[ "$2" == "$3" ]] || fail "$1" "$(diff <(echo "$2") <(echo "$3") || true)"
}

# Runs a command with its output in $work/LOG, shown only when it fails; a failure ends the test.
quietly() { # LOG COMMAND...
  local log=$work/$1
  shift
  "$@" >"$log" 2>&1 || {
    cat "$log" >&2
    exit 1
  }
}

finish() {
  ((failures == 0)) || exit 1
}
