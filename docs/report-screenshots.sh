#!/usr/bin/env bash
# The README's screenshots of the report, as a Japanese parent sees it on a
# laptop's 1366 × 768 screen: 「いま」, the charts of the last 30 days with a
# date under each day, the save dialog and the print preview (Qt's own, in
# Japanese), from a child's six weeks up to today (tests/family_history);
# and a page of the PDF a teacher hands out, a page per child
# (--per-child, of tests/make_demo_class), as pdftoppm draws it.
# Run by scripts/screenshots.sh; KUKU_SCALE=2 takes them at 200 % into
# KUKU_DOCS/200/ instead, to look at, not for the README.
source "$(dirname "$0")/../tests/e2e/lib.sh"

E2E_SCREEN=1366x768x24 start_display
unset LC_ALL LC_TIME LC_NUMERIC LC_MESSAGES LANGUAGE
export LANG=ja_JP.UTF-8
out=${KUKU_DOCS:?}
if [[ -n ${KUKU_SCALE:-} ]]; then
  export QT_SCALE_FACTOR=$KUKU_SCALE
  out=$out/${KUKU_SCALE}00
  mkdir -p "$out"
fi
# A home of its own, with the Japanese documents folder the save dialog offers.
export HOME=$E2E_TMP/home
mkdir -p "$HOME/ドキュメント" "$HOME/.config"
echo 'XDG_DOCUMENTS_DIR="$HOME/ドキュメント"' >"$HOME/.config/user-dirs.dirs"
export XDG_CONFIG_HOME=$HOME/.config
journal=$HOME/たろう.sqlite
"$KUKU_BUILD/tests/family_history" "$journal"

# report [ARG...]: starts the report on the six weeks; sets PROGRAM_PID and REPORT.
report() {
  "$KUKU_BUILD/kuku99-report" "$journal" "$@" >"$E2E_TMP/report.log" 2>&1 &
  PROGRAM_PID=$!
  E2E_PIDS+=("$PROGRAM_PID")
  wait_window '^たろうの九九のきろく$' "$PROGRAM_PID"
  REPORT=$WID
  # Maximised, as a parent would have it on a small screen.
  xdotool windowsize "$REPORT" 100% 100%
  wait_until "the report to be active" is_active "$REPORT"
  sleep 1 # the charts are drawn once the window has its size
}

step "「いま」"
report
import -window "$REPORT" "$out/report-now.png"

# menu KEY TITLE: chooses the entry KEY of the ファイル menu, which opens the
# window titled TITLE (tried again when the key came before the menu was
# open); sets WID.
menu() {
  local i
  for i in 1 2 3 4 5; do
    keys "$REPORT" alt+f
    sleep 0.3
    keys "$REPORT" "$1"
    for _ in $(seq 30); do
      window_shown "$2" "$PROGRAM_PID" && break 2
      sleep 0.1
    done
    keys "$REPORT" Escape
  done
  wait_window "$2" "$PROGRAM_PID"
}

step "the save dialog"
menu d '^PDFで保存$'
sleep 0.5
import -window "$WID" "$out/report-save-dialog.png"
keys "$WID" Escape
wait_window_gone '^PDFで保存$' "$PROGRAM_PID"

step "the print preview"
menu v '^印刷のプレビュー$'
preview=$WID
xdotool windowsize "$preview" 100% 100%
sleep 1.5
import -window "$preview" "$out/report-print-preview.png"
keys "$preview" Escape
wait_window_gone '^印刷のプレビュー$' "$PROGRAM_PID"
kill "$PROGRAM_PID"
wait_exit "$PROGRAM_PID"

step "the charts of the last 30 days"
report --period 30d
# Scrolled down to the charts with the mouse wheel.
xdotool mousemove --window "$REPORT" 600 500
for _ in $(seq 10); do xdotool click 5; done
sleep 0.5
import -window "$REPORT" "$out/report-charts.png"
kill "$PROGRAM_PID"
wait_exit "$PROGRAM_PID"

step "a page per child"
class=$E2E_TMP/class
mkdir -p "$class"
"$KUKU_BUILD/tests/make_demo_class" "$class" >/dev/null
"$KUKU_BUILD/kuku99-report" --pdf "$E2E_TMP/pages.pdf" "$class" --per-child --period 30d >"$E2E_TMP/pages.log" 2>&1 ||
  fail "kuku99-report --per-child failed: $(cat "$E2E_TMP/pages.log")"
pdftoppm -f 1 -l 1 -r 80 -png -singlefile "$E2E_TMP/pages.pdf" "$out/report-child-page"
log "screenshots in $out"
