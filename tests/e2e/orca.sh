#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What a child who cannot see the screen hears from a real screen reader:
# Debian's Orca, speaking through speech-dispatcher with espeak-ng's Japanese
# voice to the test's own PulseAudio, on the test's own X server and buses,
# the window driven with the keyboard alone under LANG=ja_JP.UTF-8. Orca's
# debug log records every utterance ("SPEECH OUTPUT"); the test reads it: the
# first question at start, the judgement as a word with the product's
# reading, the next question, the toggles and row buttons reached with Tab and
# pressed with Space, a test run's begin and end with its time, a score-grid
# cell with its fact and status, the record log's newest line, the close
# question; and each of the program's own utterances once.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/orca_lib.sh"

start_display
unset LC_ALL LC_TIME LC_NUMERIC LC_MESSAGES LANGUAGE
export LANG=ja_JP.UTF-8

start_speech
start_orca
dir=$(new_program_folder prog)
listen
start_main "$dir"

step "at start: the first question"
expect_own "1 かける 1。 いんいちが"

step "the right answer: the mark as a word and the product's reading"
listen
type_text "$MAIN" "1"
expect_own "まる、いち"

step "Enter on つぎ: the next question"
listen
press Return
expect_own "1 かける 2。 いんにが"

step "a wrong answer: the mark as a word"
listen
type_text "$MAIN" "5"
expect_own "ばつ"

step "Tab reaches 一の段, read with its state; Space presses it"
listen
tab_to "radio button:いちの だん"
expect_said "いちの だん"
expect_said "selected ラジオボタン"
listen
press space
expect_own "1 かける 1。 いんいちが"

step "Tab reaches テスト, read with its state; Space begins a test run"
listen
tab_to "check box:テスト"
expect_said "テスト チェックボックス not checked"
listen
press space
expect_said "checked"
expect_own "テスト はじめ。 1 かける 1。 いんいちが"

step "typed on テスト, the answer is judged"
listen
type_text "$MAIN" "1"
expect_own "まる、いち"

step "the score grid: a cell is read with its fact and status"
listen
tab_to "table:テストの けっか"
expect_said "*いんいちが いち　にじゅうまる*"
listen
press Right
expect_said "*いんにが に　まだ*"

step "the record log: Ctrl+End reaches the newest line"
tab_to "text:きろく"
listen
# Ctrl held while End is pressed and Orca reads, as a child's finger does:
# Orca looks at the keys held when it comes to read.
focus "$MAIN"
xdotool keydown ctrl key End
expect_said "3 : 1 \* 1 = 1 -> ○"
xdotool keyup ctrl

step "Space on テスト ends the run: its end and its time"
tab_to "check box:テスト"
listen
press space
expect_own "テスト おわり、* びょう。 1 かける 1。 いんいちが"

step "the close question"
listen
close_main
wait_window '^確認$' "$PROGRAM_PID"
expect_own "*おわりますか？*"
keys "$WID" Return
wait_exit "$PROGRAM_PID"
((EXIT_CODE == 0)) || fail "the program ended with status $EXIT_CODE"

expect_each_own_once

log "passed"
