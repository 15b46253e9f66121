#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A start right after a close opens the drill, however long the closing
# program takes over its last snapshot in the class folder: a child's journal
# of a million answers, and the snapshot file held by another computer's
# snapshot when the window closes. The closing program has let go of the
# single-instance lock by then, it says in its log where the session's
# answers went, and they reach the class folder.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
share=$E2E_TMP/share
mkdir -p "$share"
journal=$XDG_DATA_HOME/Rimpo/kuku99/journal.sqlite
snapshot=$share/たろう.sqlite
mkdir -p "$XDG_CONFIG_HOME/Rimpo" "$(dirname "$journal")"
printf '[General]\nclassFolder=%s\npublishSeconds=1\n\n[children]\n1=たろう\n' "$share" \
  >"$XDG_CONFIG_HOME/Rimpo/kuku99.ini"

# A million answers of the past two years, one a minute, as the program
# writes them.
sqlite3 "$journal" <<SQL
PRAGMA application_id = $((0x6B756B75));
PRAGMA user_version = 1;
CREATE TABLE entry (id INTEGER PRIMARY KEY, t INTEGER NOT NULL, utc_offset INTEGER NOT NULL,
  kind INTEGER NOT NULL CHECK (kind BETWEEN 0 AND 6), dan INTEGER CHECK (dan BETWEEN 1 AND 9),
  kake INTEGER CHECK (kake BETWEEN 1 AND 9), typed TEXT, result INTEGER CHECK (result BETWEEN 0 AND 2),
  ms INTEGER, mode INTEGER CHECK (mode BETWEEN 0 AND 3));
WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n LIMIT 1000000)
INSERT INTO entry (t, utc_offset, kind, dan, kake, typed, result, ms, mode)
  SELECT $(( ($(date +%s) - 2 * 365 * 86400) * 1000 )) + x * 60000, 32400, 0, x % 9 + 1, x / 9 % 9 + 1,
         (x % 9 + 1) * (x / 9 % 9 + 1), 0, 1500, 0 FROM n;
SQL
entries_in() { sqlite3 -cmd '.timeout 5000' "$1" 'SELECT count(*) FROM entry' 2>/dev/null; }
same_count() { [[ $(entries_in "$snapshot") == "$(entries_in "$journal")" ]]; }

step "the child practises; the class folder holds the whole history"
start_main "$dir"
type_text "$MAIN" "1"
wait_shows mark "○"
wait_until "the snapshot to hold the whole history" same_count

step "the close while another computer holds the snapshot: a start at once opens the drill"
# Another computer's snapshot of the same child holds the file for 8 s.
(echo 'BEGIN IMMEDIATE;'; sleep 8; echo 'COMMIT;') | sqlite3 "$snapshot" &
holder=$!
E2E_PIDS+=("$holder")
sleep 0.5
type_text "$MAIN" "+2"
wait_shows answer "2"
first=$PROGRAM_PID
first_log=$E2E_TMP/program-$E2E_NPROG.log
confirm_close
wait_window_gone "$MAIN_TITLE" "$first"
start_program "$dir"
second=$PROGRAM_PID
wait_until "a window of the second start" window_shown "$MAIN_TITLE|^Rimpo\$" "$second"
window_shown '^Rimpo$' "$second" && fail "the start right after the close was refused as a second copy"
MAIN=$(windows "$MAIN_TITLE" "$second" | head -n1)
wait_exit "$first"
((EXIT_CODE == 0)) || fail "the closed program ended with status $EXIT_CODE"
grep -qE "the class folder holds every answer of this session|the next start publishes it" "$first_log" ||
  fail "the closed program's log does not say where the session's answers went"
wait "$holder" 2>/dev/null || true

step "the session closed meanwhile reaches the class folder"
wait_until "the snapshot to hold every entry" same_count
wait_until "the main window to be active" is_active "$MAIN"
close_with_yes
same_count || fail "the last snapshot holds $(entries_in "$snapshot") entries, the history $(entries_in "$journal")"
[[ $(sqlite3 -cmd '.timeout 5000' "$snapshot" 'PRAGMA integrity_check') == ok ]] || fail "the snapshot is not whole"
left=$(find "$share" -mindepth 1 -printf '%f ')
[[ $left == "たろう.sqlite " ]] || fail "files left in the class folder: $left"

log "passed"
