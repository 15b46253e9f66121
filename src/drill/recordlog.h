// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The record log as data: the lines of one run of the program, in the order
// they were added, only ever added to. It is what RecLog.txt is written from,
// and what the window's log view shows. The text is kept compactly (UTF-8, one
// offset per line), so ten thousand answers cost little memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class RecordLog {
public:
    void add(const QString &line);
    void clear();
    int size() const { return static_cast<int>(m_start.size()); }
    QString line(int i) const;
    QStringList lines() const;

    // The view that shows the log is told of each line as it is added (its
    // number), and of the log about to be cleared (-1). Watching changes
    // nothing in the log.
    void setWatcher(std::function<void(int line)> watcher) const { m_watcher = std::move(watcher); }

private:
    QByteArray m_text;
    std::vector<int> m_start;
    mutable std::function<void(int)> m_watcher;
};
