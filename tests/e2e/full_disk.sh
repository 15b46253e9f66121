#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A disk that is full when the window is closed: the program runs with a file
# size limit of 64 bytes (SIGXFSZ ignored, so a write past it fails with EFBIG
# as on a full disk), smaller than the shortest log. The confirmed close shows
# "ストリームへの書き込みエラー.", the window stays, and the RecLog.txt of the
# earlier execution is left byte for byte as it was. Once the limit is lifted
# (space freed), the next confirmed close writes every line and both end lines.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)

step "an earlier execution leaves its RecLog.txt"
start_main "$dir"
type_text "$MAIN" "1"
close_with_yes
expect_reclog "$dir/RecLog.txt" "@ [スタート]" "1 : 1 * 1 = 1 -> ○" "@ [エンド]"
cp "$dir/RecLog.txt" "$E2E_TMP/earlier-RecLog.txt"

step "start the program with a file size limit of 64 bytes, SIGXFSZ ignored"
# The program is started through a script that sets the limit and then execs
# it under the same process id; it still finds its folder from its own file.
mv "$dir/kuku99" "$dir/kuku99.bin"
cat >"$dir/kuku99" <<'EOF'
#!/bin/sh
trap '' XFSZ
exec prlimit --fsize=64: "$(dirname "$0")/kuku99.bin"
EOF
chmod +x "$dir/kuku99"
start_program "$dir"
wait_window "$MAIN_TITLE" "$PROGRAM_PID"
MAIN=$WID
grep -q '^Max file size *64 ' "/proc/$PROGRAM_PID/limits" || fail "the program runs without the file size limit"
# The answer history cannot be written either: said once, and the drill goes on.
wait_window "$APP_TITLE" "$PROGRAM_PID"
expect_box_text "$WID" "九九のきろく $XDG_DATA_HOME/Rimpo/kuku99/journal.sqlite に書き込めません。練習はこのまま続けられます."
keys "$WID" Return
wait_window_gone "$APP_TITLE" "$PROGRAM_PID"
type_text "$MAIN" "1+2+3"

step "close with はい: the log does not fit"
confirm_close
expect_write_error "$E2E_TMP/earlier-RecLog.txt"
left=$(cd "$dir" && ls -A | sort | xargs)
[[ $left == "NG.WAV OK.WAV RecLog.txt kuku99 kuku99.bin" ]] || fail "files left in the program folder: $left"

step "lift the limit (space freed) and close again with はい"
prlimit --pid "$PROGRAM_PID" --fsize=unlimited:unlimited
close_with_yes
expect_reclog "$dir/RecLog.txt" \
  "@ [スタート]" \
  "1 : 1 * 1 = 1 -> ○" \
  "2 : 1 * 2 = 2 -> ○" \
  "3 : 1 * 3 = 3 -> ○" \
  "@ [エンド]" \
  "@ [エンド]"

log "passed"
