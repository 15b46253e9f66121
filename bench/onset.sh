#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sound onset: a real key press on Xvfb (with openbox) to the first sample of
# OK.WAV at a private PulseAudio server's null sink, against `paplay OK.WAV`
# started fresh in the same run; and the first sound after start as a child
# meets it (つぎ clicked, the answer 0.8 s or 5 s later), against paplay's
# first sound after as long a quiet.
# Run as: tests/support/with-pulse.sh bash bench/onset.sh   (scripts/bench.sh does)
# KUKU_BUILD is the build folder; ONSET_PRESSES and ONSET_STARTS set the counts.
source "$(dirname "$0")/../tests/e2e/lib.sh"

start_display
dir=$(new_program_folder prog)
"$KUKU_BUILD/bench/kuku_onset" "$dir" "${ONSET_PRESSES:-21}" "${ONSET_STARTS:-7}"
