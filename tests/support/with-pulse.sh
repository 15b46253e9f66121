#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command with a private PulseAudio server whose only output is a null
# sink named "kuku_null" (its monitor source "kuku_null.monitor" records what
# is played). The server is stopped when the command ends, however it ends.
# Usage: with-pulse.sh COMMAND [ARGS...]
set -euo pipefail

dir=$(mktemp -d /tmp/kuku-pulse.XXXXXX)
pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT INT TERM

export HOME=$dir XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir/config
mkdir -p "$XDG_CONFIG_HOME"
export PULSE_SERVER=unix:$dir/native
export PULSE_SINK=kuku_null
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --system=no --log-target=file:"$dir/pulse.log" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
  -L "module-null-sink sink_name=kuku_null rate=44100" \
  -L "module-always-sink" >/dev/null 2>&1 &
pid=$!

for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || { echo "with-pulse: PulseAudio did not start:"; cat "$dir/pulse.log"; exit 1; }
  sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "with-pulse: PulseAudio did not answer"; exit 1; }
pactl set-default-sink kuku_null

"$@"
