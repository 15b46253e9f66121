#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package: build/deb/kuku99_VERSION_amd64.deb with its
# source package (.dsc, .tar.xz) and .changes, from a clean copy of the
# project's files (what git tracks, and new files it does not ignore), then
# checks them with lintian: an error or a warning fails the build.
# Usage: scripts/package.sh [--no-lintian]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# The packages the package's build needs (debian/control's Build-Depends,
# debhelper, lintian) come from scripts/setup.sh's lists.
scripts/setup.sh --packaging
missing=$(dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p')
if [[ -n $missing ]]; then
  echo "package: the build needs $missing" >&2
  exit 1
fi

version=$(dpkg-parsechangelog -S Version)
out=$(realpath -m "${KUKU_BUILD:-build}")/deb
src=$out/kuku99-$version
rm -rf "$out"
mkdir -p "$src"
# Only the project's own files: no build folder, no editor's leftovers.
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [[ -e $f ]] && printf '%s\0' "$f"
done | tar --null -T - -cf - | tar -xf - -C "$src"

# The compiler cache of the project's own builds, where there is one: the
# package's build then compiles little that it has compiled before.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
  CCACHE_DIR=$(ccache -k cache_dir 2>/dev/null || true)
  [[ -n $CCACHE_DIR ]] && export CCACHE_DIR
fi
export DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}"
(cd "$src" && dpkg-buildpackage -us -uc --build=full) >"$out/build.log" 2>&1 || {
  tail -15 "$out/build.log" >&2
  echo "package: the build failed; its log is $out/build.log" >&2
  exit 1
}
rm -rf "$src"
deb=$(ls "$out"/kuku99_"$version"_*.deb)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"

if [[ ${1:-} != --no-lintian ]]; then
  # Every tag lintian shows at info level and above is printed; the build
  # fails on errors and warnings only.
  lintian --info --display-info --fail-on error,warning "$out"/kuku99_"$version"_*.changes
  echo "package: lintian found no error or warning"
fi
