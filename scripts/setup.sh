#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages the program needs (only those missing), then
# configures and builds it in build/. Quiet when everything is up to date.
# Usage: scripts/setup.sh [--with-tests | --packaging]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 libsndfile1-dev libpulse-dev
  libicu-dev libqt6sql6-sqlite libsqlite3-dev qt6-charts-dev libqt6opengl6-dev
  fonts-ipafont-gothic qt6-translations-l10n qt6-wayland libkakasi2 kakasi-dic)
# The Debian package's build and checks (scripts/package.sh), which the tests
# run too.
packaging=(debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils reuse)
if [[ ${1:-} == --packaging ]]; then
  packages+=("${packaging[@]}")
fi
if [[ ${1:-} == --with-tests ]]; then
  packages+=("${packaging[@]}" debootstrap)
  packages+=(xvfb xauth openbox xdotool x11-utils imagemagick
    pulseaudio pulseaudio-utils sox libbenchmark-dev libxcb1-dev
    python3-pyatspi at-spi2-core dbus-x11 locales poppler-utils sqlite3
    orca speech-dispatcher speech-dispatcher-espeak-ng procps
    sway wtype grim qt6-multimedia-dev faketime desktop-file-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The package's build makes a build of its own.
[[ ${1:-} == --packaging ]] && exit 0

# The tests run the program as families run it: in the Japanese locale, and in
# a few others whose date and time look different.
if [[ ${1:-} == --with-tests ]]; then
  wanted=(ja_JP.UTF-8 en_US.UTF-8 de_DE.UTF-8)
  have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-')
  gen=()
  for l in "${wanted[@]}"; do
    n=$(tr 'A-Z' 'a-z' <<<"$l" | tr -d '-')
    grep -qx "$n" <<<"$have" || gen+=("$l")
  done
  if ((${#gen[@]})); then
    echo "setup: generating the locales ${gen[*]}"
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    for l in "${gen[@]}"; do
      $sudo localedef -i "${l%%.*}" -f UTF-8 "$l" >/dev/null 2>&1 ||
        $sudo localedef -i "${l%%.*}" -c -f UTF-8 "$l" >/dev/null 2>&1 || true
    done
  fi
fi

# The tests' build makes every compiler warning an error (a build made for
# the tests stays so, so that running the program after them rebuilds nothing).
configure=()
[[ -f build/build.ninja ]] || configure=(-DKUKU_WERROR=OFF)
if [[ ${1:-} == --with-tests ]] && ! grep -qsx "KUKU_WERROR:BOOL=ON" build/CMakeCache.txt; then
  configure=(-DKUKU_WERROR=ON)
fi
if ((${#configure[@]})); then
  if ! out=$(cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" 2>&1); then
    echo "$out"
    exit 1
  fi
fi
echo "setup: packages present; building in build/"
if ! out=$(cmake --build build 2>&1); then
  echo "$out"
  exit 1
fi
