// The class table without a window, against journals made for the test: the
// order of names (kana and kanji mixed), how many children are weak on each
// fact, the weak facts of a period, the time practised, and the class CSV
// byte for byte.
#include "historymaker.h"
#include "report/classtable.h"
#include "report/nameorder.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <numeric>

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

History historyOf(const QString &path) { return readHistory(path); }

} // namespace

class TestClassTable : public QObject {
    Q_OBJECT
private slots:
    void nameOrder_data();
    void nameOrder();
    void weakOnEachFact();
    void weakFollowsThePeriod();
    void practised_data();
    void practised();
    void csvBytes();
};

void TestClassTable::nameOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("ordered");
    QTest::newRow("kana and kanji mixed")
        << QStringList{"さくら", "健太", "はると", "あおい", "けんじ", "一郎", "和也"}
        << QStringList{"あおい", "一郎", "和也", "けんじ", "健太", "さくら", "はると"};
    QTest::newRow("katakana among hiragana")
        << QStringList{"いちか", "アキラ", "あおい"} << QStringList{"あおい", "アキラ", "いちか"};
    QTest::newRow("a reading given in brackets")
        << QStringList{"わたる", "結衣（ゆい）", "けんた", "陽菜(ひな)"}
        << QStringList{"けんた", "陽菜(ひな)", "結衣（ゆい）", "わたる"};
    QTest::newRow("numbers by their value") << QStringList{"10ban", "2ban", "1ban"} << QStringList{"1ban", "2ban", "10ban"};
    QTest::newRow("a name no dictionary knows stays in the list")
        << QStringList{"𠮷田", "さくら", "髙橋"} << QStringList{"さくら", "髙橋", "𠮷田"};
}

void TestClassTable::nameOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, ordered);
    const std::vector<int> ranks = nameRanks(names);
    QStringList sorted(names.size());
    for (int i = 0; i < names.size(); ++i)
        sorted[ranks[std::size_t(i)]] = names[i];
    QCOMPARE(sorted, ordered);
}

// Weak: of a fact's last answers in the period, two of five wrong, or a
// median over 3 s.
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

    const std::vector<History> children = readHistories(journalsIn(dir.path()));
    QCOMPARE(int(children.size()), 4);
    const std::vector<ClassRow> rows = classRows(children, Period{}, Today);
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
    const std::vector<History> one{historyOf(path)};
    const auto weakIn = [&](const Period &p) {
        QStringList out;
        const std::vector<ClassRow> rows = classRows(one, p, Today);
        for (const WeakFact &w : rows.front().weak)
            out << QStringLiteral("%1×%2").arg(w.dan).arg(w.kake);
        return out;
    };
    QCOMPARE(weakIn(Period{QDate(2026, 12, 1), QDate(2026, 12, 8)}), QStringList{"7×8"});
    QCOMPARE(weakIn(Period{QDate(2026, 12, 14), Today}), QStringList());
    QCOMPARE(weakIn(Period{}), QStringList());
    const ClassRow row = classRows(one, Period{QDate(2026, 12, 1), QDate(2026, 12, 8)}, Today).front();
    QCOMPARE(row.lastDay, QDate(2026, 12, 14)); // whatever the period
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
    QCOMPARE(classRows({historyOf(path)}, Period{}, Today).front().weekMs, weekMs);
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

    const QByteArray csv = classCsv(classRows(readHistories(journalsIn(dir.path())), Period{}, Today));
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

QTEST_GUILESS_MAIN(TestClassTable)
#include "test_classtable.moc"
