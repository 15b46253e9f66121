#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A child pounds the keypad in auto mode: forty clicks on ３ within a second
# give a few judgements, not forty replayed over a minute, and a close asked
# right after them comes up as soon as the pause of the judgement on show
# is over.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
start_main "$dir"
click_toggle auto

step "forty clicks on ３ within a second, then Alt+F4"
ui_in "$MAIN_NAME" extents "push button:${KEYPAD[3]}"
read -r x y w h <<<"$A11Y_OUT"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click --repeat 40 --delay 20 1
clicked=$(date +%s%N)
close_main
wait_window '^確認$' "$PROGRAM_PID"
box=$WID
asked=$((($(date +%s%N) - clicked) / 1000000))
log "the close was asked ${asked} ms after the last click"
# The judgement of the first click pauses 1.2 s; the close comes at its end,
# before the one click that stands for the others.
((asked <= 1200 + 2000)) || fail "the close was asked only ${asked} ms after the last click"
keys "$box" Escape
wait_window_gone '^確認$' "$PROGRAM_PID"
sleep 3 # the clicks that waited, if any were left, would be judged meanwhile

step "close"
close_with_yes
read_reclog "$dir/RecLog.txt"
judged=0
for line in "${LOG[@]}"; do
  [[ $line == *" : 1 * 1 = 3 -> ×" ]] && judged=$((judged + 1))
done
log "judgements: $judged"
((judged >= 1 && judged <= 3)) || fail "forty clicks in a second gave $judged judgements"
log "passed"
