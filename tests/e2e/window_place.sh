#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The main window opens in the middle of the screen with its frame (openbox's
# title bar and borders), all of it on the screen: on an 800 × 600 screen
# (E2E_SCREEN=800x600x24) and larger.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
start_main "$dir"

# frame_place: sets FX FY FW FH (the frame's outer rectangle) and SW SH (the screen).
frame_place() {
  local info ext left right top bottom
  info=$(xwininfo -id "$MAIN")
  ext=$(xprop -id "$MAIN" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  [[ -n $ext ]] || return 1
  read -r left right top bottom <<<"$ext"
  FX=$(($(awk '/Absolute upper-left X/ {print $NF}' <<<"$info") - left))
  FY=$(($(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info") - top))
  FW=$(($(awk '/Width:/ {print $NF}' <<<"$info") + left + right))
  FH=$(($(awk '/Height:/ {print $NF}' <<<"$info") + top + bottom))
  read -r SW SH < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
}
centred() {
  frame_place || return 1
  local dx=$((FX - (SW - FW - FX))) dy=$((FY - (SH - FH - FY)))
  ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}

step "the frame centred on the screen"
if ! wait_until_quietly centred; then
  frame_place
  fail "the frame is at ${FX},${FY} ${FW}x${FH} on a ${SW}x${SH} screen: not centred"
fi
frame_place
log "the frame at ${FX},${FY} ${FW}x${FH} on a ${SW}x${SH} screen"
((FX >= 0 && FY >= 0 && FX + FW <= SW && FY + FH <= SH)) || fail "the window is not all on the screen"
confirm_close
wait_exit "$PROGRAM_PID"
log "passed"
