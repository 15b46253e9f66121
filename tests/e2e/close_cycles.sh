#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fifty starts on a busy computer (two CPU-bound processes beside the
# program, whatever E2E_LOAD says), each with one answer and a close with
# 「はい」: every one ends with status 0, nothing about a failed assertion
# on standard error, and RecLog.txt holding the answer.
source "$(dirname "$0")/lib.sh"

start_load 2
start_display
dir=$(new_program_folder prog)

cycles=${E2E_CYCLES:-50}
for ((i = 1; i <= cycles; i++)); do
  step "cycle $i of $cycles: start, one answer, close"
  rm -f "$dir/RecLog.txt"
  start_main "$dir"
  type_text "$MAIN" "1"
  close_with_yes
  if grep -Eai 'assert|abort' "$E2E_TMP/program-$E2E_NPROG.log"; then
    fail "cycle $i: the program wrote of a failed assertion"
  fi
  expect_reclog "$dir/RecLog.txt" "@ [スタート]" "1 : 1 * 1 = 1 -> ○" "@ [エンド]"
done
log "passed"
