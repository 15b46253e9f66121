#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A really full file system: the program folder is a small tmpfs, filled up
# while the program runs. The confirmed close shows "ストリームへの書き込みエラー.",
# the window stays and the earlier RecLog.txt is left byte for byte as it was.
# Once space is freed, the next confirmed close writes every line and both
# end lines. Needs root to mount the tmpfs (full_disk.sh covers a full disk
# without root).
source "$(dirname "$0")/lib.sh"

start_display

step "mount a tmpfs as the program folder"
mkdir -p "$E2E_TMP/prog"
if ! mount -t tmpfs -o size=32m,mode=0755 tmpfs "$E2E_TMP/prog" 2>/dev/null; then
  echo "SKIP: a tmpfs cannot be mounted here (not root?)"
  exit 77
fi
E2E_UNDO+=("umount -l '$E2E_TMP/prog'")
dir=$(new_program_folder prog)

step "an earlier execution leaves its RecLog.txt"
start_main "$dir"
type_text "$MAIN" "1"
close_with_yes
expect_reclog "$dir/RecLog.txt" "@ [スタート]" "1 : 1 * 1 = 1 -> ○" "@ [エンド]"
cp "$dir/RecLog.txt" "$E2E_TMP/earlier-RecLog.txt"

step "a new execution; the disk fills up while it runs"
start_main "$dir"
type_text "$MAIN" "1+2+3"
dd if=/dev/zero of="$dir/filler" bs=64k >/dev/null 2>&1 || true
avail=$(df --output=avail -B1 "$dir" | tail -n1 | tr -d ' ')
((avail == 0)) || fail "the tmpfs still has $avail bytes free"

step "close with はい on the full disk"
confirm_close
expect_write_error "$E2E_TMP/earlier-RecLog.txt"
left=$(cd "$dir" && ls -A | sort | xargs)
[[ $left == "NG.WAV OK.WAV RecLog.txt filler kuku99" ]] || fail "files left in the program folder: $left"

step "free the space and close again with はい"
rm "$dir/filler"
close_with_yes
expect_reclog "$dir/RecLog.txt" \
  "@ [スタート]" \
  "1 : 1 * 1 = 1 -> ○" \
  "2 : 1 * 2 = 2 -> ○" \
  "3 : 1 * 3 = 3 -> ○" \
  "@ [エンド]" \
  "@ [エンド]"

log "passed"
