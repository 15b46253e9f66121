#!/usr/bin/env bash
# The screenshots of the README, driven as a child would (see
# scripts/screenshots.sh, which runs this with a private audio server).
source "$(dirname "$0")/../tests/e2e/lib.sh"

E2E_SCREEN=1800x1300x24 start_display
unset LC_ALL LC_TIME LC_NUMERIC LC_MESSAGES LANGUAGE
export LANG=ja_JP.UTF-8
dir=$(new_program_folder prog)
out=${KUKU_DOCS:?}

# answer_from_here COUNT [QUESTION...]: answers COUNT facts of the order in
# effect, one after the other: right, but wrong for the questions listed.
answer_from_here() {
  local n=$1 i q p dan kake
  shift
  for ((i = 0; i < n; i++)); do
    read_question
    read -r dan kake <<<"$DK"
    q=$(((dan - 1) * 9 + kake))
    p=$((dan * kake))
    [[ " $* " == *" $q "* ]] && p=$((p + 1))
    type_text "$MAIN" "$p+"
  done
}

step "a question answered right"
start_main "$dir"
click_row 7
type_text "$MAIN" "+14"
wait_shows mark "○"
import -window "$MAIN" "$out/main-window.png"

step "a test run, part way"
click_toggle test
answer_from_here 40 12 23 33
wait_shows dan "5"
import -window "$MAIN" "$out/test-run.png"

step "the rest of the run, a redo left after one right answer: the practice sheet"
answer_from_here 41 48 62
click_toggle redo
read_question
read -r dan kake <<<"$DK"
type_text "$MAIN" "$((dan * kake))"
click_toggle redo
wait_window 'まちがいなおし' "$PROGRAM_PID"
sheet=$WID
import -window "$sheet" "$out/practice-sheet.png"
click_control "$(xdotool getwindowname "$sheet")" "push button:とじる"
wait_window_gone 'まちがいなおし' "$PROGRAM_PID"
kill "$PROGRAM_PID"
wait_exit "$PROGRAM_PID"

step "at 200 %"
export QT_SCALE_FACTOR=2
start_main "$dir"
# Keys only: Qt 6.4 gives AT-SPI its places unscaled, so a click there would miss.
type_text "$MAIN" "++++++7"
wait_shows mark "○"
import -window "$MAIN" "$out/main-window-200.png"
kill "$PROGRAM_PID"
wait_exit "$PROGRAM_PID"

step "three children on one computer: who practises?"
unset QT_SCALE_FACTOR
mkdir -p "$XDG_CONFIG_HOME/Rimpo"
printf '[children]\n1=たろう\n2=はなこ\n3=けんた\n' >"$XDG_CONFIG_HOME/Rimpo/kuku99.ini"
start_program "$dir"
wait_window '^だれがれんしゅうする？$' "$PROGRAM_PID"
chooser=$WID
wait_until "the focus on the first name" has_state "push button:たろう" focused 'だれがれんしゅうする？'
import -window "$chooser" "$out/child-chooser.png"
kill "$PROGRAM_PID"
log "screenshots in $out"
