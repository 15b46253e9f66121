#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what the tests need, builds, and runs every test: unit tests,
# window tests on the offscreen platform, the sound test against a private
# PulseAudio server, and the end-to-end tests on a real X server (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --with-tests
cd build
exec ctest --output-on-failure --timeout 600 -j2
