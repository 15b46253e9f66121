// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The report's figures from known histories: the one rule for what counts as
// quick, slow, not known and too few to tell, medians, periods by the child's
// own calendar day, the weeks of a period, the weak facts, the headline's
// counts and the next step, shares that never cross a line, and how marks
// make sessions.
#include "journal/schema.h"
#include "report/stats.h"
#include "report/texts.h"

#include <QTest>
#include <QTimeZone>

namespace {

const QTimeZone Jst(9 * 3600);

QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), Jst);
}

// Builds a history in memory, in the order of the calls, as the journal
// would hold it.
struct Builder {
    History h;
    void answer(const QDateTime &t, int dan, int kake, JournalResult r, int ms, JournalMode mode = JournalMode::Free)
    {
        h.answers.push_back(HistoryAnswer{t.toMSecsSinceEpoch(), t.offsetFromUtc(), ms, quint8(dan), quint8(kake), r,
                                          mode});
    }
    void right(const QDateTime &t, int dan, int kake, int ms) { answer(t, dan, kake, JournalResult::Right, ms); }
    void mark(const QDateTime &t, JournalSchema::Kind kind, int mode = -1)
    {
        h.marks.push_back(HistoryMark{t.toMSecsSinceEpoch(), t.offsetFromUtc(), quint8(kind), qint8(mode),
                                      qint32(h.answers.size())});
    }
};

QString tallyText(const Tally &t)
{
    return QStringLiteral("%1/%2 %3ms").arg(t.right).arg(t.answers).arg(t.medianMs);
}

} // namespace

class TestStats : public QObject {
    Q_OBJECT
private slots:
    void levels_data();
    void levels();
    void sharesNeverCrossALine_data();
    void sharesNeverCrossALine();
    void medians_data();
    void medians();
    void periodIsTheLocalDay();
    void rowsAndAll();
    void daysInOrder();
    void unknownTimes_data();
    void unknownTimes();
    void recentPicture();
    void recentPictureBefore();
    void recentPictureOfAPeriod();
    void headlineCounts();
    void nextStep_data();
    void nextStep();
    void quickByWeek();
    void answerDaysInAnyOrder();
    void daysInARow_data();
    void daysInARow();
    void weeks_data();
    void weeks();
    void weakFactsFromTheLastAnswers();
    void weakFactsPairedWithTheirReverse();
    void sessionsFromMarks();
    void runWithRedos_data();
    void runWithRedos();
    void sessionsInPeriod();
};

void TestStats::levels_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("medianMs");
    QTest::addColumn<int>("level");
    QTest::newRow("never answered") << 0 << 0 << -1 << int(Level::None);
    QTest::newRow("one right answer: too few to tell") << 1 << 1 << 1200 << int(Level::TooFew);
    QTest::newRow("four right and quick: still too few") << 4 << 4 << 1200 << int(Level::TooFew);
    QTest::newRow("one wrong of one: too few") << 1 << 0 << 1200 << int(Level::TooFew);
    QTest::newRow("one wrong of four: too few") << 4 << 3 << 1200 << int(Level::TooFew);
    QTest::newRow("two wrong of two: not known already") << 2 << 0 << 1200 << int(Level::NotKnown);
    QTest::newRow("all five right, quick") << 5 << 5 << 1200 << int(Level::Quick);
    QTest::newRow("4 of 5 right at 3.0 s: quick") << 5 << 4 << 3000 << int(Level::Quick);
    QTest::newRow("4 of 5 right at 3.049 s, shown as 3.0 s: quick") << 5 << 4 << 3049 << int(Level::Quick);
    QTest::newRow("4 of 5 right at 3.05 s, shown as 3.1 s: slow") << 5 << 4 << 3050 << int(Level::Slow);
    QTest::newRow("3 of 5 right: not known") << 5 << 3 << 900 << int(Level::NotKnown);
    QTest::newRow("a row's 8 of 10 right: 80 %, known") << 10 << 8 << 900 << int(Level::Quick);
    QTest::newRow("a row's 7 of 10 right: not known") << 10 << 7 << 900 << int(Level::NotKnown);
    QTest::newRow("a row's 36 of 45 right: 80 %, known") << 45 << 36 << 900 << int(Level::Quick);
    QTest::newRow("a row's 35 of 45 right: 77.8 %, not known") << 45 << 35 << 900 << int(Level::NotKnown);
    QTest::newRow("five shown: not known") << 5 << 0 << -1 << int(Level::NotKnown);
    QTest::newRow("all right, no time known: not called slow") << 5 << 5 << -1 << int(Level::Quick);
}

void TestStats::levels()
{
    QFETCH(int, answers);
    QFETCH(int, right);
    QFETCH(int, medianMs);
    QFETCH(int, level);
    Tally t;
    t.answers = answers;
    t.right = right;
    t.medianMs = medianMs;
    QCOMPARE(int(levelOf(t)), level);
    // The weak list's reasons are the table's rule, not one of their own.
    QCOMPARE(slips(t), level == int(Level::NotKnown));
}

// A share is shown so that it never reaches a line its mark does not: 89.6 %
// may read 90 % (no line there), 79.96 % reads 79.9 %, never 80 %.
void TestStats::sharesNeverCrossALine_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("answers");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << 0 << 0 << "";
    QTest::newRow("all") << 10 << 10 << "100";
    QTest::newRow("exactly on the line: 80 %") << 4 << 5 << "80";
    QTest::newRow("just below the line: 79.6 %, not 80") << 199 << 250 << "79.6";
    QTest::newRow("a hair below the line: 79.96 %, not 80.0") << 1999 << 2500 << "79.9";
    QTest::newRow("a point below the line: 79 %") << 79 << 100 << "79";
    QTest::newRow("78.6 % rounds to 79") << 786 << 1000 << "79";
    QTest::newRow("89.62 %: no line at 90, rounds to 90") << 8962 << 10000 << "90";
    QTest::newRow("80.4 % rounds to 80") << 804 << 1000 << "80";
    QTest::newRow("just below all: 99.6 %, not 100") << 249 << 250 << "99.6";
    QTest::newRow("a few right of many: 0.4 %, not 0") << 1 << 250 << "0.4";
    QTest::newRow("one right of 2000: 0.05 % reads 0.1, not 0") << 1 << 2000 << "0.1";
    QTest::newRow("two of three: 67") << 2 << 3 << "67";
}

void TestStats::sharesNeverCrossALine()
{
    QFETCH(int, right);
    QFETCH(int, answers);
    QFETCH(QString, shown);
    QCOMPARE(ReportText::share(right, answers), shown);
    Tally t;
    t.answers = answers;
    t.right = right;
    QCOMPARE(ReportText::percent(t), shown.isEmpty() ? QStringLiteral("—") : shown + QLatin1Char('%'));
    if (answers > 0) {
        // Whatever the rounding, the shown share is on the side of each line
        // that the true share is.
        const double value = shown.toDouble();
        for (int line : {1, KnownPercent, 100})
            QCOMPARE(value >= line, right * 100 >= line * answers);
    }
}

void TestStats::medians_data()
{
    QTest::addColumn<QList<int>>("times");   // ms of typed answers of 3 x 4
    QTest::addColumn<int>("shown");           // answers shown without typing
    QTest::addColumn<QString>("tally");
    QTest::newRow("one") << QList<int>{2500} << 0 << "1/1 2500ms";
    QTest::newRow("odd count") << QList<int>{9000, 1000, 2000} << 0 << "3/3 2000ms";
    QTest::newRow("even count: mean of the middle two") << QList<int>{1000, 4000, 3000, 9000} << 0 << "4/4 3500ms";
    // Sorted 1.0 1.2 1.5 1.8 2.2 | 2.6 3.0 3.5 4.0 5.0: the lower middle is
    // 2.2 s, the median 2.4 s. In this order the lower half is left
    // unsorted with 1.8 s next to the upper middle, so taking that
    // neighbour for the lower middle gives 2.2 s.
    QTest::newRow("ten times: the lower middle is the largest of the lower half")
        << QList<int>{5000, 1000, 1500, 2600, 3500, 2200, 3000, 1800, 1200, 4000} << 0 << "10/10 2400ms";
    QTest::newRow("shown answers count, but have no time") << QList<int>{1000, 2000, 3000} << 2 << "3/5 2000ms";
    QTest::newRow("only shown") << QList<int>{} << 2 << "0/2 -1ms";
}

void TestStats::medians()
{
    QFETCH(QList<int>, times);
    QFETCH(int, shown);
    QFETCH(QString, tally);
    Builder b;
    for (int ms : times)
        b.right(at(15, 9), 3, 4, ms);
    for (int i = 0; i < shown; ++i)
        b.answer(at(15, 9), 3, 4, JournalResult::Shown, 60000);
    QCOMPARE(tallyText(summarize(b.h, Period{}).facts[std::size_t(factIndex(3, 4))]), tally);
}

// 23:30 and 00:10 in Japan are both on 15 December in UTC.
void TestStats::periodIsTheLocalDay()
{
    Builder b;
    b.right(at(15, 23, 30), 2, 2, 1000);
    b.right(at(16, 0, 10), 2, 3, 1000);
    const Summary s = summarize(b.h, Period{QDate(2026, 12, 16), QDate(2026, 12, 16)});
    QCOMPARE(s.all.answers, 1);
    QCOMPARE(s.facts[std::size_t(factIndex(2, 3))].answers, 1);
    QCOMPARE(s.facts[std::size_t(factIndex(2, 2))].answers, 0);
    QCOMPARE(s.firstDay, QDate(2026, 12, 16));
    QCOMPARE(s.lastDay, QDate(2026, 12, 16));
    QCOMPARE(summarize(b.h, Period{QDate(), QDate(2026, 12, 15)}).all.answers, 1);
    QCOMPARE(summarize(b.h, Period{QDate(2026, 12, 17), QDate()}).all.answers, 0);
    QVERIFY(!summarize(b.h, Period{QDate(2026, 12, 17), QDate()}).firstDay.isValid());
}

void TestStats::rowsAndAll()
{
    Builder b;
    b.right(at(15, 9), 7, 1, 1000);
    b.right(at(15, 9), 7, 9, 3000);
    b.answer(at(15, 9), 7, 5, JournalResult::Wrong, 8000);
    b.right(at(15, 9), 2, 5, 500);
    const Summary s = summarize(b.h, Period{});
    QCOMPARE(tallyText(s.rows[6]), QStringLiteral("2/3 3000ms"));
    QCOMPARE(tallyText(s.rows[1]), QStringLiteral("1/1 500ms"));
    QCOMPARE(tallyText(s.rows[0]), QStringLiteral("0/0 -1ms"));
    QCOMPARE(tallyText(s.all), QStringLiteral("3/4 2000ms"));
}

void TestStats::daysInOrder()
{
    Builder b;
    b.right(at(3, 9), 1, 1, 1000);
    b.answer(at(3, 10), 1, 2, JournalResult::Wrong, 3000);
    b.right(at(5, 23, 59), 1, 3, 500);
    b.right(at(6, 0, 1), 1, 4, 700);
    const std::vector<DayTally> days = dayTallies(b.h, Period{});
    QCOMPARE(int(days.size()), 3);
    QCOMPARE(days[0].day, QDate(2026, 12, 3));
    QCOMPARE(tallyText(days[0].tally), QStringLiteral("1/2 2000ms"));
    QCOMPARE(days[1].day, QDate(2026, 12, 5));
    QCOMPARE(days[2].day, QDate(2026, 12, 6));
    const std::vector<DayTally> later = dayTallies(b.h, Period{QDate(2026, 12, 4), QDate(2026, 12, 31)});
    QCOMPARE(int(later.size()), 2);
    QCOMPARE(later[0].day, QDate(2026, 12, 5));
}

void TestStats::unknownTimes_data()
{
    // The answers of 3 x 4, in order; "?" for a time not known.
    QTest::addColumn<QStringList>("answers"); // result:ms
    QTest::addColumn<QString>("tally");
    QTest::addColumn<qint64>("spentMs");
    QTest::newRow("the first answer's time not known: left out of the median")
        << QStringList{"right:?", "right:1000", "right:2000"} << "3/3 1500ms" << qint64(3000);
    QTest::newRow("a wrong answer without time still counts as wrong")
        << QStringList{"wrong:?", "right:1200"} << "1/2 1200ms" << qint64(1200);
    QTest::newRow("no time known at all: no median")
        << QStringList{"right:?", "right:?"} << "2/2 -1ms" << qint64(0);
    QTest::newRow("a shown answer's time counts as practised, not in the median")
        << QStringList{"shown:4000", "right:?"} << "1/2 -1ms" << qint64(4000);
}

void TestStats::unknownTimes()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, tally);
    QFETCH(qint64, spentMs);
    Builder b;
    int second = 0;
    for (const QString &a : answers) {
        const QStringList parts = a.split(QLatin1Char(':'));
        const JournalResult r = parts[0] == QLatin1String("right") ? JournalResult::Right
            : parts[0] == QLatin1String("wrong")                   ? JournalResult::Wrong
                                                                   : JournalResult::Shown;
        b.answer(at(15, 9, 0, second++), 3, 4, r, parts[1] == QLatin1String("?") ? -1 : parts[1].toInt());
    }
    const Tally period = summarize(b.h, Period{}).facts[std::size_t(factIndex(3, 4))];
    QCOMPARE(tallyText(period), tally);
    QCOMPARE(period.spentMs, spentMs);
    QCOMPARE(tallyText(summarizeRecent(b.h).facts[std::size_t(factIndex(3, 4))]), tally);
    QCOMPARE(dayTallies(b.h, Period{}).front().tally.spentMs, spentMs);
    QCOMPARE(tallyText(sessions(b.h, Period{}).front().tally), tally);
    // A fact is never slow for want of a time.
    for (const WeakFact &w : weakFacts(b.h))
        QVERIFY(!w.slow);
}

// 「いま」: each fact by its last five answers.
void TestStats::recentPicture()
{
    Builder b;
    int minute = 0;
    const auto next = [&] { return at(10, 9, minute++); };
    // 7 x 8: wrong four times long ago, then five right and quick.
    for (int i = 0; i < 4; ++i)
        b.answer(next(), 7, 8, JournalResult::Wrong, 5000);
    for (int i = 0; i < 5; ++i)
        b.right(next(), 7, 8, 1500);
    // 7 x 9: one slip in the last five: known (4 of 5).
    b.answer(next(), 7, 9, JournalResult::Wrong, 2000);
    for (int i = 0; i < 4; ++i)
        b.right(next(), 7, 9, 2000);
    // 7 x 7: right, but slow.
    for (int i = 0; i < 5; ++i)
        b.right(next(), 7, 7, 4000);
    // 7 x 6: right three times: too few to tell.
    for (int i = 0; i < 3; ++i)
        b.right(next(), 7, 6, 1000);
    const Summary now = summarizeRecent(b.h);
    const auto level = [&](int dan, int kake) { return int(levelOf(now.facts[std::size_t(factIndex(dan, kake))])); };
    QCOMPARE(level(7, 8), int(Level::Quick));
    QCOMPARE(tallyText(now.facts[std::size_t(factIndex(7, 8))]), QStringLiteral("5/5 1500ms"));
    QCOMPARE(level(7, 9), int(Level::Quick));
    QCOMPARE(level(7, 7), int(Level::Slow));
    QCOMPARE(level(7, 6), int(Level::TooFew));
    QCOMPARE(level(7, 5), int(Level::None));
    // The row: the facts' last answers put together, 17 of 18 right.
    QCOMPARE(tallyText(now.rows[6]), QStringLiteral("17/18 2000ms"));
    const LevelCounts row = rowCounts(now, 7);
    QCOMPARE((QList<int>{row[Level::Quick], row[Level::Slow], row[Level::TooFew], row[Level::None]}),
             (QList<int>{2, 1, 1, 5}));
}

// The picture as it was on an earlier day: only the answers made by its end.
void TestStats::recentPictureBefore()
{
    Builder b;
    for (int i = 0; i < 5; ++i)
        b.answer(at(1, 9, i), 7, 8, JournalResult::Wrong, 5000);
    b.right(at(1, 23, 59), 7, 8, 1000);
    for (int i = 0; i < 5; ++i)
        b.right(at(15, 9, i), 7, 8, 1000);
    const auto upTo = [&](int month, int day) {
        return tallyText(summarizeRecent(b.h, Period{QDate(), QDate(2026, month, day)}).facts[std::size_t(factIndex(7, 8))]);
    };
    QCOMPARE(upTo(12, 1), QStringLiteral("1/5 5000ms"));
    QCOMPARE(upTo(11, 30), QStringLiteral("0/0 -1ms"));
    QCOMPARE(upTo(12, 15), QStringLiteral("5/5 1000ms"));
}

// A period's picture: each fact by its last answers within the period, so
// that the table, the weak facts and the headline of a page agree.
void TestStats::recentPictureOfAPeriod()
{
    Builder b;
    for (int i = 0; i < 5; ++i)
        b.answer(at(1, 9, i), 7, 8, JournalResult::Wrong, 5000); // weak on 1 Dec
    for (int i = 0; i < 3; ++i)
        b.right(at(10, 9, i), 7, 8, 1000); // three right since
    const Summary before = summarizeRecent(b.h, Period{QDate(2026, 12, 1), QDate(2026, 12, 5)});
    const Summary since = summarizeRecent(b.h, Period{QDate(2026, 12, 6), QDate(2026, 12, 15)});
    const Summary now = summarizeRecent(b.h);
    QCOMPARE(int(levelOf(before.facts[std::size_t(factIndex(7, 8))])), int(Level::NotKnown));
    QCOMPARE(int(levelOf(since.facts[std::size_t(factIndex(7, 8))])), int(Level::TooFew));
    QCOMPARE(int(levelOf(now.facts[std::size_t(factIndex(7, 8))])), int(Level::NotKnown)); // 3 of the last 5
    QCOMPARE(weakFacts(b.h, Period{QDate(2026, 12, 6), QDate(2026, 12, 15)}).size(), std::size_t(0));
    QCOMPARE(weakFacts(since).size(), std::size_t(0));
    QCOMPARE(weakFacts(now).size(), std::size_t(1));
}

// After one session with 18 facts answered, 63 are untried: the headline
// counts them, and the weak list's being empty is not good news.
void TestStats::headlineCounts()
{
    Builder b;
    int second = 0;
    for (int dan = 2; dan <= 3; ++dan)
        for (int kake = 1; kake <= 9; ++kake)
            b.right(at(15, 9, 0, second++), dan, kake, 1000);
    const Summary picture = summarizeRecent(b.h);
    const LevelCounts counts = levelCounts(picture);
    QCOMPARE(counts[Level::None], 63);
    QCOMPARE(counts[Level::TooFew], 18);
    QCOMPARE(counts[Level::Quick], 0);
    QVERIFY(weakFacts(picture).empty());
    QCOMPARE(ReportText::noWeakFacts(counts),
             QStringLiteral("いまは にがてと言える九九はありませんが、まだ答えていない九九が63、答えがたりない九九が18あります"));
    QCOMPARE(ReportText::headline(counts, 0), QStringLiteral("81のうち すらすら 0（先週と同じ）"));
}

void TestStats::nextStep_data()
{
    // Each fact of the picture as "DxK:RRWWR" (its last answers, R right,
    // W wrong; 1 s each unless ":slow").
    QTest::addColumn<QStringList>("facts");
    QTest::addColumn<QString>("step");
    QTest::newRow("nothing answered yet") << QStringList{} << "1の段から れんしゅう";
    QTest::newRow("the worst slip, with its reverse")
        << QStringList{"7x8:WWWRR", "8x7:WRWRR", "6x7:RRRWW", "6x6:RRRRR"} << "7×8・8×7 を ×なおしで れんしゅう";
    QTest::newRow("a slip alone") << QStringList{"6x7:RWRWR", "7x6:RRRRR"} << "6×7 を ×なおしで れんしゅう";
    QTest::newRow("slow only") << QStringList{"9x6:RRRRR:slow", "6x9:RRRRR:slow"}
                               << "6×9・9×6 を 声に出して となえ、3秒以内に";
    QTest::newRow("no weak fact: the first row with facts never answered")
        << QStringList{"1x1:RRRRR"} << "まだ答えていない九九のある 1の段 を れんしゅう";
}

void TestStats::nextStep()
{
    QFETCH(QStringList, facts);
    QFETCH(QString, step);
    Builder b;
    int second = 0;
    for (const QString &f : facts) {
        const QStringList parts = f.split(QLatin1Char(':'));
        const int dan = parts[0].left(1).toInt(), kake = parts[0].right(1).toInt();
        for (QChar c : parts[1])
            b.answer(at(15, 9, 0, second++), dan, kake, c == QLatin1Char('R') ? JournalResult::Right : JournalResult::Wrong,
                     parts.size() > 2 ? 5000 : 1000);
    }
    const Summary picture = summarizeRecent(b.h);
    QCOMPARE(ReportText::nextStep(::nextStep(picture, weakFacts(picture))), step);
}

// Every fact of the table answered five times but the last few: too few,
// then all すらすら.
void TestStats::quickByWeek()
{
    Builder b;
    // 30 Nov to 6 Dec: 1 x 1 .. 1 x 9 five times each, quick; 7 to 13 Dec:
    // 2 x 1 .. 2 x 9 too; 14 Dec (Monday): 3 x 1 .. 3 x 9.
    const auto row = [&](int dan, const QDateTime &t) {
        for (int kake = 1; kake <= 9; ++kake)
            for (int i = 0; i < 5; ++i)
                b.right(t.addSecs(10 * (kake * 5 + i)), dan, kake, 1000);
    };
    row(1, QDateTime(QDate(2026, 12, 2), QTime(9, 0), Jst));
    row(2, at(9, 9));
    row(3, at(14, 9));
    const std::vector<QuickCount> weeks = ::quickByWeek(b.h, Period{QDate(), QDate(2026, 12, 15)}, 5);
    QStringList got;
    for (const QuickCount &w : weeks)
        got << QStringLiteral("%1 %2").arg(w.day.toString(Qt::ISODate)).arg(w.quick);
    // Sundays 6 and 13 Dec; 29 Nov had no answers yet.
    QCOMPARE(got, (QStringList{"2026-12-06 9", "2026-12-13 18"}));
    // Within a period from 7 Dec: the first row's answers are not in it.
    const std::vector<QuickCount> since = ::quickByWeek(b.h, Period{QDate(2026, 12, 7), QDate(2026, 12, 15)}, 5);
    QCOMPARE(int(since.size()), 1);
    QCOMPARE(since[0].quick, 9);
}

// A clock set back stores later answers with earlier days.
void TestStats::answerDaysInAnyOrder()
{
    Builder b;
    b.right(at(12, 9), 1, 1, 1000);
    b.right(at(14, 9), 1, 2, 1000);
    b.right(at(3, 9), 1, 3, 1000);
    b.right(at(13, 9), 1, 4, 1000);
    const DaySpan span = answerDays(b.h);
    QCOMPARE(span.first, QDate(2026, 12, 3));
    QCOMPARE(span.last, QDate(2026, 12, 14));
    QVERIFY(!answerDays(History{}).first.isValid());
}

void TestStats::daysInARow_data()
{
    QTest::addColumn<QList<int>>("days"); // of December with answers
    QTest::addColumn<int>("today");
    QTest::addColumn<int>("run");
    QTest::newRow("today and the four days before") << QList<int>{1, 10, 11, 12, 13, 14} << 14 << 5;
    QTest::newRow("not yet today: counts up to yesterday") << QList<int>{11, 12, 13} << 14 << 3;
    QTest::newRow("a day missed breaks it") << QList<int>{10, 11, 13, 14} << 14 << 2;
    QTest::newRow("nothing yesterday or today") << QList<int>{10, 11, 12} << 14 << 0;
    QTest::newRow("answers after today (a clock set back) are not counted") << QList<int>{13, 14, 15} << 14 << 2;
    QTest::newRow("no answers") << QList<int>{} << 14 << 0;
}

void TestStats::daysInARow()
{
    QFETCH(QList<int>, days);
    QFETCH(int, today);
    QFETCH(int, run);
    Builder b;
    for (int day : days)
        b.right(at(day, 9), 2, 2, 1000);
    QCOMPARE(::daysInARow(dayTallies(b.h, Period{}), QDate(2026, 12, today)), run);
}

// The weeks of a span, each with the days of it the span covers: a week the
// span cuts is not labelled as the whole week, and a week that began before
// the span is there with the days it has in it.
void TestStats::weeks_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("weeks"); // monday first..last days minutes, newest first
    // Answers (1 min each) on Mon 30 Nov, Tue 1 Dec, Thu 3 Dec, Wed 9 Dec,
    // Sun 13 Dec, Mon 14 Dec.
    QTest::newRow("two weeks up to Tuesday 15 Dec: the oldest week cut to 2 to 6 Dec")
        << QDate(2026, 12, 2) << QDate(2026, 12, 15) << 6
        << QStringList{"12-14 12-14..12-15 1d 60000", "12-07 12-07..12-13 2d 120000", "11-30 12-02..12-06 1d 60000"};
    QTest::newRow("from Tuesday 1 Dec: the week that began before it is there")
        << QDate(2026, 12, 1) << QDate(2026, 12, 13) << 6
        << QStringList{"12-07 12-07..12-13 2d 120000", "11-30 12-01..12-06 2d 120000"};
    QTest::newRow("whole weeks") << QDate(2026, 11, 30) << QDate(2026, 12, 13) << 6
                                 << QStringList{"12-07 12-07..12-13 2d 120000", "11-30 11-30..12-06 3d 180000"};
    QTest::newRow("at most two, the newest") << QDate(2026, 11, 1) << QDate(2026, 12, 15) << 2
                                             << QStringList{"12-14 12-14..12-15 1d 60000", "12-07 12-07..12-13 2d 120000"};
}

void TestStats::weeks()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, count);
    QFETCH(QStringList, weeks);
    Builder b;
    for (const QDate &day : {QDate(2026, 11, 30), QDate(2026, 12, 1), QDate(2026, 12, 3), QDate(2026, 12, 9),
                             QDate(2026, 12, 13), QDate(2026, 12, 14)})
        b.right(QDateTime(day, QTime(9, 0), Jst), 2, 2, 60000);
    QStringList got;
    for (const WeekTally &w : weekTallies(dayTallies(b.h, Period{}), first, last, count))
        got << QStringLiteral("%1 %2..%3 %4d %5")
                   .arg(w.monday.toString(QStringLiteral("MM-dd")), w.first.toString(QStringLiteral("MM-dd")),
                        w.last.toString(QStringLiteral("MM-dd")))
                   .arg(w.days)
                   .arg(w.spentMs);
    QCOMPARE(got, weeks);
}

void TestStats::weakFactsFromTheLastAnswers()
{
    Builder b;
    int minute = 0;
    const auto next = [&] { return at(10, 9, minute++); };
    // 3 x 4: wrong long ago, its last five right and quick: no longer weak.
    for (int i = 0; i < 4; ++i)
        b.answer(next(), 3, 4, JournalResult::Wrong, 5000);
    for (int i = 0; i < 5; ++i)
        b.right(next(), 3, 4, 1200);
    // 7 x 8: one of the last five shown, one wrong.
    for (int i = 0; i < 3; ++i)
        b.right(next(), 7, 8, 2000);
    b.answer(next(), 7, 8, JournalResult::Shown, 10000);
    b.answer(next(), 7, 8, JournalResult::Wrong, 6000);
    // 6 x 7: always right but slow.
    for (int i = 0; i < 6; ++i)
        b.right(next(), 6, 7, 4500);
    // 8 x 5: wrong and slow.
    for (int i = 0; i < 3; ++i)
        b.answer(next(), 8, 5, JournalResult::Wrong, 5000);
    // 8 x 7: one wrong in two answers: too few to tell yet.
    b.right(next(), 8, 7, 2000);
    b.answer(next(), 8, 7, JournalResult::Wrong, 2000);
    // 8 x 4: wrong both times: weak already.
    b.answer(next(), 8, 4, JournalResult::Wrong, 2000);
    b.answer(next(), 8, 4, JournalResult::Wrong, 2000);
    // 6 x 6: right four times but slow: too few to call slow yet.
    for (int i = 0; i < 4; ++i)
        b.right(next(), 6, 6, 4500);
    // 5 x 5: one slip in the last five: not weak.
    b.answer(next(), 5, 5, JournalResult::Wrong, 2000);
    for (int i = 0; i < 4; ++i)
        b.right(next(), 5, 5, 2000);
    // 4 x 6: its only answer wrong: too few.
    b.answer(next(), 4, 6, JournalResult::Wrong, 2000);
    // 9 x 9: three answers, right and quick: too few.
    for (int i = 0; i < 3; ++i)
        b.right(next(), 9, 9, 900);

    QStringList got;
    for (const WeakFact &w : weakFacts(b.h))
        got << QStringLiteral("%1x%2 %3%4%5").arg(w.dan).arg(w.kake).arg(tallyText(w.recent),
                                                                       w.slips ? QStringLiteral(" slips") : QString(),
                                                                       w.slow ? QStringLiteral(" slow") : QString());
    QCOMPARE(got, (QStringList{"8x5 0/3 5000ms slips slow", "8x4 0/2 2000ms slips", "7x8 3/5 2000ms slips",
                               "6x7 5/5 4500ms slow"}));
}

// 3 x 7 and 7 x 3 are learnt together: a weak fact is followed by its
// reverse when that is weak too, whatever comes between them otherwise.
void TestStats::weakFactsPairedWithTheirReverse()
{
    Builder b;
    int minute = 0;
    const auto answers = [&](int dan, int kake, int right, int wrong, int ms) {
        for (int i = 0; i < right; ++i)
            b.right(at(10, 9, minute++), dan, kake, ms);
        for (int i = 0; i < wrong; ++i)
            b.answer(at(10, 9, minute++), dan, kake, JournalResult::Wrong, ms);
    };
    answers(3, 7, 0, 3, 2000);  // 0 of 3 right
    answers(6, 8, 1, 3, 2000);  // 1 of 4
    answers(7, 3, 5, 0, 5000);  // right but slow
    answers(8, 6, 1, 2, 2000);  // 1 of 3
    answers(4, 4, 0, 4, 2000);  // its own reverse
    QStringList got;
    for (const WeakFact &w : weakFacts(b.h))
        got << QStringLiteral("%1%2x%3").arg(w.reverseOfPrevious ? QStringLiteral("+") : QString()).arg(w.dan).arg(w.kake);
    QCOMPARE(got, (QStringList{"3x7", "+7x3", "4x4", "6x8", "+8x6"}));
}

void TestStats::sessionsFromMarks()
{
    using namespace JournalSchema;
    Builder b;
    // Answers before any session mark.
    b.right(at(14, 20), 1, 1, 1000);
    // A session with free practice, a test run and a redo.
    b.mark(at(15, 9), SessionStart);
    b.right(at(15, 9, 1), 2, 1, 1000);
    b.right(at(15, 9, 2), 2, 2, 3000);
    b.mark(at(15, 9, 3), RunBegin, int(JournalMode::Test));
    b.answer(at(15, 9, 4), 7, 8, JournalResult::Wrong, 5000, JournalMode::Test);
    b.answer(at(15, 9, 5), 7, 9, JournalResult::Right, 2000, JournalMode::Test);
    b.mark(at(15, 9, 6), RunEnd);
    b.mark(at(15, 9, 7), RedoBegin);
    b.answer(at(15, 9, 8), 7, 8, JournalResult::Right, 4000, JournalMode::Redo);
    b.mark(at(15, 9, 9), RedoEnd);
    b.mark(at(15, 9, 30), SessionEnd);
    // Opened and closed without an answer: not listed.
    b.mark(at(15, 12), SessionStart);
    b.mark(at(15, 12, 1), SessionEnd);
    // Killed during a random run: no end marks.
    b.mark(at(15, 18), SessionStart);
    b.mark(at(15, 18, 1), RunBegin, int(JournalMode::Random));
    b.answer(at(15, 18, 2), 4, 4, JournalResult::Right, 1500, JournalMode::Random);
    b.answer(at(15, 18, 3), 4, 5, JournalResult::Right, 1700, JournalMode::Random);
    // The next start closes it.
    b.mark(at(16, 8), SessionStart);
    b.right(at(16, 8, 5), 5, 5, 900);
    b.mark(at(16, 8, 10), SessionEnd);

    const std::vector<Session> s = sessions(b.h, Period{});
    QCOMPARE(int(s.size()), 4);

    QCOMPARE(s[0].start, at(14, 20).toMSecsSinceEpoch());
    QCOMPARE(tallyText(s[0].tally), QStringLiteral("1/1 1000ms"));
    QVERIFY(s[0].parts.empty());

    QCOMPARE(s[1].start, at(15, 9).toMSecsSinceEpoch());
    QCOMPARE(s[1].end, at(15, 9, 30).toMSecsSinceEpoch());
    QVERIFY(s[1].ended);
    QCOMPARE(s[1].day(), QDate(2026, 12, 15));
    QCOMPARE(tallyText(s[1].tally), QStringLiteral("4/5 3000ms"));
    QCOMPARE(tallyText(s[1].practice), QStringLiteral("2/2 2000ms"));
    QCOMPARE(int(s[1].parts.size()), 2);
    QCOMPARE(int(s[1].parts[0].mode), int(JournalMode::Test));
    QCOMPARE(s[1].parts[0].start, at(15, 9, 3).toMSecsSinceEpoch());
    QCOMPARE(s[1].parts[0].end, at(15, 9, 6).toMSecsSinceEpoch());
    QCOMPARE(tallyText(s[1].parts[0].tally), QStringLiteral("1/2 3500ms"));
    QCOMPARE(int(s[1].parts[1].mode), int(JournalMode::Redo));
    QCOMPARE(tallyText(s[1].parts[1].tally), QStringLiteral("1/1 4000ms"));

    QVERIFY(!s[2].ended);
    QCOMPARE(s[2].end, at(15, 18, 3).toMSecsSinceEpoch()); // its last answer
    QCOMPARE(int(s[2].parts.size()), 1);
    QCOMPARE(int(s[2].parts[0].mode), int(JournalMode::Random));
    QCOMPARE(tallyText(s[2].parts[0].tally), QStringLiteral("2/2 1600ms"));

    QVERIFY(s[3].ended);
    QCOMPARE(tallyText(s[3].tally), QStringLiteral("1/1 900ms"));
}

// As the drill records them: ×なおし is pressed once a test or random run has
// gone through every fact, while the run goes on; the redo may go again, and
// the run ends when the last redo does. The run and each redo show their own
// answers.
void TestStats::runWithRedos_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("parts"); // mode name, answers, right, median
    QTest::newRow("test run, two redos, the run ended")
        << "ended" << QStringList{"test 81/78 1000ms", "redo 3/2 2500ms", "redo 1/1 2500ms"};
    QTest::newRow("random run killed in its redo")
        << "killed" << QStringList{"random 81/78 1000ms", "redo 3/2 2500ms"};
    QTest::newRow("a run left after its redo, then a new run")
        << "again" << QStringList{"test 81/78 1000ms", "redo 3/2 2500ms", "test 2/2 1000ms"};
}

void TestStats::runWithRedos()
{
    using namespace JournalSchema;
    QFETCH(QString, how);
    QFETCH(QStringList, parts);
    const JournalMode mode = how == QLatin1String("killed") ? JournalMode::Random : JournalMode::Test;
    Builder b;
    int second = 0;
    const auto next = [&] {
        const int n = second++;
        return at(15, 9, n / 60, n % 60);
    };
    b.mark(next(), SessionStart);
    b.right(next(), 2, 2, 800); // free practice before the run
    b.mark(next(), RunBegin, int(mode));
    for (int q = 0; q < 81; ++q)
        b.answer(next(), q / 9 + 1, q % 9 + 1, q % 27 == 5 ? JournalResult::Wrong : JournalResult::Right, 1000, mode);
    b.mark(next(), RedoBegin);
    b.answer(next(), 1, 6, JournalResult::Right, 2000, JournalMode::Redo);
    b.answer(next(), 4, 6, JournalResult::Wrong, 2500, JournalMode::Redo);
    b.answer(next(), 7, 6, JournalResult::Right, 3000, JournalMode::Redo);
    if (how == QLatin1String("ended")) {
        b.mark(next(), RedoEnd);
        b.mark(next(), RedoBegin);
        b.answer(next(), 4, 6, JournalResult::Right, 2500, JournalMode::Redo);
        b.mark(next(), RedoEnd);
        b.mark(next(), RunEnd);
        b.right(next(), 5, 5, 900); // free practice after it
        b.mark(next(), SessionEnd);
    } else if (how == QLatin1String("again")) {
        b.mark(next(), RedoEnd);
        b.mark(next(), RunEnd);
        b.mark(next(), RunBegin, int(JournalMode::Test));
        b.answer(next(), 1, 1, JournalResult::Right, 1000, JournalMode::Test);
        b.answer(next(), 1, 2, JournalResult::Right, 1000, JournalMode::Test);
        b.mark(next(), RunEnd);
        b.mark(next(), SessionEnd);
    }
    const std::vector<Session> s = sessions(b.h, Period{});
    QCOMPARE(int(s.size()), 1);
    QStringList got;
    for (const SessionPart &p : s[0].parts)
        got << journalModeName(p.mode) + QLatin1Char(' ')
                + QStringLiteral("%1/%2 %3ms").arg(p.tally.answers).arg(p.tally.right).arg(p.tally.medianMs);
    QCOMPARE(got, parts);
    // The run spans its redos; each redo its own answers.
    QVERIFY(s[0].parts[0].end >= s[0].parts[1].end);
    QVERIFY(s[0].parts[1].start > s[0].parts[0].start);
    const int free = how == QLatin1String("ended") ? 2 : 1;
    QCOMPARE(s[0].practice.answers, free);
    int inParts = 0;
    for (const SessionPart &p : s[0].parts)
        inParts += p.tally.answers;
    QCOMPARE(s[0].tally.answers, inParts + free);
}

void TestStats::sessionsInPeriod()
{
    using namespace JournalSchema;
    Builder b;
    for (int day = 10; day <= 12; ++day) {
        b.mark(at(day, 9), SessionStart);
        b.right(at(day, 9, 1), 1, 1, 1000);
        b.mark(at(day, 9, 2), SessionEnd);
    }
    const std::vector<Session> s = sessions(b.h, Period{QDate(2026, 12, 11), QDate(2026, 12, 12)});
    QCOMPARE(int(s.size()), 2);
    QCOMPARE(s[0].day(), QDate(2026, 12, 11));
    QCOMPARE(s[1].day(), QDate(2026, 12, 12));
}

QTEST_GUILESS_MAIN(TestStats)
#include "test_stats.moc"
