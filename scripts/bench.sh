#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds and runs the benchmarks: key to judgement, next question, start-up
# against a bare Qt program (both on Xvfb, with an audio server; to the first
# paint, and to the window viewable as a new process), memory, idle
# CPU (60 s) with the sound output ready, the sound's onset from a real key
# press against paplay and the first sound after start as a child meets it
# (on Xvfb with a private PulseAudio server), and the journal's cost per
# judgement, the report opening a million answers, the class view opening
# 30, 300 and 1,000 journals of 50,000 answers each (CPU time, peak memory,
# when its window is usable), the CSV export of a million answers against
# the PDF of them, and a child's snapshot of a million answers in a class
# folder. Prints medians.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --with-tests
echo "bench: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
cd build
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
./bench/kuku_bench --benchmark_filter=. 2>&1 | grep -E 'median|^Benchmark|^---'
../tests/support/with-pulse.sh xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ./bench/kuku_bench --startup 21 2>&1 | grep '^startup'
./bench/kuku_bench --memory 2>&1 | grep '^memory'
../tests/support/with-pulse.sh ./bench/kuku_bench --idle "${IDLE_SECONDS:-60}" 2>&1 | grep '^idle'
KUKU_BUILD=$PWD ../tests/support/with-pulse.sh bash ../bench/onset.sh 2>&1 | grep -E '^onset|FAIL'
KUKU_BUILD=$PWD ../tests/support/with-pulse.sh bash ../bench/viewable.sh 2>&1 | grep -E '^viewable|FAIL'
./bench/kuku_bench_journal 2>&1 | grep -E 'median|^Benchmark|^---'
./bench/kuku_bench_journal --class-sizes 2>&1 | grep '^class:'
./bench/kuku_bench_journal --export-against-pdf 2>&1 | grep '^export:'
./bench/kuku_bench_publish 2>&1 | grep -E 'median|^Benchmark|^---'
