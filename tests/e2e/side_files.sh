#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The files beside the answer history damaged while the program runs, as a
# mischievous classmate would: `: > journal.sqlite-shm` (which ended the
# program with SIGBUS when the history kept its index in a file mapped into
# memory), an emptied -wal, garbage in -journal. The program goes on answering
# and writes RecLog.txt at the close; the history keeps every answer. A
# history of an earlier version (in WAL mode) is kept and goes on. A folder in
# the -journal's place is said once, and the answers are written once it is
# gone.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
cp "$KUKU_BUILD/kuku99-report" "$dir/"
journal=$XDG_DATA_HOME/Rimpo/kuku99/journal.sqlite

answers_in_journal() { # the number of answers in the history, read as the report reads it
  (cd "$dir" && ./kuku99-report --export - "$journal") | tail -n +2 | wc -l
}
alive() {
  process_gone "$PROGRAM_PID" && {
    wait "$PROGRAM_PID" 2>/dev/null
    fail "the program ended (status $?) after $1"
  }
  return 0
}

step "a history of an earlier version, in WAL mode"
start_main "$dir"
type_text "$MAIN" "1"                   # 1 x 1
wait_shows mark "○"
close_with_yes
[[ $(sqlite3 "$journal" 'PRAGMA journal_mode = WAL') == wal ]] || fail "the history could not be put into WAL mode"

step "the side files damaged while the program runs"
start_main "$dir"
wait_until "the history to be turned back from WAL" test ! -e "$journal-wal"
: >"$journal-shm"
type_text "$MAIN" "+2"                  # 1 x 2
wait_shows mark "○"
alive "the -shm file was emptied"
: >"$journal-wal"
head -c 8192 /dev/urandom >"$journal-journal"
type_text "$MAIN" "+3"                  # 1 x 3
wait_shows mark "○"
type_text "$MAIN" "+4"                  # 1 x 4
wait_shows mark "○"
alive "the -wal and -journal files were damaged"
wait_until "three more answers in the history" test "$(answers_in_journal)" -eq 4

step "a folder in the -journal's place: said once, the drill goes on"
rm -f "$journal-journal"
mkdir "$journal-journal"
type_text "$MAIN" "+5"                  # 1 x 5
wait_shows mark "○"
# The box comes when the child is not typing: at once here, or once the next
# question is shown.
box_shown() { window_shown "$APP_TITLE" "$PROGRAM_PID"; }
deadline=$((SECONDS + 5))
until box_shown || ((SECONDS >= deadline)); do sleep 0.1; done
box_shown || type_text "$MAIN" "+"
wait_window "$APP_TITLE" "$PROGRAM_PID"
expect_box_text "$WID" "九九のきろく $journal に書き込めません。練習はこのまま続けられます."
keys "$WID" Return
wait_window_gone "$APP_TITLE" "$PROGRAM_PID"
rmdir "$journal-journal"
click_row 2
type_text "$MAIN" "2"                   # 2 x 1
wait_shows mark "○"
alive "the -journal was a folder"

step "the close writes RecLog.txt; the history holds every answer"
close_with_yes
expect_reclog "$dir/RecLog.txt" "@ [スタート]" "1 : 1 * 2 = 2 -> ○" "2 : 1 * 3 = 3 -> ○" "3 : 1 * 4 = 4 -> ○" \
  "4 : 1 * 5 = 5 -> ○" "5 : 2 * 1 = 2 -> ○" "@ [エンド]"
window_gone "$APP_TITLE" "$PROGRAM_PID" || fail "a second error box"
[[ $(sqlite3 "$journal" 'PRAGMA integrity_check') == ok ]] || fail "the history is damaged"
[[ $(sqlite3 "$journal" 'PRAGMA journal_mode') == delete ]] || fail "the history is still in WAL mode"
got=$( (cd "$dir" && ./kuku99-report --export - "$journal") | tail -n +2 | cut -d, -f2-5 | xargs)
[[ $got == "1,1,1,right 1,2,2,right 1,3,3,right 1,4,4,right 1,5,5,right 2,1,2,right" ]] ||
  fail "the history holds: $got"

log "passed"
