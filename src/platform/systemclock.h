// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real clock: the system's local time, a steady timer, and real timers.
#pragma once

#include "drill/clock.h"

#include <QElapsedTimer>

class SystemClock : public Clock {
public:
    SystemClock();
    QDateTime now() override;
    qint64 steadyMs() override;
    void after(int ms, QObject *context, std::function<void()> then) override;

private:
    QElapsedTimer m_steady;
};
