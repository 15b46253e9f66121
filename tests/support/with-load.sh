#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command on a busy computer: N CPU-bound processes beside it (a
# family's laptop with a browser open), stopped when the command ends, and
# each after LOAD_LIMIT seconds (900) at the latest.
# Usage: with-load.sh N COMMAND [ARGS...]
set -euo pipefail
n=$1
shift
hogs=()
cleanup() {
  ((${#hogs[@]})) && kill "${hogs[@]}" 2>/dev/null
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM
for ((i = 0; i < n; i++)); do
  timeout "${LOAD_LIMIT:-900}" bash -c 'while :; do :; done' &
  hogs+=($!)
done
"$@"
