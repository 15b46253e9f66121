#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The answer history stops being writable while the child is answering (the
# program may write no file bigger than a byte: prlimit on the running
# program). Its error box comes up at a moment when no answer is being
# typed, and the keys the child goes on typing, into the box as it appears,
# still reach the drill: RecLog.txt holds every answer.
source "$(dirname "$0")/lib.sh"

command -v prlimit >/dev/null || fail "missing tool: prlimit (package util-linux)"
start_display
dir=$(new_program_folder prog)
start_main "$dir"

step "two answers, then no file may grow any more"
type_text "$MAIN" "1+2"
wait_shows answer "2"
prlimit --pid "$PROGRAM_PID" --fsize=1:unlimited || fail "prlimit cannot limit the running program"

step "the child goes on answering, a key every 0.3 s, as the box comes up"
focus "$MAIN"
for key in plus 3 plus 4 plus 5 plus 6; do
  xdotool key --clearmodifiers "$key"
  sleep 0.3
done
wait_window "$APP_TITLE" "$PROGRAM_PID"
box=$WID
keys "$box" Return
wait_window_gone "$APP_TITLE" "$PROGRAM_PID"
window_shown "$APP_TITLE" "$PROGRAM_PID" && fail "a second error box"

step "close"
prlimit --pid "$PROGRAM_PID" --fsize=unlimited:unlimited
close_with_yes
expect_reclog "$dir/RecLog.txt" "@ [スタート]" \
  "1 : 1 * 1 = 1 -> ○" "2 : 1 * 2 = 2 -> ○" "3 : 1 * 3 = 3 -> ○" \
  "4 : 1 * 4 = 4 -> ○" "5 : 1 * 5 = 5 -> ○" "6 : 1 * 6 = 6 -> ○" "@ [エンド]"
log "passed"
