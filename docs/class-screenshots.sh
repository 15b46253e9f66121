#!/usr/bin/env bash
# The README's screenshots of the class view, on a school laptop's 1366 × 768
# screen under LANG=ja_JP.UTF-8: a made-up class of 25 (tests/make_demo_class),
# the table, its ファイル menu, then the page 「九九ごと」 with who is weak on
# 7 × 8 (see scripts/screenshots.sh, which runs this).
source "$(dirname "$0")/../tests/e2e/lib.sh"

E2E_SCREEN=1366x768x24 start_display
unset LC_ALL LC_TIME LC_NUMERIC LC_MESSAGES LANGUAGE
export LANG=ja_JP.UTF-8
out=${KUKU_DOCS:?}
class=$E2E_TMP/class

step "making a class of 25"
"$KUKU_BUILD/tests/make_demo_class" "$class"

step "opening the class view"
"$KUKU_BUILD/kuku99-report" "$class" >"$E2E_TMP/program-report.log" 2>&1 &
PROGRAM_PID=$!
E2E_PIDS+=("$PROGRAM_PID")
wait_window '^九九のきろく$' "$PROGRAM_PID"
wait_until "the class view to be active" is_active "$WID"
sleep 1
import -window root "$out/report-classroom.png"

step "the ファイル menu"
xdotool key alt+f
sleep 1
import -window root "$out/report-classroom-menu.png"
xdotool key Escape
sleep 0.5

step "the page 九九ごと, who is weak on 7 × 8"
click_control '九九のきろく' 'page tab:九九ごと'
sleep 1
# 1 × 1, the cell at the table's top left, then down to 7 and across to 8.
ui_in '九九のきろく' extents 'table:九九ごとの、にがてな子の数'
read -r x y w h <<<"$A11Y_OUT"
xdotool mousemove $((x + w - 9 * 66 + 30)) $((y + h - 9 * 42 + 18)) click 1
xdotool key Down Down Down Down Down Down Right Right Right Right Right Right Right
sleep 1
import -window root "$out/report-classroom-facts.png"
log "wrote $out/report-classroom.png, report-classroom-menu.png and report-classroom-facts.png"
