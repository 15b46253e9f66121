#include "report/texts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>

namespace ReportText {

const char *const Title = "九九のきろく";

namespace {
QLocale japanese() { return QLocale(QLocale::Japanese, QLocale::Japan); }
} // namespace

QString seconds(int ms)
{
    if (ms < 0)
        return QStringLiteral("—");
    // Tenths of a second, a half rounded up.
    const int tenths = (ms + 50) / 100;
    return QStringLiteral("%1.%2秒").arg(tenths / 10).arg(tenths % 10);
}

QString minutes(qint64 ms)
{
    const qint64 m = (qMax<qint64>(0, ms) + 30000) / 60000;
    if (m < 60)
        return QStringLiteral("%1分").arg(m);
    return m % 60 ? QStringLiteral("%1時間%2分").arg(m / 60).arg(m % 60) : QStringLiteral("%1時間").arg(m / 60);
}

QString percent(const Tally &tally)
{
    if (tally.answers == 0)
        return QStringLiteral("—");
    return QString::number(tally.percentRight()) + QLatin1Char('%');
}

QString count(int n) { return japanese().toString(n) + QStringLiteral("回"); }

QString date(const QDate &day) { return japanese().toString(day, QStringLiteral("yyyy年M月d日（ddd）")); }

QString shortDate(const QDate &day) { return japanese().toString(day, QStringLiteral("M月d日（ddd）")); }

QString clock(qint64 t, int offset)
{
    const QTime time = QDateTime::fromMSecsSinceEpoch(t + qint64(offset) * 1000, QTimeZone::utc()).time();
    return QStringLiteral("%1:%2").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString fact(int dan, int kake) { return QStringLiteral("%1×%2＝%3").arg(dan).arg(kake).arg(dan * kake); }

QString rowName(int dan) { return QStringLiteral("%1の段").arg(dan); }

QString modeName(JournalMode mode)
{
    switch (mode) {
    case JournalMode::Free: return QStringLiteral("練習");
    case JournalMode::Test: return QStringLiteral("テスト");
    case JournalMode::Random: return QStringLiteral("ランダム");
    case JournalMode::Redo: return QStringLiteral("×なおし");
    }
    return QString();
}

QString levelName(Level level, Rule rule)
{
    const int percent = rule == Rule::Period ? KnownPercent : RecentPercent;
    switch (level) {
    case Level::Quick:
        return QStringLiteral("すらすら（%1割以上正解、%2秒以内）").arg(percent / 10).arg(QuickMs / 1000);
    case Level::Slow:
        return QStringLiteral("ゆっくり（%1割以上正解、%2秒より長い）").arg(percent / 10).arg(QuickMs / 1000);
    case Level::NotKnown: return QStringLiteral("まだあやふや（正解が%1割より少ない）").arg(percent / 10);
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

QString cell(const Tally &tally, Rule rule)
{
    if (tally.answers == 0)
        return QString();
    // Of the last few answers, how many were right says more than a share.
    const QString right = rule == Rule::Recent ? QStringLiteral("%1/%2").arg(tally.right).arg(tally.answers)
                                               : percent(tally);
    return levelMark(levelOf(tally, rule)) + QLatin1Char(' ') + right + QLatin1Char('\n') + seconds(tally.medianMs);
}

QString factToolTip(int dan, int kake, const Tally &tally, Rule rule)
{
    if (tally.answers == 0)
        return fact(dan, kake) + QStringLiteral("\nまだ答えていません");
    if (rule == Rule::Recent)
        return fact(dan, kake)
            + QStringLiteral("\nさいごの%1で正解%2\n答えるまでの時間 %3（まん中の値）")
                  .arg(count(tally.answers), count(tally.right), seconds(tally.medianMs));
    return fact(dan, kake) + QStringLiteral("\n答えた回数 %1、正解 %2（%3）\n答えるまでの時間 %4（まん中の値）")
                                 .arg(count(tally.answers), count(tally.right), percent(tally), seconds(tally.medianMs));
}

QString weakLine(const WeakFact &weak)
{
    QStringList why;
    if (weak.slips)
        why << QStringLiteral("まちがいが多い");
    if (weak.slow)
        why << QStringLiteral("時間がかかる");
    return QStringLiteral("%1　%2（さいごの%3で正解%4、答えるまで%5）")
        .arg(fact(weak.dan, weak.kake), why.join(QStringLiteral("・")), count(weak.recent.answers),
             count(weak.recent.right), seconds(weak.recent.medianMs));
}

QString trendLine(int dan, Level before, Level now)
{
    const auto mark = [](Level l) { return l == Level::None ? QStringLiteral("ー") : levelMark(l); };
    return QStringLiteral("%1　%2→%3").arg(rowName(dan), mark(before), mark(now));
}

QString periodLine(const Summary &summary)
{
    if (summary.all.answers == 0)
        return QStringLiteral("この期間には答えがありません");
    const QString days = summary.firstDay == summary.lastDay
        ? date(summary.firstDay)
        : date(summary.firstDay) + QStringLiteral("〜") + date(summary.lastDay);
    return QStringLiteral("%1　答えた回数 %2、正解 %3、答えるまでの時間 %4")
        .arg(days, count(summary.all.answers), percent(summary.all), seconds(summary.all.medianMs));
}

QString nowLine(const Summary &recent, const Period &days)
{
    if (recent.all.answers == 0)
        return QStringLiteral("まだ答えがありません");
    return QStringLiteral("いまのようす（それぞれの九九のさいごの%1回）　正解 %2、答えるまでの時間 %3。"
                          "グラフと練習したときは %4〜%5")
        .arg(QString::number(RecentAnswers), percent(recent.all), seconds(recent.all.medianMs), shortDate(days.from),
             shortDate(days.to));
}

QString gridRule(Rule rule)
{
    if (rule == Rule::Recent)
        return QStringLiteral("それぞれの九九の、さいごの%1回の答えから。上の段は正解の数／答えた回数、"
                              "下は答えるまでの時間（まん中の値）")
            .arg(RecentAnswers);
    return QStringLiteral("えらんだ期間のすべての答えから。上の段は正解の割合、下は答えるまでの時間（まん中の値）");
}

QString weakRule()
{
    return QStringLiteral("%1回以上答えた九九のうち、さいごの%2回で正解が%3割より少ないもの（まちがいが多い）、"
                          "または答えるまでの時間のまん中の値が%4秒より長いもの（時間がかかる）。"
                          "ひっくり返した九九（3×7と7×3）は、ならべて出します")
        .arg(WeakMinAnswers)
        .arg(RecentAnswers)
        .arg(RecentPercent / 10)
        .arg(QuickMs / 1000);
}

QString trendRule()
{
    return QStringLiteral("%1日前のようす→いまのようす（どちらも、それぞれの九九のさいごの%2回から）")
        .arg(TrendDays)
        .arg(RecentAnswers);
}

QString timeRule()
{
    return QStringLiteral("練習した時間は、問題が画面に出ていて答えるまでの時間の合計です"
                          "（ウィンドウが前にあり、ほかの小さな画面が出ていないあいだだけ）");
}

QString heading(const QString &name)
{
    // The program's own journal is "journal.sqlite": no child's name in it.
    if (name.isEmpty() || name == QLatin1String("journal"))
        return QString::fromUtf8(Title);
    return name + QStringLiteral("の") + QString::fromUtf8(Title);
}

QString unreadable(const History &history)
{
    const QFileInfo info(history.path);
    const QString path = QDir::toNativeSeparators(history.path);
    if (!info.exists())
        return QStringLiteral("まだきろくがありません。九九をおぼえよう！で答えると、ここに出ます");
    if (!info.isFile())
        return QStringLiteral("%1 はファイルではありません").arg(path);
    if (!info.isReadable())
        return QStringLiteral("きろく %1 を読む許可がありません").arg(path);
    return QStringLiteral("きろく %1 を読めません（九九のきろくではないか、こわれています）").arg(path);
}

} // namespace ReportText
