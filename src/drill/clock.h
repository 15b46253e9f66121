// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The clock the drill reads, behind one seam so that tests can move time by
// hand and end the 1200 ms pause of auto mode when they choose.
#pragma once

#include <QDateTime>
#include <functional>

class QObject;

class Clock {
public:
    virtual ~Clock() = default;
    // The wall-clock time, for the texts the child sees and the record log.
    virtual QDateTime now() = 0;
    // Milliseconds on a clock that never goes back, for how long a question
    // was on show; only differences of two readings mean anything.
    virtual qint64 steadyMs() = 0;
    // Calls `then` from the event loop once ms milliseconds have passed,
    // unless `context` is gone by then. Returns at once: the window goes on
    // painting (the mark of auto mode's pause must reach the screen) while
    // the child's input waits.
    virtual void after(int ms, QObject *context, std::function<void()> then) = 0;
};
