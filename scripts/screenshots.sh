#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Takes the README's screenshots of the main window as a Japanese family sees
# it (LANG=ja_JP.UTF-8): a question answered, a test run with its score grid,
# the practice sheet, and the window at 200 %; then those of the report on a
# 1366 × 768 screen (docs/report-screenshots.sh) and of its class view
# (docs/class-screenshots.sh). Writes them into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --with-tests
export KUKU_BUILD=$PWD/build KUKU_DOCS=$PWD/docs
tests/support/with-pulse.sh bash docs/screenshots.sh
tests/support/with-pulse.sh bash docs/report-screenshots.sh
exec tests/support/with-pulse.sh bash docs/class-screenshots.sh
