#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# When RecLog.txt cannot be created in the program's folder, the confirmed
# close shows the error box with the file's full name and the program stays.
# Once the folder can be written again, the next confirmed close writes the
# log, which then holds two end lines. A later execution in the folder made
# unwritable again, with RecLog.txt itself still writable, writes the log
# over the earlier one in place.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)

step "make the program folder unwritable"
if ! lock_folder "$dir"; then
  echo "SKIP: neither chattr +i nor a read-only bind mount can make a folder unwritable here"
  exit 77
fi

step "start the program and answer one question"
start_main "$dir"
type_text "$MAIN" "1"

step "close with はい: the log cannot be written"
confirm_close
wait_window "$APP_TITLE" "$PROGRAM_PID"
err=$WID
expect_box_text "$err" "ファイル $dir/RecLog.txt を作成できません."
keys "$err" Return
wait_window_gone "$APP_TITLE" "$PROGRAM_PID"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended after the failed write"
window_shown "$MAIN_TITLE" "$PROGRAM_PID" || fail "the main window is gone after the failed write"
[[ ! -e $dir/RecLog.txt ]] || fail "RecLog.txt exists although the folder was not writable"

step "make the folder writable and close again with はい"
eval "$UNLOCK"
write_fails "$dir" && fail "the folder is still unwritable"
rm -f "$dir/.probe"
close_with_yes

expect_reclog "$dir/RecLog.txt" \
  "@ [スタート]" \
  "1 : 1 * 1 = 1 -> ○" \
  "@ [エンド]" \
  "@ [エンド]"

step "a later execution: the folder unwritable again, RecLog.txt still writable"
start_main "$dir"
lock_folder "$dir" || fail "the folder cannot be made unwritable a second time"
if [[ $UNLOCK == mount* ]]; then
  # The read-only bind mount covers the file too: give the file a writable
  # mount of its own, as a file that may be written in a folder that may not.
  cp "$dir/RecLog.txt" "$E2E_TMP/RecLog-rw.txt"
  mount --bind "$E2E_TMP/RecLog-rw.txt" "$dir/RecLog.txt" || fail "cannot bind-mount RecLog.txt"
  E2E_UNDO+=("umount -l '$dir/RecLog.txt'")
fi
write_fails "$dir" || fail "the folder is writable"
type_text "$MAIN" "+2"

step "close with はい: the log is written over the earlier one"
close_with_yes
expect_reclog "$dir/RecLog.txt" \
  "@ [スタート]" \
  "1 : 1 * 2 = 2 -> ○" \
  "@ [エンド]"

log "passed"
