// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/texts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <cstdlib>

namespace ReportText {

// Turns figures from stats.h into the Japanese wording of the report. Small formatters for times,
// shares and dates come first, then names, marks and colours for levels, and the cells, lines and
// explanations further down are built from those. Apart from one compiled pattern nothing is kept
// between calls, so their order does not matter. Cells and tool tips ask levelOf for the level,
// and the rule texts fill in the shared constants, so that words and counts follow the same
// limits.
const char *const Title = "九九のきろく";

namespace {
// Fixed to Japanese, so that weekday names and digit grouping do not change with the system's
// language.
QLocale japanese() { return QLocale(QLocale::Japanese, QLocale::Japan); }
} // namespace

// A negative time means not known and gives a dash. The rounding has to stay the one
// slowerThanQuick uses, or a fact marked quick could show a time over the limit: 3049 ms gives 30
// tenths, "3.0秒" and quick, 3050 ms gives 31, "3.1秒" and slow.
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
    // Rounded to the nearest minute before hours are split off, so 59.5 minutes becomes 60 and
    // reads "1時間", never "60分". Under 30 seconds gives "0分", and a negative time counts as zero.
    const qint64 m = (qMax<qint64>(0, ms) + 30000) / 60000;
    if (m < 60)
        return QStringLiteral("%1分").arg(m);
    return m % 60 ? QStringLiteral("%1時間%2分").arg(m / 60).arg(m % 60) : QStringLiteral("%1時間").arg(m / 60);
}

// The share right as a number without its sign, worded so that rounding never lifts it over a line
// that matters. 799 of 1000 would round to 80 and look known; here it gives "79.9". Empty when
// there are no answers.
QString share(int right, int answers)
{
    if (answers <= 0)
        return QString();
    // Widened to 64 bits, since r * 1000 could overflow an int for a long history.
    const qint64 r = right, n = answers;
    // Within one point below a line, cut to tenths; elsewhere a whole
    // percent, which cannot then reach the next line up.
    for (const int line : {1, KnownPercent, 100}) {
        // True from one point below the line up to, but not at, the line itself. Nothing right is
        // left out, or the minimum of one tenth below would turn a plain 0 into "0.1".
        if (r * 100 < line * n && r * 100 >= (line - 1) * n && r > 0) {
            // The division cuts instead of rounding, so 9999 of 10000 stays "99.9". At least one
            // tenth is shown, so 1 right of 5000 reads "0.1" and not "0".
            const qint64 tenths = std::max<qint64>(1, r * 1000 / n);
            return tenths % 10 ? QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10) : QString::number(tenths / 10);
        }
    }
    // Rounds to the nearest whole percent, a half upwards, in integers: 2 of 3 gives (400 + 3) / 6
    // = 67.
    return QString::number((r * 200 + n) / (2 * n));
}

QString percent(const Tally &tally)
{
    if (tally.answers == 0)
        return QStringLiteral("—");
    return share(tally.right, tally.answers) + QLatin1Char('%');
}

QString count(int n) { return japanese().toString(n) + QStringLiteral("回"); }

QString date(const QDate &day) { return japanese().toString(day, QStringLiteral("yyyy年M月d日（ddd）")); }

QString shortDate(const QDate &day) { return japanese().toString(day, QStringLiteral("M月d日（ddd）")); }

QString clock(qint64 t, int offset)
{
    // The offset, in seconds, is added to the time and the sum read as UTC. This gives the clock
    // time where the answer was made, whatever time zone this computer is set to now.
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

// The switch has no default, so a compiler that warns about unhandled enum values points out a new
// Level without a name. The return after it is reached only by a value outside the enum.
QString levelName(Level level)
{
    switch (level) {
    case Level::Quick: return QStringLiteral("すらすら");
    case Level::Slow: return QStringLiteral("ゆっくり");
    case Level::NotKnown: return QStringLiteral("まだあやふや");
    case Level::TooFew: return QStringLiteral("まだたりない");
    case Level::None: return QStringLiteral("まだ答えていない");
    }
    return QString();
}

// Empty for the two levels that pass no judgement; factCell and cell test for this to leave out
// the mark together with its space.
QString levelMark(Level level)
{
    switch (level) {
    case Level::Quick: return QStringLiteral("◎");
    case Level::Slow: return QStringLiteral("○");
    case Level::NotKnown: return QStringLiteral("△");
    case Level::TooFew:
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
    case Level::TooFew: return QColor(0xd2, 0xe1, 0xf4);
    // Light grey rather than white, so that its swatch shows on paper.
    case Level::None: return QColor(0xee, 0xee, 0xee);
    }
    return QColor();
}

// The cell of a single fact: 4 right of 5 with a median of 2500 ms gives "◎ 4/5" over "2.5秒". With
// no known time the second line is a dash.
QString factCell(const Tally &tally)
{
    if (tally.answers == 0)
        return QString();
    // Of the last few answers, how many were right says more than a share.
    const QString mark = levelMark(levelOf(tally));
    return (mark.isEmpty() ? QString() : mark + QLatin1Char(' ')) + QStringLiteral("%1/%2").arg(tally.right).arg(tally.answers)
        + QLatin1Char('\n') + seconds(tally.medianMs);
}

// Like factCell, but with a percentage, for tallies over more answers, where a bare count would be
// hard to compare.
QString cell(const Tally &tally)
{
    if (tally.answers == 0)
        return QString();
    const QString mark = levelMark(levelOf(tally));
    return (mark.isEmpty() ? QString() : mark + QLatin1Char(' ')) + percent(tally) + QLatin1Char('\n')
        + seconds(tally.medianMs);
}

QString factToolTip(int dan, int kake, const Tally &tally)
{
    if (tally.answers == 0)
        return fact(dan, kake) + QStringLiteral("\nまだ答えていません");
    // The arguments go in together, in one pass, so text already put in is not searched for place
    // markers again.
    return fact(dan, kake) + QStringLiteral("　%1\nさいごの%2で正解%3\n答えるまでの時間 %4（中央値）")
                                 .arg(levelName(levelOf(tally)), count(tally.answers), count(tally.right),
                                      seconds(tally.medianMs));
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

QString trendLine(int dan, const LevelCounts &before, const LevelCounts &now)
{
    // A row with all nine facts unanswered shows a dash, to tell it from a practised row with no
    // quick fact, which shows 0.
    const auto quick = [](const LevelCounts &c) {
        return c[Level::None] == 9 ? QStringLiteral("—") : QString::number(c[Level::Quick]);
    };
    return QStringLiteral("%1　すらすら %2 → %3").arg(rowName(dan), quick(before), quick(now));
}

// A negative weekAgo means there is nothing to compare with, and the bracket is left out. From 37
// to 40 reads "＋3", from 37 to 35 "−2"; the sign is written separately, hence the absolute value.
QString headline(const LevelCounts &counts, int weekAgo)
{
    QString text = QStringLiteral("81のうち すらすら %1").arg(counts[Level::Quick]);
    if (weekAgo >= 0) {
        const int change = counts[Level::Quick] - weekAgo;
        text += change == 0 ? QStringLiteral("（先週と同じ）")
                            : QStringLiteral("（先週より%1%2）")
                                  .arg(change > 0 ? QStringLiteral("＋") : QStringLiteral("−"))
                                  .arg(std::abs(change));
    }
    return text;
}

QString headlineRest(const LevelCounts &counts)
{
    QStringList parts;
    // The levels headline does not count, so that the two lines together cover each Level once.
    for (Level level : {Level::Slow, Level::NotKnown, Level::TooFew, Level::None})
        parts << levelName(level) + QLatin1Char(' ') + QString::number(counts[level]);
    return parts.join(QStringLiteral("・"));
}

QString quickTrend(const std::vector<QuickCount> &weeks)
{
    QStringList parts;
    for (const QuickCount &w : weeks)
        parts << QStringLiteral("%1/%2 %3").arg(w.day.month()).arg(w.day.day()).arg(w.quick);
    return parts.join(QStringLiteral(" → "));
}

// Words the step that the function of the same name in stats.h has picked; it decides nothing
// itself.
QString nextStep(const NextStep &step)
{
    // Built before the kind is looked at, but used only for Slips and Slow; other kinds may leave
    // kake at 0. Each marker is replaced wherever it occurs, so 3 and 7 with the reverse give
    // "3×7・7×3".
    const QString facts = step.withReverse
        ? QStringLiteral("%1×%2・%2×%1").arg(step.dan).arg(step.kake)
        : QStringLiteral("%1×%2").arg(step.dan).arg(step.kake);
    switch (step.kind) {
    case NextStep::Begin: return QStringLiteral("1の段から れんしゅう");
    case NextStep::Slips: return QStringLiteral("%1 を ×なおしで れんしゅう").arg(facts);
    case NextStep::Slow: return QStringLiteral("%1 を 声に出して となえ、%2秒以内に").arg(facts).arg(QuickMs / 1000);
    case NextStep::Untried: return QStringLiteral("まだ答えていない九九のある %1 を れんしゅう").arg(rowName(step.dan));
    case NextStep::TooFew:
        return QStringLiteral("ランダムのテストで、答えがたりない九九も %1回ずつ").arg(JudgedAnswers);
    case NextStep::Keep: return QStringLiteral("ランダムのテストで、すらすらを たもつ");
    }
    return QString();
}

// For a picture already found to have no weak facts: the counts of Slow and NotKnown are not
// checked here.
QString noWeakFacts(const LevelCounts &counts)
{
    const int untried = counts[Level::None], tooFew = counts[Level::TooFew];
    if (untried == 0 && tooFew == 0)
        return QStringLiteral("にがてな九九はありません。81の九九がどれも すらすら か ゆっくりです");
    QStringList open;
    if (untried)
        open << QStringLiteral("まだ答えていない九九が%1").arg(untried);
    if (tooFew)
        open << QStringLiteral("答えがたりない九九が%1").arg(tooFew);
    // At least one part is present here, as both counts being zero has returned above.
    return QStringLiteral("いまは にがてと言える九九はありませんが、%1あります").arg(open.join(QStringLiteral("、")));
}

QString periodLine(const Summary &summary)
{
    if (summary.all.answers == 0)
        return QStringLiteral("この期間には答えがありません");
    // These are the first and last days with answers, which can lie inside the period asked for.
    // They are invalid without answers, so the check above must come first.
    const QString days = summary.firstDay == summary.lastDay
        ? date(summary.firstDay)
        : date(summary.firstDay) + QStringLiteral("〜") + date(summary.lastDay);
    return QStringLiteral("%1\n答えた回数 %2、正解 %3、答えるまでの時間 %4")
        .arg(days, count(summary.all.answers), percent(summary.all), seconds(summary.all.medianMs));
}

// The figures come from the recent answers alone; the days describe only the charts and sessions.
// Both ends of the period are used unchecked, so they must be set.
QString nowLine(const Summary &recent, const Period &days)
{
    if (recent.all.answers == 0)
        return QStringLiteral("まだ答えがありません");
    // A line break between the two halves, not one inside a date.
    return QStringLiteral("いまのようす（それぞれの九九のさいごの%1回）　正解 %2、答えるまでの時間 %3\n"
                          "グラフと練習したときは %4〜%5")
        .arg(QString::number(JudgedAnswers), percent(recent.all), seconds(recent.all.medianMs), shortDate(days.from),
             shortDate(days.to));
}

QString levelRule()
{
    // Only the constants are filled in: 5 * 80 / 100 gives the 4 right answers needed. The "2回以上"
    // for △ is fixed text that follows from 5 and 4, so changing either constant means rewording
    // it. QuickMs / 1000 drops any fraction of a second.
    return QStringLiteral("それぞれの九九を、さいごの%1回の答えで見ます。"
                          "◎ すらすら：%2回以上正解で、答えるまでの時間（中央値）が%3秒以内。"
                          "○ ゆっくり：%2回以上正解で、%3秒より長い。"
                          "△ まだあやふや：正解でないのが2回以上。"
                          "まだたりない：答えが%1回より少ない。"
                          "にがて：△ と ○")
        .arg(JudgedAnswers)
        .arg(JudgedAnswers * KnownPercent / 100)
        .arg(QuickMs / 1000);
}

QString tablePeriod(const Period &period)
{
    // The start alone decides whether this reads as the whole history; a period with a start is
    // expected to have an end too.
    if (!period.from.isValid())
        return QStringLiteral("これまでのすべての答えから");
    if (period.from == period.to)
        return QStringLiteral("%1の答えだけから").arg(shortDate(period.from));
    return QStringLiteral("%1〜%2の答えだけから").arg(shortDate(period.from), shortDate(period.to));
}

QString weakRule()
{
    return QStringLiteral("表で △ と ○ の九九。まちがいの多いものから。ひっくり返した九九（3×7と7×3）は、ならべて出します");
}

QString trendRule(const Period &table)
{
    QString text = QStringLiteral("それぞれの段で すらすら の九九の数：%1日前→いま").arg(TrendDays);
    if (table.from.isValid())
        text += QStringLiteral("（どちらも えらんだ期間の答えだけから）");
    return text;
}

QString noTrend()
{
    // One day more than TrendDays is needed for the earlier day to fall inside the period: in 15
    // days, the last day less 14 is the first.
    return QStringLiteral("えらんだ期間が%1日より短いので、%2日前とはくらべられません").arg(TrendDays + 1).arg(TrendDays);
}

QString timeRule()
{
    return QStringLiteral("練習した時間は、問題が画面に出ていて答えるまでの時間の合計です"
                          "（ウィンドウが前にあり、ほかの小さな画面が出ていないあいだだけ）");
}

// A week cut by the span names only the days counted, so that its shorter time is not read as that
// of a full week.
QString weekLine(const WeekTally &week)
{
    QString days;
    if (week.whole())
        days = QStringLiteral("%1からの1週間").arg(shortDate(week.monday));
    else if (week.first == week.last)
        days = shortDate(week.first);
    else
        days = shortDate(week.first) + QStringLiteral("〜") + shortDate(week.last);
    return QStringLiteral("%1　%2（練習した日 %3日）").arg(days, minutes(week.spentMs)).arg(week.days);
}

// Expects the file's name without its ending: "journal-2" is the program's own, while "journal2"
// counts as a child's name.
bool namesAChild(const QString &name)
{
    // The program's own journals are "journal.sqlite" and "journal-N.sqlite":
    // no child's name in them.
    static const QRegularExpression own(QStringLiteral("^journal(-[0-9]+)?$"));
    return !name.isEmpty() && !own.match(name).hasMatch();
}

QString heading(const QString &name)
{
    return namesAChild(name) ? name + QStringLiteral("の") + QString::fromUtf8(Title) : QString::fromUtf8(Title);
}

QString madeOn(const QDate &day) { return QStringLiteral("作成日 ") + date(day); }

// Looks at the path again to find the reason, from the most basic to the least. The order matters:
// a missing file is also neither a plain file nor readable, and would get the wrong message if
// those were tested first. What passes all three tests is reported as not a journal or damaged.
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
