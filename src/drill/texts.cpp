#include "drill/texts.h"

#include <cstdlib>

const char *const RightMark = "○";
const char *const WrongMark = "×";
const char *const ShownMark = "□";

QString Sep_Yomi(const QString &s)
{
    QString out;
    out.reserve(s.size() * 2);
    for (const QChar c : s) {
        out += c;
        out += QLatin1Char(' ');
    }
    return out;
}

QString questionReading(int q)
{
    return Sep_Yomi(QString::fromUtf8(Kuku99[q].yomi1)) + QLatin1Char(' ') + QString::fromUtf8(Kuku99[q].yomi2);
}

QString answerReading(int q)
{
    return QString::fromUtf8(Kuku99[q].yomi1) + QLatin1Char(' ') + QString::fromUtf8(Kuku99[q].yomi2);
}

QString recordLine(int recNo, int q, const QString &typed)
{
    return QString::number(recNo) + QLatin1String(" : ") + QLatin1String(Kuku99[q].dan) + QLatin1String(" * ")
        + QLatin1String(Kuku99[q].kake) + QLatin1String(" = ") + typed + QLatin1String(" -> ");
}

// The locale's long time format without its time-zone part ("t") and the
// blanks, brackets or commas that set the zone apart, so the time of day reads
// the same wherever the family lives.
static QString timeFormatWithoutZone(const QLocale &locale)
{
    QString f = locale.timeFormat(QLocale::LongFormat);
    auto separator = [](QChar c) { return !c.isLetterOrNumber() && c != QLatin1Char('\'') && c != QLatin1Char(':')
                                          && c != QLatin1Char('.'); };
    bool quoted = false;
    for (int i = 0; i < f.size(); ++i) {
        if (f.at(i) == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || f.at(i) != QLatin1Char('t'))
            continue;
        int from = i, to = i + 1;
        while (to < f.size() && f.at(to) == QLatin1Char('t'))
            ++to;
        while (from > 0 && separator(f.at(from - 1)))
            --from;
        while (to < f.size() && separator(f.at(to)))
            ++to;
        // Keep one blank when the zone stood between two parts of the time.
        const bool between = from > 0 && to < f.size();
        f.replace(from, to - from, between ? QStringLiteral(" ") : QString());
        i = from;
    }
    return f.trimmed();
}

QString dateTimeText(const QDateTime &t, const QLocale &locale)
{
    const QString date = locale.toString(t.date(), QLocale::ShortFormat);
    if (t.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + locale.toString(t.time(), timeFormatWithoutZone(locale));
}

QString elapsedText(qint64 ms)
{
    const qint64 dayMs = 86400000;
    const qint64 t = std::llabs(ms) % dayMs;
    return QStringLiteral("%1 時間 %2 分 %3 秒")
        .arg(t / 3600000)
        .arg((t / 60000) % 60)
        .arg((t % 60000) / 1000);
}

QString startLine(const QString &stamp) { return stamp + QStringLiteral(" [スタート]"); }
QString runBeginLine(const QString &stamp) { return stamp + QStringLiteral(" [テ開始]"); }
QString runEndLine(const QString &stamp) { return stamp + QStringLiteral(" [テ終了]"); }
QString redoLine(const QString &stamp) { return stamp + QStringLiteral(" [×なおし]"); }
QString endLine(const QString &stamp) { return stamp + QStringLiteral(" [エンド]"); }
