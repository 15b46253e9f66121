#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Only one copy runs at a time. A second start shows "Rimpo は二重起動できません"
# and, only after OK, brings the first copy's window to the front (restoring it
# first when it is minimised), then ends without a window of its own. A first
# copy killed with SIGKILL leaves nothing that blocks the next start.
source "$(dirname "$0")/lib.sh"

# Position of a window in the window manager's stacking order (bottom first).
stack_index() {
  local list i=0 w
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g')
  for w in $list; do
    (($(printf '%d' "$w") == $1)) && { echo "$i"; return; }
    i=$((i + 1))
  done
  echo -1
}
above() { (($(stack_index "$1") > $(stack_index "$2"))); }
in_front() { is_active "$1" && above "$1" "$2"; }  # in_front WID OTHER

# second_start: starts another copy, checks its message box and that the
# first copy's window is untouched while the box is up, then presses OK.
second_start() {
  local first_state=$1
  start_program "$dir"
  local second=$PROGRAM_PID
  wait_window '^Rimpo$' "$second"
  local box=$WID
  expect_box_text "$box" "Rimpo は二重起動できません"
  case $first_state in
  covered) above "$MAIN" "$COVER" && fail "the first window came to the front before OK was pressed" ;;
  minimised) iconic "$MAIN" || fail "the first window was restored before OK was pressed" ;;
  esac
  keys "$box" Return
  wait_exit "$second"
  [[ $(windows "$MAIN_TITLE" | wc -l) == 1 ]] || fail "expected one main window, found: $(windows "$MAIN_TITLE" | xargs)"
}

start_display
dir=$(new_program_folder prog)

step "first copy"
start_main "$dir"
first=$PROGRAM_PID

step "cover the first window with another one"
xmessage -geometry 1280x1024+0+0 -name cover "cover" >/dev/null 2>&1 &
E2E_PIDS+=($!)
wait_window '^cover$'
COVER=$WID
wait_until "the cover window to be in front" in_front "$COVER" "$MAIN"

step "second start while the first window is covered"
second_start covered
wait_until "the first window to come to the front" in_front "$MAIN" "$COVER"

step "second start while the first window is minimised"
xdotool windowminimize "$MAIN"
wait_until "the first window to be minimised" iconic "$MAIN"
focus "$COVER"
second_start minimised
wait_until "the first window to be restored" restored "$MAIN"
wait_until "the restored window to come to the front" in_front "$MAIN" "$COVER"

step "kill the first copy with SIGKILL; the next start is a first copy"
kill -KILL "$first"
wait_exit "$first"
window_gone "$MAIN_TITLE" || fail "a main window is left after SIGKILL"
start_program "$dir"
third=$PROGRAM_PID
started_or_refused() { window_shown "$MAIN_TITLE" "$third" || window_shown '^Rimpo$' "$third"; }
wait_until "a main window or the double-start box" started_or_refused
window_shown '^Rimpo$' "$third" && fail "the killed copy still blocks the start: double-start box shown"
wait_window "$MAIN_TITLE" "$third"
MAIN=$WID

step "the new first copy refuses a second start in its turn"
focus "$COVER"
second_start covered
wait_until "the new first window to come to the front" in_front "$MAIN" "$COVER"

step "the new first copy closes normally"
close_main
wait_window '^確認$' "$third"
keys "$WID" Return
wait_exit "$third"
expect_reclog "$dir/RecLog.txt" "@ [スタート]" "@ [エンド]"

log "passed"
