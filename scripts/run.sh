#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the program if needed and starts it from its program folder, where it
# finds OK.WAV and NG.WAV and writes RecLog.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run: no display. 九九をおぼえよう！ is a desktop program and needs a graphical session."
  echo "run: to try it on a virtual display: apt-get install xvfb, then  xvfb-run -a scripts/run.sh"
  exit 1
fi
cd build
exec ./kuku99
