#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What a child who uses a screen reader hears, read through AT-SPI as Orca
# reads it, during a test run begun from the screen reader: the question
# "1 × 1 ＝" with its reading, the typed answer and the ○ or × after it, the
# record-log line, the 81 cells of the score grid with their facts and marks, the
# clocks, and the notices of every change. The window's controls are found by
# their role and their visible Japanese texts.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
start_main "$dir"

# expect_shows KEY TEXT: TEXT[KEY] reads TEXT now.
expect_shows() {
  shows "$1"
  [[ $SHOWN == "$2" ]] || fail "the $1 text reads '$SHOWN', expected '$2'"
}
expect_state() { # expect_state WHICH STATE
  has_state "$1" "$2" || fail "'$1' is not $2:$STATES"
}
expect_no_state() { # expect_no_state WHICH STATE
  lacks_state "$1" "$2" || fail "'$1' is $2:$STATES"
}

# expect_grid MARKS...: the score grid, read through its table interface,
# has its headers and, row by row, cells that say these 81 marks in words
# ("-" for none) after the fact's reading ("いんいちが いち　にじゅうまる").
declare -A MARK_WORD=([-]="まだ" [◎]="にじゅうまる" [×]="ばつ" [■]="しかく")
expect_grid() {
  local want d k marks=("$@")
  want=$'\t'"x 1"$'\t'"x 2"$'\t'"x 3"$'\t'"x 4"$'\t'"x 5"$'\t'"x 6"$'\t'"x 7"$'\t'"x 8"$'\t'"x 9"
  for ((d = 0; d < 9; d++)); do
    want+=$'\n'"$((d + 1)) のだん"
    for ((k = 0; k < 9; k++)); do
      want+=$'\t'"${MARK_WORD[${marks[d * 9 + k]}]}"
    done
  done
  ui grid "table#0"
  [[ $A11Y_OUT == *$'\t'"いんいちが いち　"* && $A11Y_OUT == *$'\t'"くく はちじゅういち　"* ]] ||
    fail "the score grid's cells do not say their facts:"$'\n'"$A11Y_OUT"
  local words
  # shellcheck disable=SC2001 # each cell's reading, up to its full-width space, not across tabs
  words=$(sed 's/[^\t]*　//g' <<<"$A11Y_OUT")
  [[ $words == "$want" ]] || fail "score grid:"$'\n'"$A11Y_OUT"$'\n'"expected:"$'\n'"$want"
}
no_marks() { # no_marks: sets MARKS to 81 empty cells
  MARKS=()
  for ((i = 0; i < 81; i++)); do MARKS+=(-); done
}

step "the window as a screen reader finds it"
expect_all_sayable
has_state "push button:つぎ" focused || fail "つぎ does not have the focus:$STATES"
expect_state "radio button:いちの だん" checked
expect_no_state "radio button:にの だん" checked
expect_no_state "check box:テスト" checked
expect_no_state "check box:ばつなおし" enabled
ui name "panel:だんを えらぶ"
for key in 1 2 3 4 5 6 7 8 9 0 next back show retype; do
  ui states "push button:${KEYPAD[$key]}"
done
expect_no_state "table#0" showing

step "the question 1 × 1 ＝ with its reading"
read_question
[[ $QUESTION == "1 × 1 ＝" ]] || fail "the question reads '$QUESTION'"
expect_shows reading "い ん い ち  が"
expect_shows reading2 ""
expect_shows answer ""
# The mark from the layout waits hidden: not showing, and nothing to read.
expect_no_state "${TEXT[mark]}" showing
expect_shows mark ""

step "the clocks are read and tell when they change"
shows clock
[[ -n $SHOWN ]] || fail "the date-time clock reads nothing"
wait_event $'object:property-change:accessible-name\tlabel\t0 じかん 0 ふん [1-9] びょう\t*'
expect_shows run_elapsed "0 時間 0 分 0 秒"
expect_no_state "${TEXT[run_elapsed]}" enabled

step "テスト pressed from the screen reader begins a test run"
ui action "check box:テスト" Toggle
wait_until "テスト to be down" has_state "check box:テスト" checked
wait_until "the score grid to show" has_state "table#0" showing
expect_no_state "check box:ランダム" enabled
expect_state "${TEXT[run_elapsed]}" enabled
no_marks
expect_grid "${MARKS[@]}"
# The grid's headers and cells too.
expect_all_sayable

step "typing 1: the answer, the ○, the reading, the record line and the grid"
forget_events
type_text "$MAIN" "1"
wait_shows mark "○"
expect_state "${TEXT[mark]}" showing
expect_shows answer "1"
expect_shows reading2 "いち"
read_question
[[ $QUESTION == "1 × 1 ＝" ]] || fail "the question reads '$QUESTION' after the answer"
wait_event $'object:text-changed:insert\tlabel\t1\t1'
wait_event $'object:text-changed:insert\tlabel\tいち\tいち'
wait_event $'object:state-changed:showing\tlabel\tまる\t*'
MARKS[0]="◎"
expect_grid "${MARKS[@]}"
ui cell "table#0" 0 0
[[ " $A11Y_OUT " == *" selected "* ]] || fail "the judged cell is not the selected one: $A11Y_OUT"
wait_event $'object:state-changed:selected\ttable cell\tいんいちが いち　にじゅうまる\t*'
# The record log reads as text, its newest line last, and told of the line
# as it came (the inserted text begins with its line break, so the event's
# line in EVENTS ends at the tab before it).
ui text "text#0"
[[ $A11Y_OUT == *$'\n'"1 : 1 * 1 = 1 -> ○" ]] || fail "the record log reads '$A11Y_OUT'"
wait_event $'object:text-changed:insert\ttext\t*'

step "つぎ: 1 × 2, the mark goes; a wrong answer, then the answer shown"
forget_events
type_text "$MAIN" "+"
wait_shows kake "2"
read_question
[[ $QUESTION == "1 × 2 ＝" ]] || fail "the question reads '$QUESTION'"
expect_shows reading "い ん に  が"
expect_no_state "${TEXT[mark]}" showing
expect_shows mark ""
wait_event $'object:property-change:accessible-name\tlabel\t2\t*'
type_text "$MAIN" "3"
wait_shows mark "×"
MARKS[1]="×"
expect_grid "${MARKS[@]}"
type_text "$MAIN" "*"
wait_shows answer "2"
expect_shows reading2 "に"
MARKS[1]="■"
expect_grid "${MARKS[@]}"

step "the run clock runs"
wait_until "the run clock to pass a second" eval '! shows_is run_elapsed "0 時間 0 分 0 秒"'
[[ $SHOWN =~ ^[0-9]+\ 時間\ [0-9]+\ 分\ [0-9]+\ 秒$ ]] || fail "the run clock reads '$SHOWN'"

step "テスト clicked: the run ends"
click_toggle test
wait_until "the score grid to go" lacks_state "table#0" showing
expect_no_state "check box:テスト" checked
expect_state "check box:ランダム" enabled

step "close with はい"
close_main
wait_window '^確認$' "$PROGRAM_PID"
expect_box_text "$WID" "おわりますか？"
keys "$WID" Return
wait_exit "$PROGRAM_PID"
expect_reclog "$dir/RecLog.txt" \
  "@ [スタート]" \
  "@ [テ開始]" \
  "1 : 1 * 1 = 1 -> ○" \
  "2 : 1 * 2 = 3 -> ×" \
  "3 : 1 * 2 =  -> □" \
  "@ [テ終了]" \
  "@ [エンド]"

log "passed"
