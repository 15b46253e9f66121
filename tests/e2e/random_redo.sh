#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A random run ("ランダム") answered to the end with a few answers wrong or
# shown, then the redo ("×なおし") of those questions in ascending order with
# some wrong again. Releasing "×なおし" asks to redo once more; after "いいえ"
# the practice sheet lists the facts still weak, "とじる" closes it and the run
# ends. RecLog.txt must hold every line of this in order.
#
# The random order is read as a screen reader reads it: the question's
# factors through AT-SPI.
source "$(dirname "$0")/lib.sh"

# wait_question_change PREV: waits until a question other than PREV is shown;
# sets DK.
wait_question_change() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while :; do
    read_question
    [[ $DK != "$1" ]] && return 0
    ((SECONDS < deadline)) || fail "the question on screen stayed $1"
    sleep 0.05
  done
}

start_display
dir=$(new_program_folder prog)
start_main "$dir"

step "free practice starts at 1x1"
wait_question "1 1"

# The answers: most right; four questions go otherwise, so that the redo has
# one question of each kind: wrong (2x3, 9x9), wrong then right (4x7), shown
# with its first digit typed, which is kept, so one more digit answers it (7x8).
declare -A KEYS=([2 3]="5" [4 7]="2928" [7 8]="5*6" [9 9]="72")
expected=("@ [スタート]" "@ [テ開始]")
n=0
record() { # record "D K" TYPED MARK
  n=$((n + 1))
  expected+=("$n : ${1% *} * ${1#* } = $2 -> $3")
}
answer_lines() { # the record lines that KEYS "D K" gives in the run
  local p
  case $1 in
  "2 3") record "$1" 5 × ;;
  "4 7") record "$1" 29 × && record "$1" 28 ○ ;;
  "7 8") record "$1" 5 □ && record "$1" 56 ○ ;;
  "9 9") record "$1" 72 × ;;
  *) p=$(product "${1% *}" "${1#* }") && record "$1" "$p" ○ ;;
  esac
}

step "random run: all 81 questions"
click_toggle random
wait_until "the score grid to show" has_state "table#0" showing
wait_until "the row buttons to go" lacks_state "radio button:いちの だん" showing
declare -A seen
for ((i = 1; i <= 81; i++)); do
  # The first question may be the one shown last in free practice.
  if ((i == 1)); then read_question; else wait_question_change "$q"; fi
  q=$DK
  [[ -z ${seen[$q]:-} ]] || fail "question $q came twice in the random order (positions ${seen[$q]} and $i)"
  seen[$q]=$i
  typed=${KEYS[$q]:-$(product "${q% *}" "${q#* }")}
  ((i < 81)) && typed+="+"
  type_text "$MAIN" "$typed"
  answer_lines "$q"
done

step "redo: the four questions in ascending order, some wrong again"
click_toggle redo
expected+=("@ [×なおし]")
redo=("2 3:6:6 ○" "4 7:27:27 ×" "7 8:5456:54 × 56 ○" "9 9:18:18 ×")
for r in "${redo[@]}"; do
  IFS=: read -r q typed marks <<<"$r"
  wait_question "$q"
  [[ $q == "9 9" ]] || typed+="+"
  type_text "$MAIN" "$typed"
  # shellcheck disable=SC2086 # the marks are words: typed digits and mark, in pairs
  set -- $marks
  while (($#)); do record "$q" "$1" "$2"; shift 2; done
done

step "release ×なおし and refuse the new redo"
click_toggle redo
wait_window '^確認$' "$PROGRAM_PID"
box=$WID
# Read as a screen reader says it: × and 『』 are not said.
expect_box_text "$box" "もういちど、「ばつなおし」をしよう！"
keys "$box" alt+n

step "the practice sheet lists 4x7, 7x8 and 9x9"
wait_window '^Rimpo: まちがいなおし　： \[ 3 \]こありました。$' "$PROGRAM_PID"
sheet='Rimpo: まちがいなおし　： [ 3 ]こありました。'
sheet_shown() { a11y window "$PROGRAM_PID" "$sheet"; }
wait_until "the practice sheet on the accessibility bus" sheet_shown
ui_in "$sheet" name "label#0"
[[ $A11Y_OUT == "したの　けいさん を ノート にうつして れんしゅうしよう！" ]] ||
  fail "practice sheet heading: '$A11Y_OUT'"
ui_in "$sheet" text "text#0"
sheet_want=$'1) 4 × 7 ＝\n2) 7 × 8 ＝\n3) 9 × 9 ＝\n' # each line ends, the last too
[[ $A11Y_OUT == "$sheet_want" ]] || fail "practice sheet text: expected '$sheet_want', got '$A11Y_OUT'"
click_control "$sheet" "push button:とじる"
wait_window_gone '^Rimpo: まちがいなおし' "$PROGRAM_PID"
expected+=("@ [テ終了]")

step "back in free practice at 1x1"
wait_question "1 1"

step "close with はい"
close_with_yes
expected+=("@ [エンド]")
expect_reclog "$dir/RecLog.txt" "${expected[@]}"

log "passed"
