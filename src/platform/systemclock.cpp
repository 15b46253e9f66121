// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/systemclock.h"

#include <QTimer>

// The steady timer starts here, so steadyMs() counts from construction, while now() reads the
// system's local time and follows changes made to it.
SystemClock::SystemClock()
{
    m_steady.start();
}

QDateTime SystemClock::now()
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::steadyMs()
{
    return m_steady.elapsed();
}

void SystemClock::after(int ms, QObject *context, std::function<void()> then)
{
    QTimer::singleShot(ms, Qt::PreciseTimer, context, std::move(then));
}
