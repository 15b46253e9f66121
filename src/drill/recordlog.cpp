// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/recordlog.h"

// Keeps the log as one UTF-8 buffer plus the byte offset at which each line starts, so a line runs
// to the next offset or the buffer's end. The watcher hears of a line once it is stored, but of
// clearing beforehand.
void RecordLog::add(const QString &line)
{
    m_start.push_back(static_cast<int>(m_text.size()));
    m_text += line.toUtf8();
    if (m_watcher)
        m_watcher(size() - 1);
}

void RecordLog::clear()
{
    if (m_watcher)
        m_watcher(-1); // while the lines can still be read
    m_text.clear();
    m_start.clear();
}

QString RecordLog::line(int i) const
{
    const int from = m_start[static_cast<size_t>(i)];
    const int to = i + 1 < size() ? m_start[static_cast<size_t>(i) + 1] : static_cast<int>(m_text.size());
    return QString::fromUtf8(m_text.constData() + from, to - from);
}

QStringList RecordLog::lines() const
{
    QStringList out;
    out.reserve(size());
    for (int i = 0; i < size(); ++i)
        out << line(i);
    return out;
}
