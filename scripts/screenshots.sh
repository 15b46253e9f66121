#!/usr/bin/env bash
# Takes the README's screenshots of the main window as a Japanese family sees
# it (LANG=ja_JP.UTF-8): a question answered, a test run with its score grid,
# the practice sheet, and the window at 200 %. Writes them into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --with-tests
export KUKU_BUILD=$PWD/build KUKU_DOCS=$PWD/docs
exec tests/support/with-pulse.sh bash docs/screenshots.sh
