#!/usr/bin/env bash
# Installs this build into a temporary prefix and checks what a user gets there: exactly the programs,
# the manual pages and the documents at their places; pages that render without a warning, carry the
# version, have the usual sections and list exactly the options of their program's --help; and
# programs that run from there, from a fresh folder, without the source or build tree.
# Usage: install_test.sh CMAKE BUILD_DIR VERSION BUILT_BRENVIK
set -euo pipefail
cmake=$1 build=$2 version=$3 built_brenvik=$4

# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$(dirname "$0")/checks.sh"
prefix=$work/prefix

quietly install.log "$cmake" --install "$build" --prefix "$prefix"

expected=$( (
  for p in "${programs[@]}"; do echo "bin/$p"; done
  echo share/doc/brenvik/LICENSE
  echo share/doc/brenvik/README.md
  for p in "${programs[@]}"; do echo "share/man/man1/$p.1.gz"; done
) | LC_ALL=C sort)
same "installed files" "$expected" "$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
grep -qF "apt install ./brenvik_${version}_amd64.deb" "$prefix/share/doc/brenvik/README.md" ||
  fail "README's Installing section does not name the package of version $version"
for p in "${programs[@]}"; do
  [[ -x "$prefix/bin/$p" ]] || fail "bin/$p is not executable"
  # A run path into the build tree would make the installed program depend on it.
  ! readelf -d "$prefix/bin/$p" | grep -Eq 'RPATH|RUNPATH' || fail "bin/$p carries a run path"
done

# --- Manual pages -------------------------------------------------------------------------------

# The option names in the tags of a help text's option lines ("  --rmin L, --rmax L    text").
help_options() {
  sed -nE 's/^ +(-[^ ].*)$/\1/p' | sed -E 's/  .*//' | grep -oE '(^|[ ,])--?[A-Za-z0-9][-A-Za-z0-9]*' |
    tr -d ' ,' | LC_ALL=C sort -u
}
# The option names in the tags (the line after each .TP) of a page's OPTIONS section.
page_options() {
  awk '/^\.SH/ { inside = ($0 ~ /^\.SH "?OPTIONS"?$/) } inside && tagged { print } { tagged = /^\.TP/ }' |
    sed -E 's/\\-/-/g; s/\\f[BIRP]//g' | grep -oE '(^|[ ,])--?[A-Za-z0-9][-A-Za-z0-9]*' | tr -d ' ,' |
    LC_ALL=C sort -u
}

for p in "${programs[@]}"; do
  page=$work/$p.1
  gzip -dc "$prefix/share/man/man1/$p.1.gz" >"$page"
  warnings=$(groff -man -ww -z "$page" 2>&1) || fail "$p.1 does not render"
  same "warnings rendering $p.1" "" "$warnings"

  title=$(grep -m1 '^\.TH' "$page" || true)
  [[ "$title" == *"\"$p $version\""* ]] || fail "$p.1 does not carry version $version: $title"
  sections=$(sed -nE 's/^\.SH "?([^"]*)"?$/\1/p' "$page" | grep -xE 'NAME|SYNOPSIS|DESCRIPTION|OPTIONS|EXIT STATUS|EXAMPLES|SEE ALSO')
  same "sections of $p.1" "$(printf '%s\n' NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' EXAMPLES 'SEE ALSO')" "$sections"
  see_also=$(sed -n '/^\.SH "\{0,1\}SEE ALSO/,$p' "$page" | sed -nE 's/^\.BR ([a-z\\-]+) \(1\).*/\1/p' | sed 's/\\-/-/g' | LC_ALL=C sort)
  same "SEE ALSO of $p.1" "$(printf '%s\n' "${programs[@]}" | grep -vx "$p")" "$see_also"

  if [[ $p != brenvik ]]; then # brenvik has no --help: its page describes its one option by hand
    same "options of $p.1 against $p --help" "$("$prefix/bin/$p" --help | help_options)" "$(page_options <"$page")"
  fi
done

# --- The installed programs, run from a fresh folder ----------------------------------------------

run=$work/run
mkdir "$run"
cd "$run"
for p in brenvik-stipple brenvik-tour brenvik-plot; do
  same "$p --version" "$p $version" "$("$prefix/bin/$p" --version)"
done

# A grey ramp, 16 by 8 pixels, dark on the left.
{
  echo "P2 16 8 255"
  for ((y = 0; y < 8; y++)); do
    for ((x = 0; x < 16; x++)); do printf '%d ' $((x * 17)); done
    echo
  done
} >ramp.pgm
"$prefix/bin/brenvik-stipple" ramp.pgm 30 dots.svg 2>stipple.log || fail "brenvik-stipple: $(cat stipple.log)"
same "dots written by brenvik-stipple" 30 "$(grep -c '<circle' dots.svg || true)"
"$prefix/bin/brenvik-tour" --iterations 20 dots.svg 2>tour.log || fail "brenvik-tour: $(cat tour.log)"
same "tour written by brenvik-tour" "$(seq 0 29)" "$(LC_ALL=C sort -n dots.cyc)"
"$prefix/bin/brenvik-plot" --width 50mm dots.svg dots.cyc plot.svg 2>plot.log || fail "brenvik-plot: $(cat plot.log)"
grep -q '<path' plot.svg || fail "brenvik-plot wrote no path"

# brenvik draws the dots and the tour the same as the program in the build tree.
mkdir installed built
(cd installed && "$prefix/bin/brenvik" ../dots.svg ../dots.cyc +w >console.txt) || fail "installed brenvik failed"
(cd built && "$built_brenvik" ../dots.svg ../dots.cyc +w >console.txt) || fail "brenvik in the build tree failed"
same "installed brenvik's last line" " svg succesfull created (tsp_art.svg)..." "$(tail -n 1 installed/console.txt)"
cmp -s installed/console.txt built/console.txt || fail "brenvik's console differs when installed"
cmp -s installed/tsp_art.svg built/tsp_art.svg || fail "brenvik's drawing differs when installed"

finish
echo "installed: ${programs[*]}, their manual pages, README.md and LICENSE"
