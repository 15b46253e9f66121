#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up to a viewable window: the program against a bare Qt program with
# as many widgets, each started as a new process on Xvfb with openbox and the
# accessibility bus, as on a family's desktop, until its window is viewable.
# Run as: tests/support/with-pulse.sh bash bench/viewable.sh   (scripts/bench.sh does)
# KUKU_BUILD is the build folder; VIEWABLE_RUNS sets the number of pairs.
source "$(dirname "$0")/../tests/e2e/lib.sh"

start_display
dir=$(new_program_folder prog)
bare="$E2E_TMP/bare"
mkdir -p "$bare"
cp "$KUKU_BUILD/bench/kuku_bare" "$bare/"
"$KUKU_BUILD/bench/kuku_viewable" "${VIEWABLE_RUNS:-21}" "$dir/kuku99" "$bare/kuku_bare"
