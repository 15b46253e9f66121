#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The report of a history the real drill made: a テスト run answered through
# all 81 facts with three wrong, then ×なおし (one wrong again, so it goes once
# more, and wrong once more), the practice sheet, the end of the run. kuku99-report --pdf, with no
# display, must show the run with its 81 answers and each redo with its own,
# in the PDF's text as pdftotext reads it.
source "$(dirname "$0")/lib.sh"

command -v pdftotext >/dev/null || fail "pdftotext (poppler-utils) is missing"
start_display
dir=$(new_program_folder prog)

start_main "$dir"

step "テスト: 81 answers in order, 4x6, 5x5 and 7x5 wrong"
click_toggle test
wait_until "the score grid to show" has_state "table#0" showing
for ((dan = 1; dan <= 9; dan++)); do
  wait_question "$dan 1"
  typed=""
  for ((kake = 1; kake <= 9; kake++)); do
    p=$((dan * kake))
    [[ "$dan $kake" == "4 6" || "$dan $kake" == "5 5" || "$dan $kake" == "7 5" ]] && p=$((p + 1))
    typed+=$p
    ((dan * kake < 81)) && typed+="+"
  done
  type_text "$MAIN" "$typed"
done

step "×なおし: 4x6 right, 5x5 wrong again, 7x5 right; once more: 5x5 wrong again"
click_toggle redo
for r in "4 6:24+" "5 5:26+" "7 5:35"; do
  wait_question "${r%%:*}"
  type_text "$MAIN" "${r#*:}"
done
click_toggle redo
wait_window '^確認$' "$PROGRAM_PID"
keys "$WID" alt+y
wait_window_gone '^確認$' "$PROGRAM_PID"
wait_question "5 5"
type_text "$MAIN" "26"
click_toggle redo
wait_window '^確認$' "$PROGRAM_PID"
keys "$WID" alt+n
wait_window '^Rimpo: まちがいなおし' "$PROGRAM_PID"
sheet=$(xdotool getwindowname "$WID")
click_control "$sheet" "push button:とじる"
wait_window_gone '^Rimpo: まちがいなおし' "$PROGRAM_PID"
wait_question "1 1"
close_with_yes

step "kuku99-report --pdf, without a display"
(unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
  "$KUKU_BUILD/kuku99-report" --pdf "$E2E_TMP/report.pdf" --period today) >"$E2E_TMP/report.log" 2>&1 ||
  fail "kuku99-report --pdf failed: $(cat "$E2E_TMP/report.log")"
pdftotext -layout "$E2E_TMP/report.pdf" "$E2E_TMP/report.txt"
# expect_line WORDS...: a line of the PDF's text holds the words in this order.
expect_line() {
  local pattern="" w
  for w in "$@"; do pattern+="${pattern:+.*}$w"; done
  grep -q -- "$pattern" "$E2E_TMP/report.txt" ||
    fail "no line with '$*' in the PDF:"$'\n'"$(cat "$E2E_TMP/report.txt")"
}
expect_line "テスト" "81回" "96%"
expect_line "×なおし" "3回" "67%"
expect_line "×なおし" "1回" "0%"
expect_line "85回" "94%"

log "passed"
