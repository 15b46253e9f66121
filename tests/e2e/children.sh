#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Children on one computer: with one child (no settings) the main window opens
# with no question asked. With two set up, 「だれがれんしゅうする？」 comes first,
# one push button per name that a screen reader finds by the name and the
# keyboard reaches; the two answer in turn, and each one's answers come out
# only of their own journal's --export. The report's default is the child who
# practised last.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
cp "$KUKU_BUILD/kuku99-report" "$dir/"
data=$XDG_DATA_HOME/Rimpo/kuku99
settings=$XDG_CONFIG_HOME/Rimpo/kuku99.ini
CHOOSER='だれがれんしゅうする？'

step "one child: the main window opens at once"
start_main "$dir"
window_gone "^$CHOOSER\$" "$PROGRAM_PID" || fail "a chooser with one child"
type_text "$MAIN" "1"                 # 1 x 1 right
wait_shows mark "○"
close_with_yes
[[ ! -e $settings ]] || fail "the settings file was written with one child: $(cat "$settings")"
[[ -f $data/journal.sqlite ]] || fail "no journal.sqlite for the one child"

step "two children set up (as IT staff would write the file)"
mkdir -p "$(dirname "$settings")"
printf '[children]\n1=たろう\n2=はなこ\n' >"$settings"

step "はなこ, chosen with the keyboard"
start_program "$dir"
wait_window "^$CHOOSER\$" "$PROGRAM_PID"
chooser=$WID
window_gone "$MAIN_TITLE" "$PROGRAM_PID" || fail "the main window came before the question"
# Each name a real push button, named for a screen reader, taking the focus.
has_state "push button:たろう" focusable "$CHOOSER" || fail "たろう's button cannot take the focus: $STATES"
has_state "push button:たろう" focused "$CHOOSER" || fail "the focus is not on the first name: $STATES"
has_state "push button:はなこ" focusable "$CHOOSER" || fail "はなこ's button cannot take the focus: $STATES"
keys "$chooser" Down
wait_until "the focus on はなこ" has_state "push button:はなこ" focused "$CHOOSER"
keys "$chooser" Tab
wait_until "Tab to go back to たろう" has_state "push button:たろう" focused "$CHOOSER"
keys "$chooser" Right Return
wait_window "$MAIN_TITLE" "$PROGRAM_PID"
MAIN=$WID
wait_until "the main window to be active" is_active "$MAIN"
type_text "$MAIN" "1"                 # 1 x 1 right
wait_shows mark "○"
type_text "$MAIN" "+2"                # 1 x 2 right
wait_shows answer "2"
close_with_yes

step "たろう, chosen with a click"
start_program "$dir"
wait_window "^$CHOOSER\$" "$PROGRAM_PID"
# The one who practised last has the focus.
has_state "push button:はなこ" focused "$CHOOSER" || fail "the focus is not on はなこ, who practised last: $STATES"
# A second start while the question is asked is refused, asks nothing, and
# brings the question back to the front.
first=$PROGRAM_PID
chooser=$WID
xdotool windowminimize "$chooser"
wait_until "the question to be minimised" iconic "$chooser"
start_program "$dir"
second=$PROGRAM_PID
wait_window '^Rimpo$' "$second"
expect_box_text "$WID" "Rimpo は二重起動できません"
keys "$WID" Return
wait_exit "$second"
PROGRAM_PID=$first
wait_until "the question to be restored" restored "$chooser"
# It comes to the front too, and is clicked only then: a click right as it
# is mapped again was once lost (the question stayed, not active).
wait_until "the question to be active" is_active "$chooser"
[[ $(windows "^$CHOOSER\$" | wc -l) == 1 ]] || fail "expected one question, found: $(windows "^$CHOOSER\$" | xargs)"
click_control "$CHOOSER" "push button:たろう"
wait_window "$MAIN_TITLE" "$PROGRAM_PID"
MAIN=$WID
wait_until "the main window to be active" is_active "$MAIN"
type_text "$MAIN" "5"                 # 1 x 1 wrong
wait_shows mark "×"
close_with_yes

step "closing the question starts nothing"
start_program "$dir"
wait_window "^$CHOOSER\$" "$PROGRAM_PID"
keys "$WID" Escape
wait_exit "$PROGRAM_PID"
((EXIT_CODE == 0)) || fail "closing the question ended the program with status $EXIT_CODE"

step "each child's answers come out only of their own journal"
answers_of() { # answers_of JOURNAL: its answers as "dan,kake,typed,result,mode"
  (cd "$dir" && ./kuku99-report --export - ${1:+"$1"}) | tail -n +2 | tr -d '\r' | cut -d, -f2-5,7
}
taro=$(answers_of "$data/journal.sqlite")
hanako=$(answers_of "$data/journal-2.sqlite")
[[ $taro == $'1,1,1,right,free\n1,1,5,wrong,free' ]] || fail "たろう's journal holds: $taro"
[[ $hanako == $'1,1,1,right,free\n1,2,2,right,free' ]] || fail "はなこ's journal holds: $hanako"
# The report's default: たろう, who practised last.
[[ $(answers_of "") == "$taro" ]] || fail "the report's default journal is not たろう's: $(answers_of "")"

log "passed"
