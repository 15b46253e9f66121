// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The outside world for benchmarks: a real clock, but no 1200 ms pause and a
// sound player that does nothing, so only the window's own work is measured.
#pragma once

#include "platform/systemclock.h"
#include "platform/dialogs.h"
#include "platform/sound.h"

class NoPauseClock : public SystemClock {
public:
    void after(int, QObject *, std::function<void()> then) override { then(); }
};

class SilentSound : public SoundPlayer {
public:
    bool open(const QString &, QString *) override { return true; }
    void play() override {}
};

class NoDialogs : public Dialogs {
public:
    bool confirm(const QString &) override { return false; }
    void error(const QString &) override {}
};
