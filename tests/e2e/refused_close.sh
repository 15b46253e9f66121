#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A close that is not confirmed keeps the program running and writes nothing:
# "いいえ" (Alt+N), Esc and the close button of the question box all count as
# No, whether the close came from Alt+F4 or the main window's close button.
# The close confirmed afterwards writes the log with a single end line.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
start_main "$dir"

step "one answer, so that the log holds more than the start line"
type_text "$MAIN" "1"

# ask_close HOW: asks to close the main window and waits for the question.
ask_close() {
  case $1 in
  alt+F4) close_main ;;
  closebutton) frame_close "$MAIN" ;;
  esac
  wait_window '^確認$' "$PROGRAM_PID"
  BOX=$WID
  expect_box_text "$BOX" "おわりますか？"
  # The box is up, so every earlier close has run to its end.
  [[ ! -e $dir/RecLog.txt ]] || fail "RecLog.txt was written although no close was confirmed"
  window_shown "$MAIN_TITLE" "$PROGRAM_PID" || fail "the main window is gone"
}

# Each case: how the close is asked for, and how the box is refused.
cases=(
  "alt+F4 key:Escape"
  "closebutton key:alt+n"
  "alt+F4 boxclose"
  "closebutton key:Escape"
)
for c in "${cases[@]}"; do
  read -r how answer <<<"$c"
  step "close by $how, refuse with $answer"
  ask_close "$how"
  case $answer in
  key:*) keys "$BOX" "${answer#key:}" ;;
  boxclose) frame_close "$BOX" ;;
  esac
  wait_window_gone '^確認$' "$PROGRAM_PID"
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended after the close was refused"
done

step "close by Alt+F4, confirm with Alt+Y"
ask_close alt+F4
keys "$BOX" alt+y
wait_exit "$PROGRAM_PID"
((EXIT_CODE == 0)) || fail "the program ended with status $EXIT_CODE"

expect_reclog "$dir/RecLog.txt" \
  "@ [スタート]" \
  "1 : 1 * 1 = 1 -> ○" \
  "@ [エンド]"

log "passed"
