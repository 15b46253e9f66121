#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The X server goes away under a running program (a session that ends, a
# remote display that drops). Qt then ends the program at once with exit(),
# in the middle of whatever it was doing, the sound included. The program
# must end by itself without a crash: no signal, no core. A crash here came
# and went with timing, so the test kills the server many times, at once
# after a judgement (its sound still playing), a moment later, and when all
# is quiet.
source "$(dirname "$0")/lib.sh"

ROUNDS=${X_DIES_ROUNDS:-12}
dir=$(new_program_folder prog)
delays=(0 0.05 0.2 0.6)

for ((round = 1; round <= ROUNDS; round++)); do
  delay=${delays[round % ${#delays[@]}]}
  first=${#E2E_PIDS[@]}
  unset DISPLAY
  start_display
  xvfb=${E2E_PIDS[first]}
  step "round $round of $ROUNDS: a judgement, then the X server dies ${delay}s later"
  start_main "$dir"
  type_text "$MAIN" "1"
  sleep "$delay"
  kill -KILL "$xvfb"
  wait_exit "$PROGRAM_PID"
  ((EXIT_CODE < 128)) ||
    fail "round $round: the program was killed by signal $((EXIT_CODE - 128)) when the X server died"
  # The window manager goes with its server.
  for pid in "${E2E_PIDS[@]:first}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done

log "passed"
