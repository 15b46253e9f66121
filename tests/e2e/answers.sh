#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Answers given with real key presses (main keyboard and numeric keypad) and
# with clicks on the on-screen keypad and command buttons, in free practice.
# Every judged and every shown answer is a numbered record line in RecLog.txt;
# the lines must come out byte for byte as expected.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
start_main "$dir"

# Each step's comment names the question on screen and what the step must log.
# The events queue up in order, and the program handles them one by one, so
# the steps need no waits between them; RecLog.txt at the end tells all.

step "keyboard: judge, next, wrong, show answer, retype after a judgement"
type_text "$MAIN" "1"      # 1x1: right
type_text "$MAIN" "+3"     # 1x2: wrong
type_text "$MAIN" "*"      # 1x2: shown, nothing typed since the judgement
type_text "$MAIN" "2"      # 1x2: right
type_text "$MAIN" "x"      # not a key of the program: nothing
type_text "$MAIN" "--0"    # back twice stays at 1x1; 0 is wrong

step "row button and two-digit answers typed on the keyboard"
click_row 3                # 3x1
type_text "$MAIN" "+++"    # 3x4
type_text "$MAIN" "1*"     # shown with the first digit typed
type_text "$MAIN" "2"      # the kept 1 and this 2 make 12: right
type_text "$MAIN" "2/"     # retype drops the 2 ...

step "on-screen keypad"
click_key 1                # ... so 1, 2 is right
click_key 2
click_key 2                # 21: wrong
click_key 1

step "numeric keypad"
keys "$MAIN" KP_Add        # 3x5
keys "$MAIN" KP_1 KP_5     # right
keys "$MAIN" KP_Multiply   # shown
keys "$MAIN" KP_Subtract   # 3x4
keys "$MAIN" KP_1 KP_Divide KP_1 KP_2   # retyped: right

step "command buttons"
click_key next             # 3x5
click_key show             # shown
click_key back             # 3x4
click_key 9                # retyped away ...
click_key retype
click_key 1                # ... 12: right
click_key 2

step "digits typed before next are dropped; Enter and Space press つぎ"
click_row 2                # 2x1
type_text "$MAIN" "++++"   # 2x5
click_key 1                # 10 with the keypad's 0
click_key 0
type_text "$MAIN" "1+12"   # 2x6: the 1 is dropped by next, 12 right
keys "$MAIN" Return        # 2x7
type_text "$MAIN" "14"
keys "$MAIN" space         # 2x8
type_text "$MAIN" "16"

step "the program is listed by its name, its sound thread by its own"
# Sounds have played, so the audio server's thread runs: a program that
# named its own main thread after it would be lost to ps, top and pgrep.
[[ $(cat "/proc/$PROGRAM_PID/comm") == kuku99 ]] ||
  fail "the program is listed as $(cat "/proc/$PROGRAM_PID/comm"), not kuku99"
grep -qx audio /proc/"$PROGRAM_PID"/task/*/comm || fail "no thread of the program is named audio"
pgrep -x kuku99 | grep -qx "$PROGRAM_PID" || fail "pgrep -x kuku99 does not find the program"

step "close with はい"
close_with_yes

expect_reclog "$dir/RecLog.txt" \
  "@ [スタート]" \
  "1 : 1 * 1 = 1 -> ○" \
  "2 : 1 * 2 = 3 -> ×" \
  "3 : 1 * 2 =  -> □" \
  "4 : 1 * 2 = 2 -> ○" \
  "5 : 1 * 1 = 0 -> ×" \
  "6 : 3 * 4 = 1 -> □" \
  "7 : 3 * 4 = 12 -> ○" \
  "8 : 3 * 4 = 12 -> ○" \
  "9 : 3 * 4 = 21 -> ×" \
  "10 : 3 * 5 = 15 -> ○" \
  "11 : 3 * 5 =  -> □" \
  "12 : 3 * 4 = 12 -> ○" \
  "13 : 3 * 5 =  -> □" \
  "14 : 3 * 4 = 12 -> ○" \
  "15 : 2 * 5 = 10 -> ○" \
  "16 : 2 * 6 = 12 -> ○" \
  "17 : 2 * 7 = 14 -> ○" \
  "18 : 2 * 8 = 16 -> ○" \
  "@ [エンド]"

log "passed"
