#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Keys as a child presses them on a real keyboard: Ctrl, Alt or the Windows key
# with a digit answer nothing, and a digit held down in auto mode gives a
# judgement or so per pause, not one per auto-repeat long after it was let go.
# Toolkit options on the command line are ignored.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)

step "the toolkit's own options on the command line are ignored"
E2E_NPROG=$((E2E_NPROG + 1))
# -platform offscreen would leave no window on this X server, -reverse mirror it.
(cd "$dir" && exec ./kuku99 -platform offscreen -reverse) >"$E2E_TMP/program-$E2E_NPROG.log" 2>&1 &
PROGRAM_PID=$!
E2E_PIDS+=("$PROGRAM_PID")
wait_window "$MAIN_TITLE" "$PROGRAM_PID"
MAIN=$WID
wait_until "the main window to be active" is_active "$MAIN"

step "Ctrl, Alt and the Windows key with a digit"
keys "$MAIN" ctrl+1 alt+2 super+3 ctrl+KP_4
type_text "$MAIN" "1"          # 1x1: right; the modified digits typed nothing before it

step "a digit held down for three seconds in auto mode"
click_toggle auto
focus "$MAIN"
xdotool keydown 5
sleep 3                        # the child holds the key
xdotool keyup 5

step "close"
close_with_yes

read_reclog "$dir/RecLog.txt"
[[ ${LOG[1]} == "1 : 1 * 1 = 1 -> ○" ]] || fail "the first answer should be the typed 1, not a modified digit: '${LOG[1]}'"
held=0
for line in "${LOG[@]:2}"; do
  [[ $line == *" : 1 * 1 = 5 -> ×" ]] && held=$((held + 1))
done
# 1.2 s a judgement: about three while held and one more for the repeats
# made during the last; never one per auto-repeat (some seventy).
log "judgements while the key was held: $held"
((held >= 1 && held <= 5)) || fail "a key held for 3 s in auto mode gave $held judgements"
[[ ${LOG[-1]} == *" [エンド]" ]] || fail "RecLog.txt does not end with the end line"
((${#LOG[@]} == 3 + held)) || fail "unexpected lines in RecLog.txt: ${LOG[*]}"

log "passed"
