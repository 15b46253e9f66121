#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A runtime folder (XDG_RUNTIME_DIR, where the single-instance lock and
# socket live) that cannot be written does not keep the program from
# starting, nor lets a second copy in: read-only and empty, or out of inodes
# (a tmpfs where no file can be made), the lock and the socket go to the
# cache folder, and a second start is refused and brings the window back;
# read-only but holding a lock file, the program locks that and still
# refuses a second copy; full (a filled tmpfs), it starts, refuses a second
# copy and brings its window back. Needs root to make a folder read-only or
# mount a tmpfs.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
run=$XDG_RUNTIME_DIR

step "make the empty runtime folder read-only"
if ! lock_folder "$run"; then
  echo "SKIP: neither chattr +i nor a read-only bind mount can make a folder unwritable here"
  exit 77
fi
step "the program starts in spite of it, and refuses a second copy"
start_main "$dir"
refused_second_start raises
[[ -f $XDG_CACHE_HOME/Rimpo.lock ]] || fail "no lock in the cache folder"
close_with_yes
eval "$UNLOCK"

step "a read-only runtime folder that holds a lock file"
printf 'garbage' >"$run/Rimpo.lock"
lock_folder "$run" || fail "the runtime folder cannot be made read-only a second time"
start_main "$dir"
refused_second_start
close_with_yes
eval "$UNLOCK"

step "a full runtime folder (a filled tmpfs)"
if ! mount -t tmpfs -o size=64k,mode=0700 tmpfs "$run" 2>/dev/null; then
  echo "SKIP: a tmpfs cannot be mounted here"
  exit 77
fi
E2E_UNDO+=("umount -l '$run'")
dd if=/dev/zero of="$run/filler" bs=4k >/dev/null 2>&1 || true
avail=$(df --output=avail -B1 "$run" | tail -n1 | tr -d ' ')
((avail == 0)) || fail "the tmpfs still has $avail bytes free"
start_main "$dir"
refused_second_start raises
close_with_yes
expect_reclog "$dir/RecLog.txt" "@ [スタート]" "@ [エンド]"
umount "$run"

step "a runtime folder with no inodes left (a tmpfs where no file can be made)"
rm -f "$XDG_CACHE_HOME/Rimpo.lock"
mount -t tmpfs -o size=1m,nr_inodes=16,mode=0700 tmpfs "$run" || fail "a tmpfs cannot be mounted a second time"
E2E_UNDO+=("umount -l '$run'")
i=0
while touch "$run/filler-$i" 2>/dev/null; do i=$((i + 1)); done
touch "$run/Rimpo.lock" 2>/dev/null && fail "a file can still be made in the tmpfs"
start_main "$dir"
refused_second_start raises
[[ -f $XDG_CACHE_HOME/Rimpo.lock ]] || fail "no lock in the cache folder"
close_with_yes

log "passed"
