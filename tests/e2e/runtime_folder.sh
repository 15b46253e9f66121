#!/usr/bin/env bash
# A runtime folder (XDG_RUNTIME_DIR, where the single-instance lock and
# socket live) that cannot be written does not keep the program from
# starting: read-only and empty, the program starts; read-only but holding a
# lock file, it starts and still refuses a second copy; full (a filled tmpfs),
# it starts, refuses a second copy and brings its window back. Needs root
# to make a folder read-only or mount a tmpfs.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
run=$XDG_RUNTIME_DIR

step "make the empty runtime folder read-only"
if ! lock_folder "$run"; then
  echo "SKIP: neither chattr +i nor a read-only bind mount can make a folder unwritable here"
  exit 77
fi
step "the program starts in spite of it"
start_main "$dir"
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
  fail "a tmpfs cannot be mounted although a folder could be made read-only"
fi
E2E_UNDO+=("umount -l '$run'")
dd if=/dev/zero of="$run/filler" bs=4k >/dev/null 2>&1 || true
avail=$(df --output=avail -B1 "$run" | tail -n1 | tr -d ' ')
((avail == 0)) || fail "the tmpfs still has $avail bytes free"
start_main "$dir"
refused_second_start raises
close_with_yes
expect_reclog "$dir/RecLog.txt" "@ [スタート]" "@ [エンド]"

log "passed"
