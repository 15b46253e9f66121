// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the drill's events become in the journal: each outcome and mode, runs
// of both kinds, redos and sessions, checked in the real file, so that a
// reordered enum or a new mode cannot slip into the wrong column.
#include "app/journalevents.h"
#include "journal/journal.h"
#include "journal/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// A fixed nine-hour offset keeps the instant independent of the time zone of the machine running
// the tests. Each event in this file carries this one instant, so time cannot tell entries apart.
const QDateTime At(QDate(2026, 12, 15), QTime(9, 30), QTimeZone(9 * 3600));

// kind, dan, kake, typed, result, ms, mode of each entry, as the file holds them.
QList<QVariantList> rows(const QString &path)
{
    QList<QVariantList> out;
    {
        // The inner block destroys the query and the database handle before removeDatabase() runs;
        // Qt warns that the connection is still in use if either is alive then.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(path);
        QSqlQuery q(db);
        // Ordering by id gives one fixed order although the times are equal. A failed open or
        // query yields an empty list, which the callers' comparisons then report.
        if (db.open() && q.exec(QStringLiteral("SELECT kind, dan, kake, typed, result, ms, mode FROM entry ORDER BY id")))
            while (q.next()) {
                QVariantList row;
                // NULL becomes an invalid QVariant rather than 0, because 0 is a real value here:
                // a right result, or free mode.
                for (int i = 0; i < 7; ++i)
                    row.append(q.isNull(i) ? QVariant() : q.value(i));
                out.append(row);
            }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    return out;
}

Modes modes(bool redo, RunKind run)
{
    Modes m;
    m.redo = redo;
    m.run = run;
    return m;
}

} // namespace

// Each test writes through JournalEvents into a journal in its own temporary folder, then reads
// the file back with rows(), so no entries carry over between data rows.
class TestJournalEvents : public QObject {
    Q_OBJECT
private slots:
    void answer_data();
    void answer();
    void marks();
};

void TestJournalEvents::answer_data()
{
    // Questions count from 1 to 81, nine to a dan: dan is (q - 1) / 9 + 1 and kake is (q - 1) % 9
    // + 1. For q = 46 that is 45 / 9 + 1 = 6 and 45 % 9 + 1 = 1.
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("outcome"); // Outcome
    QTest::addColumn<bool>("redo");
    QTest::addColumn<int>("run"); // RunKind
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("dan");
    QTest::addColumn<int>("kake");
    QTest::addColumn<int>("result"); // as stored: 0 right, 1 wrong, 2 shown
    QTest::addColumn<int>("mode");   // as stored: 0 free, 1 test, 2 random, 3 redo
    const int right = int(Outcome::Right), wrong = int(Outcome::Wrong), shown = int(Outcome::Shown);
    const int none = int(RunKind::None), test = int(RunKind::Test), random = int(RunKind::Random);
    QTest::newRow("right, free") << 1 << right << false << none << qint64(1200) << 1 << 1 << 0 << 0;
    QTest::newRow("wrong, free") << 12 << wrong << false << none << qint64(800) << 2 << 3 << 1 << 0;
    QTest::newRow("shown, free") << 81 << shown << false << none << qint64(5000) << 9 << 9 << 2 << 0;
    QTest::newRow("right, test run") << 30 << right << false << test << qint64(900) << 4 << 3 << 0 << 1;
    // 45 and 46 lie on either side of a dan's end, 5 × 9 and 6 × 1, where an off-by-one would
    // show.
    QTest::newRow("wrong, random run") << 45 << wrong << false << random << qint64(700) << 5 << 9 << 1 << 2;
    QTest::newRow("shown, random run") << 46 << shown << false << random << qint64(3000) << 6 << 1 << 2 << 2;
    QTest::newRow("right, redo") << 9 << right << true << none << qint64(650) << 1 << 9 << 0 << 3;
    QTest::newRow("wrong, redo") << 73 << wrong << true << none << qint64(650) << 9 << 1 << 1 << 3;
    // Redo takes precedence over the run: the stored mode is 3, not 1.
    QTest::newRow("redo while a run's toggle is down") << 5 << right << true << test << qint64(10) << 1 << 5 << 0 << 3;
    QTest::newRow("time on screen not known") << 20 << right << false << none << qint64(-1) << 3 << 2 << 0 << 0;
}

void TestJournalEvents::answer()
{
    QFETCH(int, q);
    QFETCH(int, outcome);
    QFETCH(bool, redo);
    QFETCH(int, run);
    QFETCH(qint64, ms);
    QFETCH(int, dan);
    QFETCH(int, kake);
    QFETCH(int, result);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    {
        // The block ends the journal's life before rows() opens the same file. The events object
        // holds on to nothing longer, being declared later and so destroyed first.
        Journal journal;
        journal.open(path);
        JournalEvents events(journal);
        Answer a;
        a.at = At;
        a.q = q;
        // The same text serves every row, even 1 × 1 marked right: the stored result follows the
        // outcome given, not a check of what was typed.
        a.typed = QStringLiteral("12");
        a.outcome = Outcome(outcome);
        a.msOnScreen = ms;
        a.modes = modes(redo, RunKind(run));
        events.answered(a);
    }
    const QList<QVariantList> r = rows(path);
    // This must come before the indexing below: QCOMPARE returns from the test on failure, so r[0]
    // is not reached on an empty list.
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0][0].toInt(), int(JournalSchema::Answer));
    QCOMPARE(r[0][1].toInt(), dan);
    QCOMPARE(r[0][2].toInt(), kake);
    QCOMPARE(r[0][3].toString(), QStringLiteral("12"));
    QCOMPARE(r[0][4].toInt(), result);
    // A negative time means unknown and must be stored as NULL. Comparing QVariants keeps that
    // distinct from 0, which toInt() would also give for NULL.
    QCOMPARE(r[0][5], ms < 0 ? QVariant() : QVariant(ms));
    QCOMPARE(r[0][6].toInt(), mode);
}

void TestJournalEvents::marks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    {
        Journal journal;
        journal.open(path);
        JournalEvents events(journal);
        events.sessionStarted(At);
        events.runBegan(At, RunKind::Test);
        events.runEnded(At);
        events.runBegan(At, RunKind::Random);
        events.runEnded(At);
        events.redoBegan(At);
        events.redoEnded(At);
        events.sessionEnded(At);
    }
    using namespace JournalSchema;
    const QList<QVariantList> r = rows(path);
    QList<QPair<int, QVariant>> kindAndMode;
    for (const QVariantList &row : r)
        kindAndMode.append({row[0].toInt(), row[6]});
    // Only the beginning of a run carries a mode, 1 for test and 2 for random. The marks around a
    // redo have none, though an answer given in a redo is stored with mode 3.
    const QList<QPair<int, QVariant>> expected{
        {SessionStart, QVariant()}, {RunBegin, QVariant(qint64(1))}, {RunEnd, QVariant()},
        {RunBegin, QVariant(qint64(2))}, {RunEnd, QVariant()}, {RedoBegin, QVariant()},
        {RedoEnd, QVariant()}, {SessionEnd, QVariant()}};
    QCOMPARE(kindAndMode, expected);
}

// This main creates no GUI application, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestJournalEvents)
#include "test_journalevents.moc"
