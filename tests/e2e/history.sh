#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The answer history keeps every answer as it is given: three answers, then
# the program is killed (SIGKILL: no close, no RecLog.txt), and
# kuku99-report --export finds all three with their times on screen and modes.
# An answer's time counts only while the window is active: none for the
# question shown at start-up and answered as the child's first action, and
# nothing for the time another window was in front.
# A history that cannot be written is said once, and the drill goes on.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
cp "$KUKU_BUILD/kuku99-report" "$dir/"
journal=$XDG_DATA_HOME/Rimpo/kuku99/journal.sqlite

step "three answers in free practice and a test run, then SIGKILL"
start_main "$dir"
type_text "$MAIN" "1"        # 1x1 right, the child's first action: no time
type_text "$MAIN" "+"        # 1x2
xmessage -name kuku-e2e-elsewhere "another window" >/dev/null 2>&1 &
E2E_PIDS+=($!)
wait_window '^kuku-e2e-elsewhere$'
focus "$WID"
sleep 3                      # the child is in another window
focus "$MAIN"
type_text "$MAIN" "5"        # 1x2 wrong: the time away does not count
click_toggle test
type_text "$MAIN" "*"        # 1x1 shown, in the test run
wait_shows answer "1"
# Each answer is on disk a moment after it is given; the kill comes once the
# third can be read back, while the program still runs.
answers_on_disk() {
  (cd "$dir" && ./kuku99-report --export "$E2E_TMP/live.csv") >/dev/null 2>&1 &&
    (($(wc -l <"$E2E_TMP/live.csv") == 4))
}
wait_until "three answers in the journal" answers_on_disk
kill -KILL "$PROGRAM_PID"
wait_exit "$PROGRAM_PID"
[[ ! -e $dir/RecLog.txt ]] || fail "a killed program wrote RecLog.txt"
[[ -f $journal ]] || fail "no journal at $journal"

step "the export holds the three answers"
(cd "$dir" && ./kuku99-report --export "$E2E_TMP/answers.csv") >"$E2E_TMP/export.log" 2>&1 ||
  fail "kuku99-report --export failed: $(cat "$E2E_TMP/export.log")"
# A byte-order mark and CR LF line ends, for a spreadsheet on Windows.
[[ $(head -c 3 "$E2E_TMP/answers.csv" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "the CSV has no byte-order mark"
(($(grep -c $'\r$' "$E2E_TMP/answers.csv") == 4)) || fail "the CSV's lines do not end in CR LF"
mapfile -t CSV < <(tail -c +4 "$E2E_TMP/answers.csv" | tr -d '\r')
[[ ${CSV[0]} == "time,dan,kake,typed,result,ms,mode" ]] || fail "CSV header: '${CSV[0]}'"
((${#CSV[@]} == 4)) || fail "expected three answers, the export holds: ${CSV[*]}"
today=$(date +%Y-%m-%d)
expect_row() { # expect_row N PATTERN (an extended regex for the row after the time)
  local row=${CSV[$1]}
  [[ $row =~ ^${today}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]{3})?[+-][0-9]{2}:[0-9]{2},(.*)$ ]] ||
    fail "row $1 has no ISO 8601 time with its offset: '$row'"
  [[ ${BASH_REMATCH[2]} =~ ^$2$ ]] || fail "row $1 reads '$row', expected '$2' after the time"
}
expect_row 1 '1,1,1,right,,free'
expect_row 2 '1,2,5,wrong,[0-9]+,free'
expect_row 3 '1,1,,shown,[0-9]+,test'
away_ms=$(cut -d, -f6 <<<"${CSV[2]}")
log "1x2 was answered $away_ms ms after it was shown, 3 s of it in another window"
((away_ms < 2500)) || fail "the time in another window was counted: $away_ms ms"

step "a history that cannot be written: said once, the drill goes on"
rm -rf "$XDG_DATA_HOME"
mkdir -p "$XDG_DATA_HOME/Rimpo"
echo "not a folder" >"$XDG_DATA_HOME/Rimpo/kuku99"   # a file where its folder should be
start_program "$dir"
wait_window "$MAIN_TITLE" "$PROGRAM_PID"
MAIN=$WID
wait_window '^九九をおぼえよう！$' "$PROGRAM_PID"
box=$WID
expect_box_text "$box" "九九のきろく $XDG_DATA_HOME/Rimpo/kuku99/journal.sqlite に書き込めません。練習はこのまま続けられます."
keys "$box" Return
wait_window_gone '^九九をおぼえよう！$' "$PROGRAM_PID"
type_text "$MAIN" "1+2"
close_with_yes
window_gone '^九九をおぼえよう！$' "$PROGRAM_PID" || fail "a second error box"
expect_reclog "$dir/RecLog.txt" "@ [スタート]" "1 : 1 * 1 = 1 -> ○" "2 : 1 * 2 = 2 -> ○" "@ [エンド]"

log "passed"
