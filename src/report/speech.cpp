// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/speech.h"

#include "report/texts.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <cstdlib>

namespace ReportSpeech {

// Builds the spoken sentences of the report from figures worked out elsewhere. Small formatters
// for numbers, times, days and facts come first, and the longer lines are put together from them,
// so a figure is said the same way wherever it occurs. No state is kept between calls. Missing
// values are mostly caught before formatting and get words of their own, since some helpers need a
// valid day or a number that is not negative.
const char *const Title = "くくの きろく";

namespace {

QString n(qint64 value) { return QString::number(value); }

// A figure with one decimal as it is said: "2 てん 1".
QString tenths(qint64 value) { return n(value / 10) + QStringLiteral(" てん ") + n(value % 10); }

// Minutes with ふん or ぷん as the number asks (いっぷん, にふん, さんぷん ...).
QString minuteWord(qint64 m)
{
    // Looked up by the last digit: 10 ends in 0 and takes ぷん, 12 ends in 2 and takes ふん. The
    // number must not be negative, or the index would fall before the table.
    static const bool pun[10] = {true, true, false, true, true, false, true, false, true, false};
    return n(m) + (pun[m % 10] ? QStringLiteral(" ぷん") : QStringLiteral(" ふん"));
}

QString weekday(const QDate &day)
{
    static const char *const names[] = {"げつようび", "かようび", "すいようび", "もくようび",
                                        "きんようび", "どようび", "にちようび"};
    // dayOfWeek() is 1 for Monday to 7 for Sunday, but 0 for an invalid date, which would read
    // before the table. Callers must pass a valid day.
    return QString::fromUtf8(names[day.dayOfWeek() - 1]);
}

QString facts(const NextStep &step)
{
    return step.withReverse ? fact(step.dan, step.kake) + QStringLiteral(" と ") + fact(step.kake, step.dan)
                            : fact(step.dan, step.kake);
}

} // namespace

QString seconds(int ms)
{
    // A tally without any known time of a typed answer has a median of -1.
    if (ms < 0)
        return QStringLiteral("じかんは わからない");
    // Rounds to the nearest tenth: 2149 ms gives 21 tenths, 2150 ms gives 22.
    return tenths((ms + 50) / 100) + QStringLiteral(" びょう");
}

QString minutes(qint64 ms)
{
    // Rounded before it is split into hours, so that 59 and a half minutes become 1 じかん and never
    // 60 minutes. Anything below 30 seconds gives 0, as does a negative time.
    const qint64 m = (std::max<qint64>(0, ms) + 30000) / 60000;
    if (m < 60)
        return minuteWord(m);
    return m % 60 ? n(m / 60) + QStringLiteral(" じかん ") + minuteWord(m % 60) : n(m / 60) + QStringLiteral(" じかん");
}

QString percent(const Tally &tally)
{
    // Without answers there is no share to work out.
    if (tally.answers == 0)
        return QStringLiteral("こたえ なし");
    // The figure the screen shows, said in words.
    QString figure = ReportText::share(tally.right, tally.answers);
    // A voice may skip the point, so 79.6 becomes 79 てん 6. A figure without a point stays as it
    // is.
    figure.replace(QLatin1Char('.'), QStringLiteral(" てん "));
    return figure + QStringLiteral(" パーセント");
}

QString count(int value) { return n(value) + QStringLiteral("かい"); }

QString date(const QDate &day)
{
    return QStringLiteral("%1ねん ").arg(day.year()) + shortDate(day);
}

QString shortDate(const QDate &day)
{
    return QStringLiteral("%1がつ %2にち ").arg(day.month()).arg(day.day()) + weekday(day);
}

QString clock(qint64 t, int offset)
{
    // The offset is in seconds. Adding it and reading the result as UTC gives the clock where the
    // answer was recorded, whatever time zone this computer is in now: midnight UTC with an offset
    // of 32400 is 9じ.
    const QTime time = QDateTime::fromMSecsSinceEpoch(t + qint64(offset) * 1000, QTimeZone::utc()).time();
    return QStringLiteral("%1じ ").arg(time.hour()) + minuteWord(time.minute());
}

QString fact(int dan, int kake) { return QStringLiteral("%1 かける %2").arg(dan).arg(kake); }

QString rowName(int dan) { return QStringLiteral("%1 のだん").arg(dan); }

QString columnName(int kake) { return QStringLiteral("かける %1").arg(kake); }

QString modeName(JournalMode mode)
{
    switch (mode) {
    case JournalMode::Free: return QStringLiteral("れんしゅう");
    case JournalMode::Test: return QStringLiteral("テスト");
    case JournalMode::Random: return QStringLiteral("ランダム");
    case JournalMode::Redo: return QStringLiteral("ばつなおし");
    }
    // The switch has no default, so a compiler can warn when a mode is added without a name. A
    // value outside the enum ends here as an empty text.
    return QString();
}

QString levelName(Level level)
{
    switch (level) {
    case Level::Quick: return QStringLiteral("すらすら");
    case Level::Slow: return QStringLiteral("ゆっくり");
    case Level::NotKnown: return QStringLiteral("まだ あやふや");
    case Level::TooFew: return QStringLiteral("まだ たりない");
    case Level::None: return QStringLiteral("まだ こたえて いない");
    }
    return QString();
}

QString factCell(int dan, int kake, const Tally &tally)
{
    const QString head = fact(dan, kake) + QStringLiteral("、") + levelName(levelOf(tally));
    // The level already says that there is no answer, and a count and a time would add nothing.
    if (tally.answers == 0)
        return head;
    // The median can be missing even with answers, when none of their times is known; seconds()
    // then says so.
    return head + QStringLiteral("、さいごの %1で せいかい %2、").arg(count(tally.answers), count(tally.right))
        + seconds(tally.medianMs);
}

QString weakLine(const WeakFact &weak)
{
    // Both reasons can hold for one fact. weakFacts() lists a fact only for slips or slowness, so
    // the list is not empty for its facts.
    QStringList why;
    if (weak.slips)
        why << QStringLiteral("まちがいが おおい");
    if (weak.slow)
        why << QStringLiteral("じかんが かかる");
    return fact(weak.dan, weak.kake) + QStringLiteral("、") + why.join(QStringLiteral("、"))
        + QStringLiteral("。さいごの %1で せいかい %2、").arg(count(weak.recent.answers), count(weak.recent.right))
        + seconds(weak.recent.medianMs);
}

QString trendLine(int dan, const LevelCounts &before, const LevelCounts &now)
{
    const auto quick = [](const LevelCounts &c) {
        // The counts of a row add up to 9, so 9 without an answer means the row was not tried.
        // Saying 0 would sound like a result. This holds for one row's counts, not for the whole
        // table's.
        return c[Level::None] == 9 ? QStringLiteral("こたえ なし") : n(c[Level::Quick]);
    };
    return rowName(dan) + QStringLiteral("、すらすら ") + quick(before) + QStringLiteral(" から ") + quick(now);
}

QString headline(const LevelCounts &counts, int weekAgo)
{
    QString text = QStringLiteral("81 のうち すらすら %1").arg(counts[Level::Quick]);
    // A negative weekAgo means there is no count to compare with.
    if (weekAgo >= 0) {
        // The word tells the direction and the number stays positive: 27 a week ago and 30 now is
        // 3 ふえた, the other way round 3 へった.
        const int change = counts[Level::Quick] - weekAgo;
        text += change == 0 ? QStringLiteral("、せんしゅうと おなじ")
            : change > 0    ? QStringLiteral("、せんしゅうより %1 ふえた").arg(change)
                            : QStringLiteral("、せんしゅうより %1 へった").arg(-change);
    }
    return text;
}

QString headlineRest(const LevelCounts &counts)
{
    QStringList parts;
    // Every level but Quick, which headline() has already said; for a whole table the two together
    // account for all 81 facts.
    for (Level level : {Level::Slow, Level::NotKnown, Level::TooFew, Level::None})
        parts << levelName(level) + QLatin1Char(' ') + n(counts[level]);
    return parts.join(QStringLiteral("、"));
}

QString quickTrend(const std::vector<QuickCount> &weeks)
{
    QStringList parts;
    // Keeps the order given, which quickByWeek() makes oldest first.
    for (const QuickCount &w : weeks)
        parts << QStringLiteral("%1がつ %2にち %3").arg(w.day.month()).arg(w.day.day()).arg(w.quick);
    return QStringLiteral("しゅうの おわりの すらすらの かず、") + parts.join(QStringLiteral("、"));
}

QString nextStep(const NextStep &step)
{
    // Which fields may be read depends on the kind: Slips and Slow name a fact and perhaps its
    // reverse, Untried has a row only, and the others have neither.
    switch (step.kind) {
    case NextStep::Begin: return QStringLiteral("1 のだんから れんしゅう");
    case NextStep::Slips: return facts(step) + QStringLiteral(" を ばつなおしで れんしゅう");
    case NextStep::Slow:
        // Whole seconds only: the division drops any fraction of QuickMs.
        return facts(step) + QStringLiteral(" を こえに だして となえ、%1 びょう いないに").arg(QuickMs / 1000);
    case NextStep::Untried:
        return QStringLiteral("まだ こたえて いない くくの ある ") + rowName(step.dan) + QStringLiteral(" を れんしゅう");
    case NextStep::TooFew:
        return QStringLiteral("ランダムの テストで、こたえが たりない くくも %1かいずつ").arg(JudgedAnswers);
    case NextStep::Keep: return QStringLiteral("ランダムの テストで、すらすらを たもつ");
    }
    return QString();
}

QString noWeakFacts(const LevelCounts &counts)
{
    // Meant for an empty list of weak facts. NotKnown is not looked at here, so with weak facts
    // present the sentences would be untrue.
    const int untried = counts[Level::None], tooFew = counts[Level::TooFew];
    if (untried == 0 && tooFew == 0)
        return QStringLiteral("にがてな くくは ありません。81 の くくが どれも すらすら か ゆっくりです");
    QStringList open;
    if (untried)
        open << QStringLiteral("まだ こたえて いない くくが %1").arg(untried);
    if (tooFew)
        open << QStringLiteral("こたえが たりない くくが %1").arg(tooFew);
    // With 3 facts untried and 2 short of answers, both are named before the one closing あります.
    return QStringLiteral("いまは にがてと いえる くくは ありませんが、") + open.join(QStringLiteral("、"))
        + QStringLiteral(" あります");
}

QString periodLine(const Summary &summary)
{
    // Must come first: without answers the first and last day are invalid, and weekday() cannot
    // name them.
    if (summary.all.answers == 0)
        return QStringLiteral("この きかんには こたえが ありません");
    // A single day is said once, not as a span from itself to itself.
    const QString days = summary.firstDay == summary.lastDay
        ? date(summary.firstDay)
        : date(summary.firstDay) + QStringLiteral(" から ") + date(summary.lastDay);
    return days + QStringLiteral("。こたえた かいすう %1、せいかい %2、こたえるまでの じかん %3")
                      .arg(count(summary.all.answers), percent(summary.all), seconds(summary.all.medianMs));
}

QString nowLine(const Summary &recent, const Period &days)
{
    if (recent.all.answers == 0)
        return QStringLiteral("まだ こたえが ありません");
    // The days come from the period because summarizeRecent() leaves firstDay and lastDay unset.
    // The count goes through n() since this form of arg() takes strings only, filling all five
    // places at once.
    return QStringLiteral("いまの ようす、それぞれの くくの さいごの %1かい。せいかい %2、こたえるまでの じかん %3。"
                          "グラフと れんしゅうした ときは %4 から %5")
        .arg(n(JudgedAnswers), percent(recent.all), seconds(recent.all.medianMs), shortDate(days.from),
             shortDate(days.to));
}

QString levelRule()
{
    // Each arg() fills every place with its number, so a limit used twice is given once. The
    // product is taken before dividing by 100: 5 answers at 80 percent make 4, while dividing
    // first would make 0. The 2かい for さんかく is written out and has to be kept in step with these
    // constants by hand.
    return QStringLiteral("それぞれの くくを、さいごの %1かいの こたえで みます。"
                          "にじゅうまる すらすら、%2かい いじょう せいかいで、こたえるまでの じかんの ちゅうおうちが "
                          "%3 びょう いない。"
                          "まる ゆっくり、%2かい いじょう せいかいで、%3 びょうより ながい。"
                          "さんかく まだ あやふや、せいかいで ないのが 2かい いじょう。"
                          "まだ たりない、こたえが %1かいより すくない。"
                          "にがては、さんかくと まる")
        .arg(JudgedAnswers)
        .arg(JudgedAnswers * KnownPercent / 100)
        .arg(QuickMs / 1000);
}

QString tablePeriod(const Period &period)
{
    // An invalid start stands for everything so far, whatever the end is.
    if (!period.from.isValid())
        return QStringLiteral("これまでの すべての こたえから");
    if (period.from == period.to)
        return shortDate(period.from) + QStringLiteral(" の こたえだけから");
    return shortDate(period.from) + QStringLiteral(" から ") + shortDate(period.to)
        + QStringLiteral(" の こたえだけから");
}

QString weakRule()
{
    // Describes the order weakFacts() sorts in: lowest share of right answers first, with a weak
    // reverse moved up next to its fact.
    return QStringLiteral("ひょうで さんかくと まるの くく。まちがいの おおい ものから。"
                          "ひっくりかえした くくは、ならべて だします");
}

QString trendRule(const Period &table)
{
    QString text = QStringLiteral("それぞれの だんで すらすらの くくの かず、%1 にち まえと いま").arg(TrendDays);
    // With a chosen period the earlier picture is limited to its answers too, which a listener
    // could not tell from the numbers.
    if (table.from.isValid())
        text += QStringLiteral("。どちらも えらんだ きかんの こたえだけから");
    return text;
}

QString noTrend()
{
    // Both days compared must lie in the period: two days 14 apart need a period of 15.
    return QStringLiteral("えらんだ きかんが %1 にちより みじかいので、%2 にち まえとは くらべられません")
        .arg(TrendDays + 1)
        .arg(TrendDays);
}

QString timeRule()
{
    return QStringLiteral("れんしゅうした じかんは、もんだいが がめんに でていて こたえるまでの じかんの ごうけいです");
}

QString weekLine(const WeekTally &week)
{
    QString days;
    // A full week is named by its Monday alone. weekTallies() cuts weeks at the ends of its range,
    // and a cut one names the days it covers, so that its smaller total is not taken for a whole
    // week's.
    if (week.whole())
        days = shortDate(week.monday) + QStringLiteral(" からの 1しゅうかん");
    else if (week.first == week.last)
        days = shortDate(week.first);
    else
        days = shortDate(week.first) + QStringLiteral(" から ") + shortDate(week.last);
    return days + QStringLiteral("、") + minutes(week.spentMs)
        + QStringLiteral("、れんしゅうした ひ %1にち").arg(week.days);
}

QString calendarDay(const QDate &day, const Tally &tally)
{
    if (tally.answers == 0)
        return shortDate(day) + QStringLiteral("、れんしゅう なし");
    // A few seconds of practice round to 0 minutes; the number of answers still tells such a day
    // from one without practice.
    return shortDate(day) + QStringLiteral("、") + minutes(tally.spentMs) + QStringLiteral("、こたえ ")
        + count(tally.answers);
}

QString heading(const QString &name)
{
    if (!ReportText::namesAChild(name))
        return QString::fromUtf8(Title);
    // Joined with + and not through arg(), so a name is kept exactly as written even if it holds a
    // percent sign and a digit.
    return name + QStringLiteral(" の ") + QString::fromUtf8(Title);
}

QString madeOn(const QDate &day) { return QStringLiteral("つくった ひ ") + date(day); }

} // namespace ReportSpeech
