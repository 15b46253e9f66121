#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What a blind child hears from Orca on a computer with two children, one of
# them with a name in kanji and its reading (よみ) in the settings: the
# question 「だれがれんしゅうする？」 and the names by their readings, then the
# first question once the main window is there; every name and description of
# every window in words a Japanese voice says (no kanji, no full-width digits
# or marks); the whole table answered with one fact wrong, the redo, and the
# practice sheet said as it opens: how many facts and each one in words.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/orca_lib.sh"

start_display
unset LC_ALL LC_TIME LC_NUMERIC LC_MESSAGES LANGUAGE
export LANG=ja_JP.UTF-8

CHOOSER='だれがれんしゅうする？'
settings=$XDG_CONFIG_HOME/Rimpo/kuku99.ini
mkdir -p "$(dirname "$settings")"
printf '[children]\n1=結衣\n2=はなこ\n\n[readings]\n1=ゆい\n' >"$settings"

# The whole table is typed below: Orca does not read out each key.
# shellcheck disable=SC2034 # read by start_orca
ORCA_KEY_ECHO=false
start_speech
start_orca
dir=$(new_program_folder prog)

step "the question who practises, and the names by their readings"
listen
start_program "$dir"
wait_window "^$CHOOSER\$" "$PROGRAM_PID"
chooser=$WID
expect_said_in_order "*だれがれんしゅうする？*" "*ゆい*"
expect_all_sayable
listen
keys "$chooser" Down
expect_said "*はなこ*"
listen
keys "$chooser" Up
expect_said "*ゆい*"

step "結衣 chosen: the first question is said after the question who practises"
listen
keys "$chooser" Return
wait_window "$MAIN_TITLE" "$PROGRAM_PID"
MAIN=$WID
expect_own "1 かける 1。 いんいちが"
expect_all_sayable

step "the whole table, 2 × 3 wrong"
for ((d = 1; d <= 9; d++)); do
  for ((k = 1; k <= 9; k++)); do
    wait_question "$d $k"
    typed=$(product "$d" "$k")
    [[ "$d $k" == "2 3" ]] && typed=5
    ((d < 9 || k < 9)) && typed+="+"
    type_text "$MAIN" "$typed"
  done
done
wait_shows answer "81"

step "ばつなおし: its first question, said after its begin; wrong again"
listen
tab_to "check box:ばつなおし"
# Orca reads the focus once it has worked through the typing, which on a
# busy computer is long after.
E2E_TIMEOUT=240 expect_said "ばつなおし チェックボックス*"
listen
press space
expect_own "ばつなおし はじめ。 2 かける 3。 にさんが"
listen
type_text "$MAIN" "5"
expect_own "ばつ"

step "ばつなおし released, no more redo: the practice sheet says its facts"
tab_to "check box:ばつなおし"
listen
press space
wait_window '^確認$' "$PROGRAM_PID"
expect_own "*もういちど、「ばつなおし」をしよう！*"
listen
keys "$WID" Escape
wait_window '^Rimpo: まちがいなおし' "$PROGRAM_PID"
sheet=$WID
expect_own "れんしゅうする くくは 1つ。 1、2 かける 3"
expect_all_sayable
keys "$sheet" Escape
wait_window_gone '^Rimpo: まちがいなおし' "$PROGRAM_PID"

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
