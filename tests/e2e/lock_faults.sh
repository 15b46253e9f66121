#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The single-instance lock against what crashes and full disks leave behind,
# and against many starts at once: a lock file holding garbage or nothing
# does not keep the program from starting, and the copy that runs is still
# protected; after a flood of connections a second start still brings the
# first window back; ten starts at once leave exactly one main window.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(new_program_folder prog)
lock=$XDG_RUNTIME_DIR/Rimpo.lock

step "a lock file holding garbage (left by a crash): the program starts"
printf '\377\376garbage\n\n\001' >"$lock"
start_main "$dir"

step "the running copy is still protected"
refused_second_start raises

step "a flood of 1100 connections to the running copy's socket"
# The program as a desktop session starts it, with 1024 files at most.
prlimit --pid "$PROGRAM_PID" --nofile=1024:
/usr/bin/python3 - "$XDG_RUNTIME_DIR/Rimpo.sock" <<'EOF' || fail "the flood could not be made"
import resource, signal, socket, sys
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 4096), hard))
signal.alarm(60)  # a program that stops accepting must not hang the test
held = []
for i in range(1100):
    # Blocking: a full backlog waits for the program to accept.
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(sys.argv[1])
    except OSError as e:
        print(f"connection {i + 1}: {e}")
        break
    held.append(s)
print(f"{len(held)} connections made")
EOF

step "after the flood a second start still brings the first window back"
refused_second_start raises
close_with_yes
expect_reclog "$dir/RecLog.txt" "@ [スタート]" "@ [エンド]"

step "an empty lock file (left by a full disk): the program starts"
: >"$lock"
start_main "$dir"
refused_second_start raises
close_with_yes

step "ten starts at once leave exactly one main window"
pids=()
for _ in $(seq 10); do
  start_program "$dir"
  pids+=("$PROGRAM_PID")
done
count() { windows "$1" | wc -l; }
nine_boxes() { (($(count '^Rimpo$') == 9)); }
wait_until "nine double-start boxes" nine_boxes
wait_window "$MAIN_TITLE"
MAIN=$WID
first=$(xdotool getwindowpid "$MAIN")
(($(count "$MAIN_TITLE") == 1)) || fail "expected one main window, found: $(windows "$MAIN_TITLE" | xargs)"
for box in $(windows '^Rimpo$'); do
  keys "$box" Return
done
for pid in "${pids[@]}"; do
  [[ $pid == "$first" ]] || wait_exit "$pid"
done
(($(count "$MAIN_TITLE") == 1)) || fail "expected one main window after the boxes, found: $(windows "$MAIN_TITLE" | xargs)"
PROGRAM_PID=$first
close_with_yes

log "passed"
