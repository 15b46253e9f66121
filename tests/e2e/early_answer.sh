#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The answer history's file is opened once the window has been painted; what
# the child does before that waits in the history's queue. An answer given as
# soon as the window takes keys is in the history all the same: once while
# the program goes on (it is then killed), once with the window closed at
# once with 「はい」.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
cp "$KUKU_BUILD/kuku99-report" "$dir/"

# export_rows N: the history holds N answers (the CSV file has a header line).
export_rows() {
  (cd "$dir" && ./kuku99-report --export "$E2E_TMP/answers.csv") >/dev/null 2>&1 &&
    (($(wc -l <"$E2E_TMP/answers.csv") == $1 + 1))
}

step "an answer at once, then the program goes on until it is killed"
start_main "$dir"
type_text "$MAIN" "1"
wait_until "the answer in the history" export_rows 1
kill -KILL "$PROGRAM_PID"
wait_exit "$PROGRAM_PID"
grep -q ',1,1,1,right,' "$E2E_TMP/answers.csv" || fail "the history holds: $(cat "$E2E_TMP/answers.csv")"

step "an answer at once, then a close at once"
start_main "$dir"
type_text "$MAIN" "1"
close_with_yes
export_rows 2 || fail "after the close the history holds: $(cat "$E2E_TMP/answers.csv")"

log "passed"
