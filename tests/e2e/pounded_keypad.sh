#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A child pounds the keypad in auto mode on a busy computer (two CPU-bound
# processes beside the program, whatever E2E_LOAD says): forty clicks on ３
# within a second are forty answers, each judged in turn after the pause of
# the one before; a close asked right after them comes up as soon as the
# pause of the judgement on show is over, before the clicks that wait.
source "$(dirname "$0")/lib.sh"

start_load 2
start_display
dir=$(new_program_folder prog)
start_main "$dir"
click_toggle auto

# judgements_seen: the record log's judgements of ３ as AT-SPI reads them.
judgements_seen() {
  ui text "text#0"
  JUDGED=$(grep -c ' : 1 \* 1 = 3 -> ×$' <<<"$A11Y_OUT" || true)
}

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
# before the clicks that wait (behind them it would come after 40 pauses,
# 48 s). The bound leaves room for a computer this busy to show the box.
((asked <= 10000)) || fail "the close was asked only ${asked} ms after the last click"
judgements_seen
((JUDGED <= 2)) || fail "the close was asked only after $JUDGED judgements"
keys "$box" Escape
wait_window_gone '^確認$' "$PROGRAM_PID"

step "the clicks that waited are judged, one a pause"
deadline=$((SECONDS + 40 * 2 + E2E_TIMEOUT))
until judgements_seen && ((JUDGED >= 40)); do
  ((SECONDS < deadline)) || fail "only $JUDGED of the forty clicks were judged"
  sleep 2
done
sleep 3 # a click counted twice would be judged meanwhile

step "close"
close_with_yes
read_reclog "$dir/RecLog.txt"
judged=0
for line in "${LOG[@]}"; do
  [[ $line == *" : 1 * 1 = 3 -> ×" ]] && judged=$((judged + 1))
done
log "judgements: $judged"
((judged == 40)) || fail "forty clicks gave $judged judgements"
log "passed"
