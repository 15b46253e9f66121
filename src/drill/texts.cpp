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

// The locale's long time format without its time-zone part ("t"), so the time
// of day reads the same wherever the family lives.
static QString timeFormatWithoutZone(const QLocale &locale)
{
    const QString f = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.trimmed();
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
