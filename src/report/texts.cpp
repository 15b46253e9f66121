#include "report/texts.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace ReportText {

const char *const Title = "九九のきろく";

QString seconds(int ms)
{
    if (ms < 0)
        return QStringLiteral("—");
    // Tenths of a second, a half rounded up.
    const int tenths = (ms + 50) / 100;
    return QStringLiteral("%1.%2秒").arg(tenths / 10).arg(tenths % 10);
}

QString percent(const Tally &tally)
{
    if (tally.answers == 0)
        return QStringLiteral("—");
    return QString::number(tally.percentRight()) + QLatin1Char('%');
}

QString count(int n)
{
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(n) + QStringLiteral("回");
}

QString date(const QDate &day)
{
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(day, QStringLiteral("yyyy年M月d日（ddd）"));
}

QString clock(qint64 t, int offset)
{
    const QTime time = QDateTime::fromMSecsSinceEpoch(t + qint64(offset) * 1000, QTimeZone::utc()).time();
    return QStringLiteral("%1:%2").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString fact(int dan, int kake)
{
    return QStringLiteral("%1×%2＝%3").arg(dan).arg(kake).arg(dan * kake);
}

QString rowName(int dan) { return QStringLiteral("%1の段").arg(dan); }

QString modeName(JournalMode mode)
{
    switch (mode) {
    case JournalMode::Free: return QStringLiteral("れんしゅう");
    case JournalMode::Test: return QStringLiteral("テスト");
    case JournalMode::Random: return QStringLiteral("ランダム");
    case JournalMode::Redo: return QStringLiteral("×なおし");
    }
    return QString();
}

QString levelName(Level level)
{
    switch (level) {
    case Level::Quick:
        return QStringLiteral("すらすら（%1割以上正解、%2秒以内）").arg(KnownPercent / 10).arg(QuickMs / 1000);
    case Level::Slow:
        return QStringLiteral("ゆっくり（%1割以上正解、%2秒より長い）").arg(KnownPercent / 10).arg(QuickMs / 1000);
    case Level::NotKnown: return QStringLiteral("まだあやふや（正解が%1割より少ない）").arg(KnownPercent / 10);
    case Level::None: return QStringLiteral("まだ答えていない");
    }
    return QString();
}

QString levelMark(Level level)
{
    switch (level) {
    case Level::Quick: return QStringLiteral("◎");
    case Level::Slow: return QStringLiteral("○");
    case Level::NotKnown: return QStringLiteral("△");
    case Level::None: return QString();
    }
    return QString();
}

QColor levelColor(Level level)
{
    switch (level) {
    case Level::Quick: return QColor(0x9b, 0xdc, 0x8e);
    case Level::Slow: return QColor(0xff, 0xe0, 0x82);
    case Level::NotKnown: return QColor(0xf4, 0xa0, 0x9c);
    case Level::None: return QColor(Qt::white);
    }
    return QColor();
}

QString cell(const Tally &tally)
{
    if (tally.answers == 0)
        return QString();
    return levelMark(levelOf(tally)) + QLatin1Char(' ') + percent(tally) + QLatin1Char('\n') + seconds(tally.medianMs);
}

QString factToolTip(int dan, int kake, const Tally &tally)
{
    if (tally.answers == 0)
        return fact(dan, kake) + QStringLiteral("\nまだ答えていません");
    return fact(dan, kake) + QStringLiteral("\n答えた数 %1、正解 %2（%3）\n答えるまで %4（まん中の値）")
                                 .arg(count(tally.answers), count(tally.right), percent(tally), seconds(tally.medianMs));
}

QString weakLine(const WeakFact &weak)
{
    return QStringLiteral("%1　さいごの%2回で正解%3回、答えるまで%4")
        .arg(fact(weak.dan, weak.kake))
        .arg(weak.recent.answers)
        .arg(weak.recent.right)
        .arg(seconds(weak.recent.medianMs));
}

QString periodLine(const Summary &summary)
{
    if (summary.all.answers == 0)
        return QStringLiteral("この期間には答えがありません");
    const QString days = summary.firstDay == summary.lastDay
        ? date(summary.firstDay)
        : date(summary.firstDay) + QStringLiteral("〜") + date(summary.lastDay);
    return QStringLiteral("%1　答えた数 %2、正解 %3、答えるまで %4")
        .arg(days, count(summary.all.answers), percent(summary.all), seconds(summary.all.medianMs));
}

} // namespace ReportText
