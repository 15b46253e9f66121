// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A figure of this process's memory from Linux's /proc/self/status.
#pragma once

#include <QByteArray>
#include <QFile>

// The field's value in KiB ("VmHWM:" the peak, "VmRSS:" resident now); -1
// when it cannot be read.
inline long kib(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}
