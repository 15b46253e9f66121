// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's whole run after the application object exists: one copy per
// user, the two windows, the event loop. main() and the start-up benchmark
// share it.
#pragma once

class QApplication;

int runProgram(QApplication &app);
