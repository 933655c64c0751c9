#!/usr/bin/env bash
# Builds the Debian package from this build and checks it: the programs, the manual pages and the
# documents at their places with their modes, the licence and credits as Debian's copyright file, the
# project's version, and the shared libraries the companions link among the dependencies.
# Usage: package_test.sh CPACK BUILD_DIR VERSION COPYRIGHT_FILE
set -euo pipefail
cpack=$1 build=$2 version=$3 copyright=$4

# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$(dirname "$0")/checks.sh"

quietly cpack.log "$cpack" -G DEB -B "$work" --config "$build/CPackConfig.cmake"
deb=$work/brenvik_${version}_$(dpkg --print-architecture).deb
[[ -f "$deb" ]] || {
  echo "no $deb: $(ls "$work")" >&2
  exit 1
}

expected=$( (
  for p in "${programs[@]}"; do echo "-rwxr-xr-x root/root ./usr/bin/$p"; done
  for f in LICENSE README.md copyright; do echo "-rw-r--r-- root/root ./usr/share/doc/brenvik/$f"; done
  for p in "${programs[@]}"; do echo "-rw-r--r-- root/root ./usr/share/man/man1/$p.1.gz"; done
) | LC_ALL=C sort -k3)
# Mode, owner and path of every file (not folder) in the package.
same "files in the package" "$expected" \
  "$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | LC_ALL=C sort -k3)"

same "package and version" "$(printf 'Package: brenvik\nVersion: %s' "$version")" \
  "$(dpkg-deb --field "$deb" Package Version)"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libpng16-16 libjpeg62-turbo libpolyclipping; do
  [[ ", $depends" == *", $library"* ]] || fail "Depends lacks $library: $depends"
done

cmp -s "$copyright" <(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/brenvik/copyright) ||
  fail "the package's copyright file is not packaging/copyright"

finish
echo "packaged: $(basename "$deb"), Depends: $depends"
