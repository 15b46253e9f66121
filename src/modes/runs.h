// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Test and random runs: the whole table against the clock, in the order in
// effect or in a fresh random order.
#pragma once

#include "drill/drill.h"

// Begins a run: a random run builds a fresh random order first. Every status
// is cleared and the run-begin line logged. Returns the question on show.
int beginRun(Drill &drill, RunKind kind);

// Ends a run (also when none was going on, as the end of a redo does): the
// run-end line, the normal or reverse order again at position 1. Returns the
// question on show.
int endRun(Drill &drill);

// A run toggle ("テスト" or "ランダム") is now down (the run begins) or up
// (it ends). Returns the question on show.
int toggleRun(Drill &drill, bool down, RunKind kind);
