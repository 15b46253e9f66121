#include "drill/recordlog.h"

void RecordLog::add(const QString &line)
{
    m_start.push_back(static_cast<int>(m_text.size()));
    m_text += line.toUtf8();
}

void RecordLog::clear()
{
    m_text.clear();
    m_start.clear();
}

QString RecordLog::line(int i) const
{
    const int from = m_start[static_cast<size_t>(i)];
    const int to = i + 1 < size() ? m_start[static_cast<size_t>(i) + 1] : static_cast<int>(m_text.size());
    return QString::fromUtf8(m_text.constData() + from, to - from);
}

QStringList RecordLog::linesFrom(int first) const
{
    QStringList out;
    out.reserve(qMax(0, size() - first));
    for (int i = qMax(0, first); i < size(); ++i)
        out << line(i);
    return out;
}

QStringList RecordLog::lines() const
{
    return linesFrom(0);
}
