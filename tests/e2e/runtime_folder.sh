#!/usr/bin/env bash
# A runtime folder (XDG_RUNTIME_DIR, where the single-instance lock and
# socket live) that cannot be written does not keep the program from
# starting: read-only and empty, the program starts; read-only but holding a
# lock file, it starts and still refuses a second copy; full (a filled tmpfs),
# it starts, refuses a second copy and brings its window back. Needs root
# to make a folder read-only or mount a tmpfs.
source "$(dirname "$0")/lib.sh"

# The tests run as root, for whom file modes do not stop a write: the
# immutable attribute, or failing that a read-only bind mount.
write_fails() { ! touch "$1/.probe" 2>/dev/null; }
UNLOCK=""
lock_folder() {
  if chattr +i "$1" 2>/dev/null; then
    E2E_UNDO+=("chattr -i '$1'")
    write_fails "$1" && { UNLOCK="chattr -i '$1'"; return 0; }
    chattr -i "$1"
  fi
  if mount --bind "$1" "$1" 2>/dev/null; then
    E2E_UNDO+=("umount -l '$1'")
    if mount -o remount,bind,ro "$1" 2>/dev/null && write_fails "$1"; then
      UNLOCK="umount -l '$1'"
      return 0
    fi
    umount -l "$1"
  fi
  rm -f "$1/.probe"
  return 1
}

iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
restored() {
  xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal' &&
    xwininfo -id "$1" | grep -q 'Map State: IsViewable'
}

# second_start [raises]: another start shows the double-start box and ends
# after OK, leaving one main window; with "raises", the minimised first
# window comes back.
second_start() {
  local first=$PROGRAM_PID
  [[ ${1:-} == raises ]] && {
    xdotool windowminimize "$MAIN"
    wait_until "the first window to be minimised" iconic "$MAIN"
  }
  start_program "$dir"
  local second=$PROGRAM_PID
  wait_window '^Rimpo$' "$second"
  expect_box_text "$WID" "Rimpo は二重起動できません"
  keys "$WID" Return
  wait_exit "$second"
  PROGRAM_PID=$first
  [[ ${1:-} == raises ]] && wait_until "the first window to be restored" restored "$MAIN"
  [[ $(windows "$MAIN_TITLE" | wc -l) == 1 ]] || fail "expected one main window, found: $(windows "$MAIN_TITLE" | xargs)"
}

close_with_yes() {
  close_main
  wait_window '^確認$' "$PROGRAM_PID"
  keys "$WID" Return
  wait_exit "$PROGRAM_PID"
  ((EXIT_CODE == 0)) || fail "the program ended with status $EXIT_CODE"
}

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
second_start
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
second_start raises
close_with_yes
expect_reclog "$dir/RecLog.txt" "@ [スタート]" "@ [エンド]"

log "passed"
