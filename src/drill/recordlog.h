// The record log as data: the lines of one run of the program, in the order
// they were added, only ever added to. It is what RecLog.txt is written from;
// the window shows the same lines. The text is kept compactly (UTF-8, one
// offset per line), so ten thousand answers cost little memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class RecordLog {
public:
    void add(const QString &line);
    void clear();
    int size() const { return static_cast<int>(m_start.size()); }
    QString line(int i) const;
    QStringList lines() const;
    QStringList linesFrom(int first) const;

private:
    QByteArray m_text;
    std::vector<int> m_start;
};
