#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The report of a fortnight the real drill made, as a Japanese family has it
# (TZ=Asia/Tokyo, LANG=ja_JP.UTF-8, one child named たろう in the settings):
# each day the drill runs with its clock set to that day (libfaketime, the
# clock running on from 17:00), and the report of that day is read back from
# kuku99-report --pdf with pdftotext, and through AT-SPI as a screen reader
# reads its window.
#   1 Dec: one answer (1 × 1): too few to tell, not すらすら; 80 facts never
#          answered, so no weak facts is not good news.
#   1 Dec: 7の段 five times through, all right: nine facts すらすら.
#   15 Dec: 7の段 five times, 7 × 6, 7 × 7 and 7 × 8 wrong the first two
#          times: three facts weak, the row counts 9 → 6 すらすら, the
#          headline one week back, the weeks of 「いま」 each labelled with
#          the days they cover.
source "$(dirname "$0")/lib.sh"

command -v pdftotext >/dev/null || fail "pdftotext (poppler-utils) is missing"
FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
[[ -f $FAKETIME_LIB ]] || fail "libfaketime (Debian's faketime) is missing"
start_display
unset LC_ALL LC_TIME LC_NUMERIC LC_MESSAGES LANGUAGE
export LANG=ja_JP.UTF-8 TZ=Asia/Tokyo
dir=$(new_program_folder prog)
cp "$KUKU_BUILD/kuku99-report" "$dir/"
mkdir -p "$XDG_CONFIG_HOME/Rimpo"
printf '[children]\n1=たろう\n' >"$XDG_CONFIG_HOME/Rimpo/kuku99.ini"
journal=$XDG_DATA_HOME/Rimpo/kuku99/journal.sqlite

# on DAY COMMAND...: runs COMMAND with the clock at DAY 17:00, running on.
on() {
  local day=$1
  shift
  LD_PRELOAD=$FAKETIME_LIB FAKETIME="@$day 17:00:00" "$@"
}

# start_on DAY: starts the drill on DAY; sets PROGRAM_PID and MAIN.
start_on() {
  E2E_NPROG=$((E2E_NPROG + 1))
  (cd "$dir" && LD_PRELOAD=$FAKETIME_LIB FAKETIME="@$1 17:00:00" exec ./kuku99) \
    >"$E2E_TMP/program-$E2E_NPROG.log" 2>&1 &
  PROGRAM_PID=$!
  E2E_PIDS+=("$PROGRAM_PID")
  wait_window "$MAIN_TITLE" "$PROGRAM_PID"
  MAIN=$WID
  wait_until "the main window to be active" is_active "$MAIN"
}

# seven_row WRONG...: 7の段 from 7 × 1 to 7 × 9, the facts 7 × K for each K
# of WRONG answered wrong.
seven_row() {
  local kake typed=""
  click_row 7
  wait_question "7 1"
  for ((kake = 1; kake <= 9; kake++)); do
    local p=$((7 * kake))
    [[ " $* " == *" $kake "* ]] && p=$((p + 1))
    typed+=$p
    ((kake < 9)) && typed+="+"
  done
  type_text "$MAIN" "$typed"
  wait_shows mark "$([[ " $* " == *" 9 "* ]] && echo "×" || echo "○")"
}

# report_on DAY [ARG...]: the report's PDF on DAY as text in REPORT.
report_on() {
  local day=$1
  shift
  (unset DISPLAY && cd "$dir" && on "$day" ./kuku99-report --pdf "$E2E_TMP/report.pdf" "$@") \
    >"$E2E_TMP/report.log" 2>&1 || fail "kuku99-report --pdf failed: $(cat "$E2E_TMP/report.log")"
  REPORT=$(pdftotext -layout "$E2E_TMP/report.pdf" -)
}
# expect_line WORDS...: a line of REPORT holds the words in this order.
expect_line() {
  local pattern="" w
  for w in "$@"; do pattern+="${pattern:+.*}$w"; done
  grep -q -- "$pattern" <<<"$REPORT" || fail "no line with '$*' in the report:"$'\n'"$REPORT"
}
no_line() {
  ! grep -q -- "$1" <<<"$REPORT" || fail "a line with '$1' in the report:"$'\n'"$REPORT"
}

step "1 Dec: one answer"
start_on 2026-12-01
wait_question "1 1"
type_text "$MAIN" "1"
wait_shows mark "○"
close_with_yes
report_on 2026-12-01
expect_line "たろうの九九のきろく"
expect_line "作成日 2026年12月1日（火）"
# One right answer is too few to tell: no ◎ in the table.
expect_line "1の段" "1/1"
no_line "◎ 1/1"
expect_line "81のうち すらすら 0"
expect_line "まだたりない 1・まだ答えていない 80"
expect_line "いまは にがてと言える九九はありませんが、まだ答えていない九九が80、答えがたりない九九が1あります"
no_line "にがてな九九はありません"

step "1 Dec, later: 7の段 five times, all right"
start_on 2026-12-01
for _ in 1 2 3 4 5; do seven_row; done
close_with_yes

step "15 Dec: 7の段 five times, 7 x 6, 7 x 7 and 7 x 8 wrong the first two"
start_on 2026-12-15
seven_row 6 7 8
seven_row 6 7 8
for _ in 1 2 3; do seven_row; done
close_with_yes

step "the report of 15 Dec"
report_on 2026-12-15
# Opened on the journal's path, titled with the child's name.
expect_line "たろうの九九のきろく"
expect_line "作成日 2026年12月15日（火）"
expect_line "81のうち すらすら 6（先週より−3）"
expect_line "7の段" "△ 3/5" "△ 3/5" "△ 3/5"
# By fact: nine すらすら two weeks before, six now (the row's answers put
# together are 40 of 45 right).
expect_line "7の段" "すらすら 9 → 6"
expect_line "7×6＝42" "まちがいが多い"
expect_line "7×7＝49" "まちがいが多い"
expect_line "7×8＝56" "まちがいが多い"
expect_line "つぎに：7×" "を ×なおしで れんしゅう"
# 「いま」's days are 2 to 15 Dec: the week of 30 Nov is cut to its days in them.
expect_line "12月2日（水）〜12月6日（日）" "練習した日 0日"
expect_line "12月7日（月）からの1週間" "練習した日 0日"
expect_line "12月14日（月）〜12月15日（火）" "練習した日 1日"
report_on 2026-12-15 "$journal"
expect_line "たろうの九九のきろく"

step "1 to 15 Dec: the week begun before the period is there, with its days"
report_on 2026-12-15 --period 2026-12-01..2026-12-15
expect_line "12月1日（火）〜12月6日（日）" "練習した日 1日"
expect_line "12月1日（火）〜12月15日（火）の答えだけから"

step "the report's window as a screen reader reads it"
(cd "$dir" && LD_PRELOAD=$FAKETIME_LIB FAKETIME="@2026-12-15 17:00:00" exec ./kuku99-report) \
  >"$E2E_TMP/report-window.log" 2>&1 &
PROGRAM_PID=$!
E2E_PIDS+=("$PROGRAM_PID")
wait_window '^たろうの九九のきろく$' "$PROGRAM_PID"
REPORT_WINDOW=$WID
WINDOW_NAME='たろう の くくの きろく'
ui_in "$WINDOW_NAME" grid "table:くくの ひょう"
grep -q $'^7 のだん\t7 かける 1、すらすら、さいごの 5かいで せいかい 5かい、' <<<"$A11Y_OUT" ||
  fail "the table's row 7 reads:"$'\n'"$(grep '^7 のだん' <<<"$A11Y_OUT")"
grep -q $'\t7 かける 7、まだ あやふや、さいごの 5かいで せいかい 3かい、' <<<"$A11Y_OUT" ||
  fail "7 x 7 is not read as まだ あやふや:"$'\n'"$A11Y_OUT"
# Every name, of every control and menu entry, is one a Japanese voice can
# say: kana, digits and blanks (and a menu entry's key, "(P)"); no kanji,
# no full-width signs. (The table's cells, which the tree leaves out, are
# read above.)
a11y tree "$PROGRAM_PID" || fail "AT-SPI tree: $A11Y_OUT"
bad=$("$E2E_PYTHON" -c '
import re, sys
for line in sys.stdin:
    # The application is named by its program file, as its menu entry finds it.
    m = None if line.startswith("application ") else re.match(r"^ *[a-z ]+ (\x27.*?\x27|\".*?\") [a-z]", line)
    name = m.group(1)[1:-1] if m else ""
    name = re.sub(r"\([A-Z]\)$", "", name)
    if re.search(r"[^\u3041-\u3096\u30a1-\u30fa\u30fc0-9 、。（）「」]", name):
        print(name)
' <<<"$A11Y_OUT")
[[ -z $bad ]] || fail "names a voice cannot say:"$'\n'"$bad"
# Tab from the period box reaches the headline, read in words.
focus "$REPORT_WINDOW"
reached=""
for _ in $(seq 12); do
  keys "$REPORT_WINDOW" Tab
  ui_in "$WINDOW_NAME" focused
  reached+="$A11Y_OUT"$'\n'
  [[ $A11Y_OUT == "label:81 のうち すらすら 6、せんしゅうより 3 へった" ]] && break
done
[[ $A11Y_OUT == "label:81 のうち すらすら 6、せんしゅうより 3 へった" ]] ||
  fail "Tab did not reach the headline; it reached:"$'\n'"$reached"
kill "$PROGRAM_PID"
wait_exit "$PROGRAM_PID"

log "passed"
