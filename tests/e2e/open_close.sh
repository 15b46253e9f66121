#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Opening the program and closing it at once with "はい" writes RecLog.txt
# beside the program: exactly the start line and the end line, each ended by
# CR LF, in code page 932 without a byte-order mark. A later execution closed
# the same way replaces the file instead of adding to it.
source "$(dirname "$0")/lib.sh"

# close_with_yes: Alt+F4, then Enter on the question; waits for the end.
close_with_yes() {
  close_main
  wait_window '^確認$' "$PROGRAM_PID"
  local box=$WID
  expect_box_text "$box" "おわりますか？"
  keys "$box" Return
  wait_exit "$PROGRAM_PID"
  ((EXIT_CODE == 0)) || fail "the program ended with status $EXIT_CODE"
  window_gone "$MAIN_TITLE" || fail "a main window is still shown after the program ended"
}

start_display
dir=$(new_program_folder prog)

step "first execution: open and close at once"
start_main "$dir"
[[ ! -e $dir/RecLog.txt ]] || fail "RecLog.txt exists before any close"
close_with_yes
expect_reclog "$dir/RecLog.txt" "@ [スタート]" "@ [エンド]"

step "second execution: one answer, then close; the file is replaced"
start_main "$dir"
type_text "$MAIN" "1"
close_with_yes
expect_reclog "$dir/RecLog.txt" "@ [スタート]" "1 : 1 * 1 = 1 -> ○" "@ [エンド]"

log "passed"
