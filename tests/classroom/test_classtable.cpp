// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The class table without a window, against journals made for the test: the
// order of names (kana and kanji mixed), how many children are weak on each
// fact, the weak facts of a period, the time practised, and the class CSV
// byte for byte.
#include "historymaker.h"
#include "classroom/childtally.h"
#include "classroom/classtable.h"
#include "settings/nameorder.h"
#include "settings/settings.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <numeric>
#include <random>
#include <sqlite3.h>
#include <thread>
#include <QThread>

namespace {

const QTimeZone Jst(9 * 3600);
const QDate Today(2026, 12, 15); // a Tuesday

QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), Jst);
}

// `right` right and `wrong` wrong answers of dan x kake on 15 Dec, 10 s apart.
void answers(HistoryMaker &m, int dan, int kake, int right, int wrong, int ms, int minute = 0)
{
    for (int i = 0; i < right + wrong; ++i)
        m.answer(at(15, 9, minute, 0).addSecs(10 * i), dan, kake, QString::number(dan * kake),
                 i < right ? JournalResult::Right : JournalResult::Wrong, ms, JournalMode::Free);
}

} // namespace

class TestClassTable : public QObject {
    Q_OBJECT
private slots:
    void nameOrder_data();
    void nameOrder();
    void readingPlacesANameInTheList();
    void weakOnEachFact();
    void weakFollowsThePeriod();
    void practised_data();
    void practised();
    void csvBytes();
    void sameAsTheReport_data();
    void sameAsTheReport();
    void medianOfTenths_data();
    void medianOfTenths();
    void aDrillWritingIsNotKeptWaiting();
    void entriesTheProgramNeverWrites_data();
    void entriesTheProgramNeverWrites();
};

void TestClassTable::nameOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("ordered");
    QTest::addColumn<QStringList>("readings"); // given, as a parent types them; empty for none
    QTest::newRow("kana and kanji mixed")
        << QStringList{"さくら", "健太", "はると", "あおい", "けんじ", "一郎", "和也"}
        << QStringList{"あおい", "一郎", "和也", "けんじ", "健太", "さくら", "はると"} << QStringList();
    QTest::newRow("a reading given wins over the guess and the brackets")
        << QStringList{"結衣（ゆい）", "はると", "結衣", "健太"} << QStringList{"健太", "はると", "結衣（ゆい）", "結衣"}
        << QStringList{"", "", "ゆう", "あ"};
    QTest::newRow("katakana among hiragana")
        << QStringList{"いちか", "アキラ", "あおい"} << QStringList{"あおい", "アキラ", "いちか"} << QStringList();
    QTest::newRow("a reading given in brackets")
        << QStringList{"わたる", "結衣（ゆい）", "けんた", "陽菜(ひな)"}
        << QStringList{"けんた", "陽菜(ひな)", "結衣（ゆい）", "わたる"} << QStringList();
    QTest::newRow("numbers by their value") << QStringList{"10ban", "2ban", "1ban"} << QStringList{"1ban", "2ban", "10ban"}
                                     << QStringList();
    QTest::newRow("a name no dictionary knows stays in the list")
        << QStringList{"𠮷田", "さくら", "髙橋"} << QStringList{"さくら", "髙橋", "𠮷田"} << QStringList();
}

void TestClassTable::nameOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, ordered);
    QFETCH(QStringList, readings);
    const std::vector<int> ranks = nameRanks(names, readings);
    QStringList sorted(names.size());
    for (int i = 0; i < names.size(); ++i)
        sorted[ranks[std::size_t(i)]] = names[i];
    QCOMPARE(sorted, ordered);
}

// Weak: of a fact's last answers in the period, two of five wrong, or a
// median over 3 s.
// A child's reading (よみ) from the settings places the name in the class
// list: 結衣 read あい comes before かな, where KAKASI's けつい (or, without
// KAKASI, a kanji after kana) would put it after.
void TestClassTable::readingPlacesANameInTheList()
{
    QTemporaryDir dir;
    for (const QString &name : {QStringLiteral("かな"), QStringLiteral("結衣")}) {
        QFile f(dir.filePath(name + QStringLiteral(".sqlite")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString ini = dir.filePath(QStringLiteral("kuku99.ini"));
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[children]\n1=\xe3\x81\x8b\xe3\x81\xaa\n2=\xe7\xb5\x90\xe8\xa1\xa3\n"
                "[readings]\n2=\xe3\x81\x82\xe3\x81\x84\n"); // 1=かな 2=結衣, 2=あい
    }
    const Settings settings(ini);
    QCOMPARE(childReading(settings.children().value(1)), QStringLiteral("あい"));
    QStringList names;
    for (const QString &path : journalsIn(dir.path(), settings))
        names << QFileInfo(path).completeBaseName();
    QCOMPARE(names, (QStringList{QStringLiteral("結衣"), QStringLiteral("かな")}));
}

void TestClassTable::weakOnEachFact()
{
    QTemporaryDir dir;
    {
        HistoryMaker m(dir.filePath(QStringLiteral("taro.sqlite")));
        answers(m, 7, 8, 3, 2, 1500);     // weak: two wrong
        answers(m, 6, 7, 5, 0, 4000, 10); // weak: slow
        answers(m, 2, 2, 5, 0, 900, 20);  // known
    }
    {
        HistoryMaker m(dir.filePath(QStringLiteral("hanako.sqlite")));
        answers(m, 7, 8, 1, 4, 2000);
        answers(m, 6, 7, 5, 0, 1000, 10);
    }
    {
        HistoryMaker m(dir.filePath(QStringLiteral("jiro.sqlite")));
        answers(m, 9, 9, 5, 0, 1000);
    }
    QFile broken(dir.filePath(QStringLiteral("broken.sqlite")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a journal");
    broken.close();

    const std::vector<ClassRow> rows = readClass(journalsIn(dir.path()), Period{}, Today);
    QCOMPARE(int(rows.size()), 4);
    const std::array<int, 81> counts = weakCounts(rows);
    QCOMPARE(counts[std::size_t(factIndex(7, 8))], 2);
    QCOMPARE(counts[std::size_t(factIndex(6, 7))], 1);
    QCOMPARE(counts[std::size_t(factIndex(2, 2))], 0);
    QCOMPARE(counts[std::size_t(factIndex(9, 9))], 0);
    QCOMPARE(std::accumulate(counts.begin(), counts.end(), 0), 3);
    const auto broken_ = std::find_if(rows.begin(), rows.end(), [](const ClassRow &r) { return r.name == "broken"; });
    QVERIFY(broken_ != rows.end());
    QCOMPARE(broken_->problem, HistoryProblem::NotJournal);
    QCOMPARE(problemText(broken_->problem), QStringLiteral("九九のきろくではありません"));
}

// 「にがてな九九」 of a period: a fact weak last week and known this week is
// weak only for last week.
void TestClassTable::weakFollowsThePeriod()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("taro.sqlite"));
    {
        HistoryMaker m(path);
        for (int i = 0; i < 5; ++i)
            m.answer(at(7, 9, 0, i * 10), 7, 8, QStringLiteral("54"), JournalResult::Wrong, 2000, JournalMode::Free);
        for (int i = 0; i < 5; ++i)
            m.answer(at(14, 9, 0, i * 10), 7, 8, QStringLiteral("56"), JournalResult::Right, 1200, JournalMode::Free);
    }
    const auto weakIn = [&](const Period &p) {
        QStringList out;
        const std::vector<ClassRow> rows = readClass({path}, p, Today);
        for (const WeakFact &w : rows.front().weak)
            out << QStringLiteral("%1×%2").arg(w.dan).arg(w.kake);
        return out;
    };
    QCOMPARE(weakIn(Period{QDate(2026, 12, 1), QDate(2026, 12, 8)}), QStringList{"7×8"});
    QCOMPARE(weakIn(Period{QDate(2026, 12, 14), Today}), QStringList());
    QCOMPARE(weakIn(Period{}), QStringList());
    const ClassRow row = readClass({path}, Period{QDate(2026, 12, 1), QDate(2026, 12, 8)}, Today).front();
    QCOMPARE(row.days.last, QDate(2026, 12, 14)); // whatever the period
}

void TestClassTable::practised_data()
{
    // Answers as (day of December, seconds after 9:00, ms on screen; -1 unknown).
    QTest::addColumn<QList<QList<int>>>("given");
    QTest::addColumn<qint64>("weekMs");
    QTest::newRow("one answer: its time on screen") << QList<QList<int>>{{15, 0, 2500}} << qint64(2500);
    QTest::newRow("answers 10 s apart: their times on screen")
        << QList<QList<int>>{{15, 0, 2500}, {15, 10, 3000}, {15, 20, 3000}} << qint64(2500 + 3000 + 3000);
    QTest::newRow("a pause between answers is not practice")
        << QList<QList<int>>{{15, 0, 2000}, {15, 600, 1500}} << qint64(2000 + 1500);
    QTest::newRow("two minutes on screen is") << QList<QList<int>>{{15, 0, 120000}} << qint64(120000);
    QTest::newRow("unknown time on screen counts nothing") << QList<QList<int>>{{15, 0, -1}} << qint64(0);
    QTest::newRow("left on screen for an hour counts nothing") << QList<QList<int>>{{15, 0, 3600000}} << qint64(0);
    QTest::newRow("Monday is this week, Sunday is not")
        << QList<QList<int>>{{13, 0, 4000}, {14, 0, 5000}} << qint64(5000);
}

void TestClassTable::practised()
{
    QFETCH(QList<QList<int>>, given);
    QFETCH(qint64, weekMs);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("taro.sqlite"));
    {
        HistoryMaker m(path);
        for (const QList<int> &a : given)
            m.answerAt(at(a[0], 9).addSecs(a[1]).toMSecsSinceEpoch(), 9 * 3600, 3, 4, QStringLiteral("12"),
                       JournalResult::Right, a[2], JournalMode::Free);
    }
    QCOMPARE(weekStart(Today), QDate(2026, 12, 14));
    QCOMPARE(readClass({path}, Period{}, Today).front().weekMs, weekMs);
}

// The CSV as Excel on a Japanese Windows reads it: a byte-order mark, CR LF,
// a header, a line per child in the class list's order; names with commas
// and quotes quoted, a name that a spreadsheet would run as a formula made
// text, an unreadable journal with its reason.
void TestClassTable::csvBytes()
{
    QTemporaryDir dir;
    {
        HistoryMaker m(dir.filePath(QStringLiteral("taro.sqlite")));
        m.sessionStart(at(15, 9));
        answers(m, 7, 8, 3, 2, 1200);
        m.answer(at(15, 9, 5), 2, 3, QStringLiteral("6"), JournalResult::Right, 800, JournalMode::Free);
    }
    {
        HistoryMaker m(dir.filePath(QStringLiteral("ken\"ta, 2.sqlite")));
        m.answer(at(14, 18), 9, 9, QStringLiteral("81"), JournalResult::Right, 2000, JournalMode::Free);
    }
    {
        // 199 of 250 right, 79.6 %: under the line at 80 %, and shown so.
        HistoryMaker m(dir.filePath(QStringLiteral("さとし.sqlite")));
        for (int i = 0; i < 250; ++i)
            m.answer(at(11, 9).addSecs(i), 4, 4, QStringLiteral("16"), i < 199 ? JournalResult::Right : JournalResult::Wrong,
                     1000, JournalMode::Free);
    }
    {
        HistoryMaker m(dir.filePath(QStringLiteral("=1+2.sqlite")));
        m.answer(at(10, 18), 1, 1, QStringLiteral("1"), JournalResult::Right, 1000, JournalMode::Free);
    }
    QFile broken(dir.filePath(QStringLiteral("じろう.sqlite")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a'));
    broken.close();

    const QByteArray csv = classCsv(readClass(journalsIn(dir.path()), Period{}, Today));
    QByteArray header = "\xEF\xBB\xBF" "なまえ,答えた数,正解(%),答えるまで(秒),さいごの日,今週の時間(分)";
    for (int dan = 1; dan <= 9; ++dan)
        header += QStringLiteral(",%1の段 正解(%),%1の段 答えるまで(秒)").arg(dan).toUtf8();
    header += ",にがてな九九,読めないわけ\r\n";
    // A child's line: the first six fields, the rows answered as
    // {dan, "% right", "seconds"}, the weak facts and the reason.
    const auto line = [](const QStringList &first, const QList<QStringList> &rows, const QString &weak,
                         const QString &reason = QString()) {
        QStringList f = first;
        for (int dan = 1; dan <= 9; ++dan) {
            const auto row = std::find_if(rows.begin(), rows.end(), [dan](const QStringList &r) { return r[0].toInt() == dan; });
            f << (row == rows.end() ? QStringList{QString(), QString()} : row->mid(1));
        }
        f << weak << reason;
        return (f.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
    };
    const QByteArray expected = header
        // 1 x 1 on 10 Dec, not this week
        + line({"'=1+2", "1", "100", "1.0", "2026-12-10", "0"}, {{"1", "100", "1.0"}}, "")
        // 9 x 9 on Monday, 2 s on screen
        + line({"\"ken\"\"ta, 2\"", "1", "100", "2.0", "2026-12-14", "0"}, {{"9", "100", "2.0"}}, "")
        // 7 x 8 three of five right (weak), then 2 x 3 right after a break:
        // 5 × 1.2 + 0.8 s practised this week, under a minute
        + line({"taro", "6", "67", "1.2", "2026-12-15", "0"}, {{"2", "100", "0.8"}, {"7", "60", "1.2"}}, "7×8")
        // its last five answers all wrong: weak
        + line({"さとし", "250", "79.6", "1.0", "2026-12-11", "0"}, {{"4", "79.6", "1.0"}}, "4×4")
        + line({"じろう", "読めません", "", "", "", ""}, {}, "", "こわれています");
    QCOMPARE(QString::fromUtf8(csv), QString::fromUtf8(expected));
    QCOMPARE(csv, expected);

    // The program writes the same for the folder.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY(exportClassCsv(dir.path(), out, &error));
    QVERIFY(out.data().startsWith(header));
    QCOMPARE(out.data().count("\r\n"), 6);
}

// Histories for sameAsTheReport: (seed, answers); seed 0 is a child's long
// practice as the benchmarks make it, the others answers at random: any day
// of December at any offset, right, wrong or shown, times from none to
// beyond two minutes, a clock set back now and then.
void makeRandom(const QString &path, quint32 seed, int count)
{
    if (seed == 0) {
        QVERIFY(makeLongHistory(path, count, QDate(2026, 11, 1)));
        return;
    }
    std::mt19937 random(seed);
    HistoryMaker m(path);
    qint64 t = at(1, 9).toMSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        t += qint64(random() % 4000000) - (random() % 50 == 0 ? 3 * 86400000LL : 0);
        const int offset = random() % 5 == 0 ? -5 * 3600 : 9 * 3600;
        const int dan = int(random() % 9) + 1, kake = int(random() % 3) + 1;
        const int roll = int(random() % 10);
        const JournalResult result = roll < 6 ? JournalResult::Right : roll < 9 ? JournalResult::Wrong : JournalResult::Shown;
        const int kind = int(random() % 20);
        const qint64 ms = kind == 0 ? -1 : kind == 1 ? 125000 + qint64(random() % 1000000) : qint64(random() % 7000);
        m.answerAt(t, offset, dan, kake, QString::number(dan * kake), result, ms, JournalMode::Free);
    }
}

void TestClassTable::sameAsTheReport_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("count");
    QTest::newRow("a child's long practice") << 0u << 20000;
    QTest::newRow("at random, a few answers") << 1u << 40;
    QTest::newRow("at random, some hundred") << 2u << 700;
    QTest::newRow("at random, some thousand") << 3u << 5000;
}

// A child's figures as the class view keeps them, without the answers, are
// the figures the report works out from the whole history, for every kind of
// period: each fact's, row's and the table's answers, right answers, time
// practised and median (to the tenth shown), the days, this week's time and
// the weak facts.
void TestClassTable::sameAsTheReport()
{
    QFETCH(quint32, seed);
    QFETCH(int, count);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("taro.sqlite"));
    makeRandom(path, seed, count);
    const History h = readHistory(path);
    QVERIFY(h.ok());
    const DaySpan span = answerDays(h);
    const QDate today = span.last.addDays(-2);
    const QList<Period> periods{Period{}, Period{today, today}, Period{today.addDays(-6), today},
                                Period{span.first.addDays(3), span.first.addDays(10)}, Period{QDate(), today.addDays(-20)}};
    const auto tenths = [](int ms) { return ms < 0 ? -1 : (ms + 50) / 100; };
    const auto same = [&](const Tally &kept, const Tally &report, const char *what, int i) {
        const QString where = QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(i);
        QVERIFY2(kept.answers == report.answers && kept.right == report.right && kept.spentMs == report.spentMs,
                 qPrintable(where));
        QVERIFY2(tenths(kept.medianMs) == tenths(report.medianMs),
                 qPrintable(where + QStringLiteral(": %1 against %2").arg(kept.medianMs).arg(report.medianMs)));
        QCOMPARE(levelOf(kept), levelOf(report));
    };
    ChildTally tally;
    for (const Period &p : periods) {
        tally.reset(p, today);
        QVERIFY(scanHistory(path, tally).ok());
        const Summary kept = tally.summary(), report = summarize(h, p);
        for (int i = 0; i < 81; ++i)
            same(kept.facts[std::size_t(i)], report.facts[std::size_t(i)], "fact", i);
        for (int i = 0; i < 9; ++i)
            same(kept.rows[std::size_t(i)], report.rows[std::size_t(i)], "row", i);
        same(kept.all, report.all, "all", 0);
        QCOMPARE(kept.firstDay, report.firstDay);
        QCOMPARE(kept.lastDay, report.lastDay);
        QCOMPARE(tally.days().first, span.first);
        QCOMPARE(tally.days().last, span.last);
        QCOMPARE(tally.weekMs(), practisedMs(h, Period{weekStart(today), today}));
        const std::vector<WeakFact> keptWeak = weakFactsOf(tally.lastAnswers()), reportWeak = weakFacts(h, p);
        QCOMPARE(keptWeak.size(), reportWeak.size());
        for (std::size_t i = 0; i < keptWeak.size(); ++i) {
            const WeakFact &a = keptWeak[i], &b = reportWeak[i];
            QCOMPARE(QList<int>({a.dan, a.kake, a.recent.answers, a.recent.right, a.recent.medianMs, a.slips, a.slow,
                                 a.reverseOfPrevious}),
                     QList<int>({b.dan, b.kake, b.recent.answers, b.recent.right, b.recent.medianMs, b.slips, b.slow,
                                 b.reverseOfPrevious}));
        }
    }
}

void TestClassTable::medianOfTenths_data()
{
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<int>("median");
    QTest::newRow("none") << QList<int>{} << -1;
    QTest::newRow("one") << QList<int>{2345} << 2345;
    QTest::newRow("odd, the middle the slowest of its tenth") << QList<int>{900, 2349, 2301, 5000, 7000} << 2349;
    QTest::newRow("odd, the middle the quickest of its tenth") << QList<int>{900, 1000, 2251, 2300, 7000} << 2251;
    QTest::newRow("odd, the middle inside its tenth: that tenth") << QList<int>{2160, 2230, 2240} << 2200;
    QTest::newRow("even, middles in two tenths") << QList<int>{1000, 2949, 3051, 4000} << 3000;
    QTest::newRow("even, middles in tenths far apart") << QList<int>{1000, 1001, 2000, 9999, 10000, 10001} << 5999;
    QTest::newRow("even, both middles alone in one tenth") << QList<int>{100, 2960, 2990, 8000} << 2975;
    QTest::newRow("ten times, the lower middle the slowest of its tenth")
        << QList<int>{1000, 1100, 1200, 1300, 2200, 2600, 3000, 3100, 3200, 3300} << 2400;
    QTest::newRow("rounded down, as the report does") << QList<int>{2000, 2001} << 2000;
    QTest::newRow("over two minutes") << QList<int>{130000, 130049, 400000} << 130049;
    QTest::newRow("inside the first tenth: that tenth") << QList<int>{0, 49, 10} << 0;
    QTest::newRow("the longest time kept") << QList<int>{2147483647, 2147483647} << 2147483647;
}

// The median of times counted by the tenth is the exact median wherever the
// middle times are each the quickest or slowest of their tenth, and in the
// tenth of the exact one always.
void TestClassTable::medianOfTenths()
{
    QFETCH(QList<int>, times);
    QFETCH(int, median);
    TimeCounts counts;
    for (int ms : times)
        counts.add(ms);
    QCOMPARE(counts.median(), median);
    QCOMPARE(counts.count(), int(times.size()));
    TimeCounts merged;
    merged.merge(counts);
    merged.merge(TimeCounts());
    QCOMPARE(merged.median(), median);
    counts.clear();
    QCOMPARE(counts.median(), -1);
}

// A journal is read in chunks, each its own short read transaction: the drill
// writing an answer meanwhile (waiting for the file as the journal's writer
// does) commits between two chunks, long before the reading ends, and the
// answer it wrote is read with a later chunk.
void TestClassTable::aDrillWritingIsNotKeptWaiting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("taro.sqlite"));
    const int written = 65536;
    QVERIFY(written >= 3 * ScanChunk);
    QVERIFY(makeLongHistory(path, written, QDate(2026, 11, 1)));
    {
        // With a rollback journal, as the drill writes it: a reader holds
        // the file against any writer while it reads.
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt *mode = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA journal_mode = DELETE", -1, &mode, nullptr);
        QCOMPARE(sqlite3_step(mode), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(mode, 0))), QByteArray("delete"));
        sqlite3_finalize(mode);
        sqlite3_close(db);
    }
    // Slow from its tenth answer on, until the drill's answer is in.
    struct SlowSink : HistorySink {
        std::atomic<int> answers{0};
        std::atomic<bool> committed{false};
        void answer(const HistoryAnswer &, const char *, int) override
        {
            if (++answers > 10 && !committed)
                QThread::usleep(50);
        }
    } sink;
    std::atomic<int> readWhenCommitted{-1};
    std::atomic<bool> commitFailed{false};
    std::thread drill([&] {
        while (sink.answers < 10)
            QThread::usleep(100);
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 20000);
        const char *sql = "BEGIN IMMEDIATE; INSERT INTO entry (t, utc_offset, kind, dan, kake, typed, result, ms, mode)"
                          " VALUES (1797300000000, 32400, 0, 7, 8, '56', 0, 2000, 0); COMMIT;";
        commitFailed = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK;
        readWhenCommitted = sink.answers.load();
        sink.committed = true;
        sqlite3_close(db);
    });
    const HistoryScan scan = scanHistory(path, sink);
    drill.join();
    QVERIFY2(scan.ok(), qPrintable(scan.error));
    QVERIFY(!commitFailed);
    QVERIFY2(readWhenCommitted < written, qPrintable(QString::number(readWhenCommitted)));
    QCOMPARE(sink.answers.load(), written + 1);
}

// Runs `statements` on the SQLite file at `path` with the table's checks off,
// as a crafted or damaged file may hold anything.
void runRaw(const QString &path, const QStringList &statements)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    for (const QString &sql : QStringList{QStringLiteral("PRAGMA ignore_check_constraints = ON")} + statements)
        QVERIFY2(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    sqlite3_close(db);
}

void TestClassTable::entriesTheProgramNeverWrites_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<HistoryProblem>("problem");
    const QString insert = QStringLiteral("INSERT INTO entry (t, utc_offset, kind, dan, kake, typed, result, ms, mode) VALUES (%1)");
    QTest::newRow("as the program writes") << QStringList{} << 0 << HistoryProblem::None;
    QTest::newRow("9 x 99, a result 5, typed letters")
        << QStringList{insert.arg(QStringLiteral("1797300000000, 32400, 0, 9, 99, '81', 0, 1000, 0")),
                       insert.arg(QStringLiteral("1797300000000, 32400, 0, 9, 9, '81', 5, 1000, 0")),
                       insert.arg(QStringLiteral("1797300000000, 32400, 0, 9, 9, 'ab', 0, 1000, 0"))}
        << 3 << HistoryProblem::None;
    QTest::newRow("an answer in 1970") << QStringList{insert.arg(QStringLiteral("0, 32400, 0, 9, 9, '81', 0, 1000, 0"))} << 1
                                       << HistoryProblem::None;
    QTest::newRow("entry a view that never ends")
        << QStringList{QStringLiteral("ALTER TABLE entry RENAME TO e"),
                       QStringLiteral("CREATE VIEW entry (id, t, utc_offset, kind, dan, kake, typed, result, ms, mode) AS"
                                      " WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r)"
                                      " SELECT n, n, 0, 0, 1, 1, '1', 0, 0, 0 FROM r")}
        << 0 << HistoryProblem::Damaged;
}

// The class view leaves out and counts what a child's report leaves out, and
// refuses at once a file that would make reading run for ever.
void TestClassTable::entriesTheProgramNeverWrites()
{
    QFETCH(QStringList, statements);
    QFETCH(int, skipped);
    QFETCH(HistoryProblem, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("taro.sqlite"));
    {
        HistoryMaker m(path);
        answers(m, 7, 8, 3, 2, 1200);
    }
    runRaw(path, statements);
    const ClassRow row = readClass({path}, Period{}, Today).front();
    QCOMPARE(row.problem, problem);
    QCOMPARE(row.skipped, skipped);
    const History h = readHistory(path);
    QCOMPARE(h.problem, problem);
    QCOMPARE(h.skipped, skipped);
    if (problem == HistoryProblem::None) {
        QCOMPARE(row.summary.all.answers, 5);
        QCOMPARE(row.summary.all.right, 3);
    }
}

QTEST_GUILESS_MAIN(TestClassTable)
#include "test_classtable.moc"
