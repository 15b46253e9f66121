#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A digit held down in auto mode on a busy computer (two CPU-bound processes
# beside the program, whatever E2E_LOAD says), three rounds: a key held for
# 3 s gives one judgement per pause, at most six, never one per repeat long
# after it was let go; and a close asked right after the key comes up is asked
# as soon as the pause on show is over, before what waits. Keys pressed one by one during a pause,
# the same key twice included, are each the child's: 7 then 4 4 is 7 for 7x1
# and 44 for 7x2.
source "$(dirname "$0")/lib.sh"

start_load 2
start_display
dir=$(new_program_folder prog)
start_main "$dir"
click_toggle auto

# judgements_seen: the record log's judgement lines as AT-SPI reads them.
judgements_seen() {
  ui text "text#0"
  JUDGED=$(grep -c ' : 1 \* 1 = 5 -> ×$' <<<"$A11Y_OUT" || true)
}

before=0
for round in 1 2 3; do
  step "round $round: \"5\" held for 3 s in auto mode, then a close at once"
  focus "$MAIN"
  xdotool keydown 5
  sleep 3
  xdotool keyup 5
  released=$(date +%s%N)
  close_main
  wait_window '^確認$' "$PROGRAM_PID"
  box=$WID
  asked=$((($(date +%s%N) - released) / 1000000))
  log "the close was asked ${asked} ms after the key came up"
  # At the end of the pause on show; the bound leaves room for a computer
  # this busy to show the box.
  ((asked <= 10000)) || fail "the close was asked only ${asked} ms after the key came up"
  keys "$box" Escape # いいえ: the drill goes on
  wait_window_gone '^確認$' "$PROGRAM_PID"
  # What waited behind the close is handled now: one judgement at most,
  # then the drill stands still.
  last=-1
  deadline=$((SECONDS + E2E_TIMEOUT))
  while :; do
    judgements_seen
    ((JUDGED == last)) && break
    last=$JUDGED
    ((SECONDS < deadline)) || fail "the judgements did not stop: $JUDGED"
    sleep 2.5
  done
  n=$((JUDGED - before))
  log "round $round: $n judgements"
  ((n >= 1 && n <= 6)) || fail "a key held for 3 s in auto mode gave $n judgements"
  before=$JUDGED
done

step "7 for 7x1, then 4 4 during its pause: 44 for 7x2"
click_row 7
keys "$MAIN" --delay 150 7 4 4
ui text "text#0"
deadline=$((SECONDS + E2E_TIMEOUT))
until grep -q ' : 7 \* 2 = 44 -> ×$' <<<"$A11Y_OUT"; do
  ((SECONDS < deadline)) || fail "7, 4, 4 were not judged as 7 and 44: $(tail -n3 <<<"$A11Y_OUT")"
  sleep 0.5
  ui text "text#0"
done

step "close"
close_with_yes
read_reclog "$dir/RecLog.txt"
held=0
for line in "${LOG[@]}"; do
  [[ $line == *" : 1 * 1 = 5 -> ×" ]] && held=$((held + 1))
done
((held == before)) || fail "RecLog.txt holds $held judgements, the window showed $before"
[[ ${LOG[-3]} == *" : 7 * 1 = 7 -> ○" && ${LOG[-2]} == *" : 7 * 2 = 44 -> ×" ]] ||
  fail "RecLog.txt ends: ${LOG[-3]} / ${LOG[-2]}"
log "passed"
