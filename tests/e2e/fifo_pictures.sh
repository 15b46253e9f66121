#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Picture files that are not regular files (FIFOs, a folder, devices, a link
# to a FIFO) in icn/ count as missing: the window appears, every question is
# shown with the built-in picture in their place, and every answer is
# recorded. Real BMP files there are shown.
source "$(dirname "$0")/lib.sh"

# A colour no built-in picture and no control uses.
MARK='#12AB34'
marked_pixels() {
  import -window "$MAIN" "$E2E_TMP/shot.png" 2>/dev/null || { echo 0; return; }
  convert "$E2E_TMP/shot.png" -fill black +opaque "$MARK" -fill white -opaque "$MARK" \
    -format '%[fx:round(mean*w*h)]' info:
}
picture_shown() { (($(marked_pixels) >= 20 * 20)); }

# nine_answers_and_close: 1 x 1 … 1 x 9 answered right (a picture is drawn
# for every question), then a confirmed close; RecLog.txt must hold them all.
nine_answers_and_close() {
  type_text "$MAIN" "1+2+3+4+5+6+7+8+9"
  close_with_yes
  local lines=("@ [スタート]") k
  for k in 1 2 3 4 5 6 7 8 9; do
    lines+=("$k : 1 * $k = $k -> ○")
  done
  expect_reclog "$dir/RecLog.txt" "${lines[@]}" "@ [エンド]"
}

start_display
dir=$(new_program_folder prog)
icn=$dir/icn
mkdir "$icn"

step "nine real BMP files are shown"
for n in 1 2 3 4 5 6 7 8 9; do
  convert -size 28x28 "xc:$MARK" "BMP3:$icn/ic0$n.bmp"
done
start_main "$dir"
wait_until "the picture from icn/ to be shown" picture_shown
nine_answers_and_close

step "all nine picture files are FIFOs"
rm -rf "$icn" && mkdir "$icn"
for n in 1 2 3 4 5 6 7 8 9; do
  mkfifo "$icn/ic0$n.bmp"
done
start_main "$dir"
nine_answers_and_close

step "a real ic01.bmp; FIFOs, a folder, devices and a link to a FIFO for the others"
rm -rf "$icn" && mkdir "$icn"
convert -size 28x28 "xc:$MARK" "BMP3:$icn/ic01.bmp"
for n in 2 3 4 5; do
  mkfifo "$icn/ic0$n.bmp"
done
mkdir "$icn/ic06.bmp"
ln -s /dev/zero "$icn/ic07.bmp"
ln -s /dev/null "$icn/ic08.bmp"
mkfifo "$E2E_TMP/fifo"
ln -s "$E2E_TMP/fifo" "$icn/ic09.bmp"
start_main "$dir"
nine_answers_and_close

log "passed"
