#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The program as a Japanese family runs it, under LANG=ja_JP.UTF-8: the clock
# and every time stamp of RecLog.txt read "2026/12/15 5:46:43" (the locale's
# short date and its medium time), the window opens in the middle of the
# screen, and maximising it floats the content in the middle; restoring puts
# it back at the window's corner.
source "$(dirname "$0")/lib.sh"

start_display
unset LC_ALL LC_TIME LC_NUMERIC LC_MESSAGES LANGUAGE
export LANG=ja_JP.UTF-8
dir=$(new_program_folder prog)
start_main "$dir"

# The date and time as the Japanese locale writes them: yyyy/MM/dd H:mm:ss
# (only the date at exactly midnight).
STAMP='^[0-9]{4}/[0-9]{2}/[0-9]{2}( [0-9]{1,2}:[0-9]{2}:[0-9]{2})?'

step "the clock in the window"
shows clock
[[ $SHOWN =~ $STAMP$ ]] || fail "the clock reads '$SHOWN'"
[[ ${SHOWN:0:10} == "$(date +%Y/%m/%d)" || ${SHOWN:0:10} == "$(date -d '1 minute ago' +%Y/%m/%d)" ]] ||
  fail "the clock's date '$SHOWN' is not today's"

# client_geometry WID: sets CX CY CW CH, the client area on the screen.
client_geometry() {
  local info
  info=$(xwininfo -id "$1")
  CX=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  CY=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  CW=$(awk '/Width:/ {print $NF}' <<<"$info")
  CH=$(awk '/Height:/ {print $NF}' <<<"$info")
}
# next_at X Y: "つぎ" lies at X, Y of the client area.
NEXT_AT=""
next_at() {
  local x y w h
  client_geometry "$MAIN"
  ui extents "push button:つぎ"
  read -r x y w h <<<"$A11Y_OUT"
  NEXT_AT="$((x - CX)) $((y - CY))"
  [[ $NEXT_AT == "$1 $2" ]]
}
# Where "つぎ" lies in the content (Panel19): in the keypad at 464, 81, itself at 224, 8.
NEXT_X=688 NEXT_Y=89

step "opened in the middle of the screen, content at the corner"
client_geometry "$MAIN"
((CW == 787 && CH == 558)) || fail "the window opened at ${CW}x${CH}"
ext=$(xprop -id "$MAIN" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r left right top bottom <<<"$ext"
# The frame is centred; the window system's own frame may shift it a little.
mid_x=$((CX - left + (left + CW + right) / 2)) mid_y=$((CY - top + (top + CH + bottom) / 2))
((mid_x >= 640 - left - right && mid_x <= 640 + left + right && mid_y >= 512 - top - bottom && mid_y <= 512 + top + bottom)) ||
  fail "the window's middle is at $mid_x, $mid_y, not near the screen's 640, 512"
next_at "$NEXT_X" "$NEXT_Y" || fail "つぎ at $NEXT_AT in the normal window"

# toggle_maximised: a double click on the title bar, as a user maximises and restores.
toggle_maximised() {
  client_geometry "$MAIN"
  ext=$(xprop -id "$MAIN" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r _ _ top _ <<<"$ext"
  xdotool mousemove $((CX + CW / 2)) $((CY - top / 2)) click --repeat 2 --delay 80 1
}
is_large() { client_geometry "$MAIN"; ((CW > 787 && CH > 558)); }
is_normal() { client_geometry "$MAIN"; ((CW == 787 && CH == 558)); }

step "maximised: the content floats in the middle"
toggle_maximised
wait_until "the window to be maximised" is_large
client_geometry "$MAIN"
dx=$(((CW - 787) / 2)) dy=$(((CH - 558) / 2))
wait_until "つぎ at $((NEXT_X + dx)), $((NEXT_Y + dy)) of the ${CW}x${CH} window" next_at $((NEXT_X + dx)) $((NEXT_Y + dy))

step "restored: the content back at the corner"
toggle_maximised
wait_until "the window to be restored" is_normal
wait_until "つぎ back at $NEXT_X, $NEXT_Y" next_at "$NEXT_X" "$NEXT_Y"

step "answers, a test run, and the close"
type_text "$MAIN" "1+3"
click_toggle test
click_toggle test
close_with_yes

read_reclog "$dir/RecLog.txt"
expected=("@ [スタート]" "1 : 1 * 1 = 1 -> ○" "2 : 1 * 2 = 3 -> ×" "@ [テ開始]" "@ [テ終了]" "@ [エンド]")
((${#LOG[@]} == ${#expected[@]})) || fail "RecLog.txt holds ${#LOG[@]} lines: ${LOG[*]}"
for i in "${!expected[@]}"; do
  want=${expected[i]}
  if [[ $want == @* ]]; then
    [[ ${LOG[i]} =~ $STAMP" "\[(.*)\]$ && "@ [${BASH_REMATCH[2]}]" == "$want" ]] ||
      fail "line $((i + 1)) reads '${LOG[i]}', expected a Japanese time stamp and '${want#@ }'"
  else
    [[ ${LOG[i]} == "$want" ]] || fail "line $((i + 1)) reads '${LOG[i]}', expected '$want'"
  fi
done

log "passed"
