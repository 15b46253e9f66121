#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A class folder on a file system of its own (a tmpfs standing for the
# school's share): the drill publishes the child's history there as
# NAME.sqlite, a journal SQLite calls whole while the child goes on
# answering (read as the teacher's report reads it, with SQLite's locks). The
# share full, then unmounted, mid-session: the drill goes on answering, it is
# said once, the local history stays whole, and the first snapshot after
# space is back or the share is mounted again holds every answer. Needs root
# to mount the tmpfs.
source "$(dirname "$0")/lib.sh"

start_display
share=$E2E_TMP/share
mkdir -p "$share"
if ! mount -t tmpfs -o size=1m,mode=0755 tmpfs "$share" 2>/dev/null; then
  echo "SKIP: a tmpfs cannot be mounted here (not root?)"
  exit 77
fi
E2E_UNDO+=("umount -l '$share'")
mkdir "$share/class"
dir=$(new_program_folder prog)
cp "$KUKU_BUILD/kuku99-report" "$dir/"
journal=$XDG_DATA_HOME/Rimpo/kuku99/journal.sqlite
snapshot=$share/class/たろう.sqlite
mkdir -p "$XDG_CONFIG_HOME/Rimpo"
printf '[General]\nclassFolder=%s\npublishSeconds=1\n\n[children]\n1=たろう\n' "$share/class" \
  >"$XDG_CONFIG_HOME/Rimpo/kuku99.ini"

answers_in() { # answers_in FILE: the number of answers in a history
  sqlite3 -cmd '.timeout 5000' "$1" 'SELECT count(*) FROM entry WHERE kind = 0' 2>/dev/null
}
whole() { [[ $(sqlite3 -cmd '.timeout 5000' "$1" 'PRAGMA integrity_check' 2>&1) == ok ]]; }
has_answers() { [[ $(answers_in "$1") == "$2" ]]; }
alive() { process_gone "$PROGRAM_PID" && fail "the program ended"; return 0; }

# answer_next: goes to the next question of 1の段 and answers it right.
ANSWERS=0
answer_next() {
  type_text "$MAIN" "+"
  read_question
  read -r dan kake <<<"$DK"
  type_text "$MAIN" "$((dan * kake))"
  wait_shows mark "○"
  ANSWERS=$((ANSWERS + 1))
}

# The error box comes when the child is not typing: at once here, or once the
# next question is shown.
box_shown() { window_shown "$APP_TITLE" "$PROGRAM_PID"; }
expect_class_folder_box() {
  local deadline=$((SECONDS + 10))
  until box_shown || ((SECONDS >= deadline)); do sleep 0.1; done
  box_shown || type_text "$MAIN" "+"
  wait_window "$APP_TITLE" "$PROGRAM_PID"
  expect_box_text "$WID" "クラスのフォルダ $share/class に九九のきろくを置けません。練習はこのまま続けられます."
  keys "$WID" Return
  wait_window_gone "$APP_TITLE" "$PROGRAM_PID"
}

step "answers while the snapshot is published and read"
start_main "$dir"
type_text "$MAIN" "1"
wait_shows mark "○"
ANSWERS=1
wait_file "$snapshot"
for _ in 1 2 3 4; do
  answer_next
  whole "$snapshot" || fail "the snapshot is not whole: $(sqlite3 "$snapshot" 'PRAGMA integrity_check' 2>&1)"
done
wait_until "the snapshot to hold $ANSWERS answers" has_answers "$snapshot" "$ANSWERS"
whole "$snapshot" || fail "the snapshot is not whole"
[[ $(sqlite3 -cmd '.timeout 5000' "$snapshot" 'PRAGMA journal_mode') == delete ]] ||
  fail "the snapshot is not a plain rollback journal"
left=$(find "$share/class" -mindepth 1 -printf '%f ')
[[ $left == "たろう.sqlite " ]] || fail "files left in the class folder: $left"

step "the share full"
before=$ANSWERS
dd if=/dev/zero of="$share/filler" bs=64k >/dev/null 2>&1 || true
answer_next
expect_class_folder_box
answer_next
answer_next
alive
has_answers "$journal" "$ANSWERS" || fail "the local history holds $(answers_in "$journal") of $ANSWERS answers"
whole "$journal" || fail "the local history is damaged"
whole "$snapshot" || fail "the snapshot on the full share is damaged"
has_answers "$snapshot" "$before" || fail "the snapshot on the full share changed: $(answers_in "$snapshot") answers"

step "space again: the next snapshot catches up"
rm "$share/filler"
answer_next
wait_until "the snapshot to hold all $ANSWERS answers" has_answers "$snapshot" "$ANSWERS"
whole "$snapshot" || fail "the snapshot is not whole"

step "the share unmounted: not said again, the drill goes on"
umount -l "$share"
answer_next
answer_next
# The program's log says each snapshot that failed; a box for it would come
# by the next question.
gone_said() { grep -q "cannot publish into $share/class: no folder" "$E2E_TMP/program-$E2E_NPROG.log"; }
wait_until "a snapshot to fail on the unmounted share" gone_said
answer_next
alive
box_shown && fail "the class folder's error was said twice"
has_answers "$journal" "$ANSWERS" || fail "the local history holds $(answers_in "$journal") of $ANSWERS answers"
whole "$journal" || fail "the local history is damaged"

step "the share mounted again, empty: the next snapshot holds every answer"
mount -t tmpfs -o size=1m,mode=0755 tmpfs "$share"
mkdir "$share/class"
answer_next
wait_until "the snapshot to hold all $ANSWERS answers" has_answers "$snapshot" "$ANSWERS"
whole "$snapshot" || fail "the snapshot is not whole"

step "the close: the last snapshot holds the session's end"
close_with_yes
same_entries() {
  [[ $(sqlite3 -cmd '.timeout 5000' "$snapshot" 'SELECT t, kind, dan, kake, typed, result, ms, mode FROM entry ORDER BY id') == \
     $(sqlite3 -cmd '.timeout 5000' "$journal" 'SELECT t, kind, dan, kake, typed, result, ms, mode FROM entry ORDER BY id') ]]
}
same_entries || fail "the last snapshot differs from the history"
[[ $(sqlite3 -cmd '.timeout 5000' "$snapshot" 'SELECT kind FROM entry ORDER BY id DESC LIMIT 1') == 2 ]] ||
  fail "the last snapshot has no end of the session"
box_shown && fail "an error box at the close"
grep -q "the class folder holds every answer of this session" "$E2E_TMP/program-$E2E_NPROG.log" ||
  fail "the log does not say where the session's answers are"

log "passed"
