// The report's figures from known histories: what counts as quick, slow and
// not known, medians, periods by the child's own calendar day, the weak facts
// and how marks make sessions.
#include "journal/schema.h"
#include "report/stats.h"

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
    void medians_data();
    void medians();
    void periodIsTheLocalDay();
    void rowsAndAll();
    void daysInOrder();
    void weakFactsFromTheLastAnswers();
    void sessionsFromMarks();
    void sessionsInPeriod();
};

void TestStats::levels_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("medianMs");
    QTest::addColumn<int>("level");
    QTest::newRow("never answered") << 0 << 0 << -1 << int(Level::None);
    QTest::newRow("all right, quick") << 5 << 5 << 1200 << int(Level::Quick);
    QTest::newRow("9 of 10 right at 3.0 s: quick") << 10 << 9 << 3000 << int(Level::Quick);
    QTest::newRow("9 of 10 right at 3.049 s, shown as 3.0 s: quick") << 10 << 9 << 3049 << int(Level::Quick);
    QTest::newRow("9 of 10 right at 3.05 s, shown as 3.1 s: slow") << 10 << 9 << 3050 << int(Level::Slow);
    QTest::newRow("8 of 9 right: not known") << 9 << 8 << 900 << int(Level::NotKnown);
    QTest::newRow("only shown: not known") << 3 << 0 << -1 << int(Level::NotKnown);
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
}

void TestStats::medians_data()
{
    QTest::addColumn<QList<int>>("times");   // ms of typed answers of 3 x 4
    QTest::addColumn<int>("shown");           // answers shown without typing
    QTest::addColumn<QString>("tally");
    QTest::newRow("one") << QList<int>{2500} << 0 << "1/1 2500ms";
    QTest::newRow("odd count") << QList<int>{9000, 1000, 2000} << 0 << "3/3 2000ms";
    QTest::newRow("even count: mean of the middle two") << QList<int>{1000, 4000, 3000, 9000} << 0 << "4/4 3500ms";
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
    // 8 x 7: one wrong in two answers.
    b.right(next(), 8, 7, 2000);
    b.answer(next(), 8, 7, JournalResult::Wrong, 2000);
    // 5 x 5: one slip in the last five: not weak.
    b.answer(next(), 5, 5, JournalResult::Wrong, 2000);
    for (int i = 0; i < 4; ++i)
        b.right(next(), 5, 5, 2000);
    // 4 x 6: its only answer wrong.
    b.answer(next(), 4, 6, JournalResult::Wrong, 2000);
    // 9 x 9: one answer, right and quick.
    b.right(next(), 9, 9, 900);

    const std::vector<WeakFact> weak = weakFacts(b.h);
    QStringList got;
    for (const WeakFact &w : weak)
        got << QStringLiteral("%1x%2 %3").arg(w.dan).arg(w.kake).arg(tallyText(w.recent));
    QCOMPARE(got, (QStringList{"4x6 0/1 2000ms", "8x7 1/2 2000ms", "7x8 3/5 2000ms", "6x7 5/5 4500ms"}));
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
