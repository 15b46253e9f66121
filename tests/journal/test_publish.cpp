// Snapshots of a journal in a class folder, against real files: a snapshot is
// a whole journal of its own; two computers publishing the same child merge;
// a file that is not ours is never overwritten; a folder that is gone or
// read-only is said once and the next snapshot catches up.
#include "journal/journal.h"
#include "journal/publisher.h"
#include "journal/schema.h"
#include "readonlyfolder.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace {

const QDateTime Day1(QDate(2026, 12, 14), QTime(9, 0), QTimeZone(9 * 3600));
const QDateTime Day2(QDate(2026, 12, 15), QTime(9, 0), QTimeZone(9 * 3600));

// t, kind, dan, kake, ms of every entry, in the file's order.
using Row = QList<qint64>;

QVariant query(const QString &path, const QString &sql, QList<Row> *rows = nullptr)
{
    QVariant first;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        if (db.open() && q.exec(sql)) {
            while (q.next()) {
                if (!first.isValid())
                    first = q.value(0);
                if (rows) {
                    Row r;
                    for (int i = 0; i < q.record().count(); ++i)
                        r << (q.isNull(i) ? -1 : q.value(i).toLongLong());
                    rows->append(r);
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    return first;
}

QList<Row> entries(const QString &path)
{
    QList<Row> rows;
    query(path, QStringLiteral("SELECT t, kind, dan, kake, ms FROM entry ORDER BY id"), &rows);
    return rows;
}

// A journal as the program writes it: a session of `answers` answers.
void practise(const QString &path, const QDateTime &start, int answers, int firstMs = 1000)
{
    Journal j;
    j.open(path);
    j.sessionStart(start);
    for (int i = 0; i < answers; ++i)
        j.answer(start.addSecs(i + 1), i % 9 + 1, 3, QString::number((i % 9 + 1) * 3), JournalResult::Right,
                 firstMs + i, JournalMode::Free);
    j.sessionEnd(start.addSecs(answers + 1));
}

void makeDatabase(const QString &path, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
}

struct Reports {
    QStringList texts;
    void attach(Journal &j)
    {
        j.setErrorHandler([this](const QString &text) { texts << text; });
    }
};

} // namespace

class TestPublish : public QObject {
    Q_OBJECT
private slots:
    void snapshotIsAWholeJournal();
    void merge_data();
    void merge();
    void twoComputersAtOnce();
    void existingFile_data();
    void existingFile();
    void folderMissingOrReadOnly();
    void publishedWhileTheJournalIsWritten();
    void unreachableFolderSaidOnceThenCaughtUp();
};

void TestPublish::snapshotIsAWholeJournal()
{
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    const QString folder = dir.filePath(QStringLiteral("class"));
    QVERIFY(QDir().mkdir(folder));
    practise(journal, Day1, 5);
    const QString target = folder + QStringLiteral("/たろう.sqlite");
    QString why;
    QVERIFY2(publishJournal(journal, target, &why), qPrintable(why));
    QCOMPARE(query(target, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(query(target, QStringLiteral("PRAGMA application_id")).toInt(), JournalSchema::ApplicationId);
    QCOMPARE(query(target, QStringLiteral("PRAGMA user_version")).toInt(), JournalSchema::Version);
    // Readers on other computers make no file of SQLite's own beside it.
    QCOMPARE(query(target, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    QCOMPARE(entries(target), entries(journal));
    QCOMPARE(entries(target).size(), 7);
    // Nothing but the snapshot is left in the folder.
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("たろう.sqlite")});
}

void TestPublish::merge_data()
{
    QTest::addColumn<QStringList>("order"); // which computer publishes, in turn
    QTest::addColumn<int>("entries");
    QTest::newRow("one computer") << QStringList{"A"} << 5;
    QTest::newRow("the same computer twice") << QStringList{"A", "A"} << 5;
    QTest::newRow("another computer's snapshot there") << QStringList{"B", "A"} << 5 + 6;
    QTest::newRow("both in turn, twice") << QStringList{"A", "B", "A", "B"} << 5 + 6;
}

// Computer A holds day 1 (three answers), computer B day 2 (four answers).
void TestPublish::merge()
{
    QFETCH(QStringList, order);
    QFETCH(int, entries);
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.sqlite"));
    const QString b = dir.filePath(QStringLiteral("b.sqlite"));
    practise(a, Day1, 3, 100);
    practise(b, Day2, 4, 200);
    const QString target = dir.filePath(QStringLiteral("はなこ.sqlite"));
    for (const QString &computer : order) {
        QString why;
        QVERIFY2(publishJournal(computer == QLatin1String("A") ? a : b, target, &why), qPrintable(why));
    }
    const QList<Row> got = ::entries(target);
    QCOMPARE(got.size(), entries);
    // Each entry once, in the order they were made.
    for (int i = 1; i < got.size(); ++i)
        QVERIFY2(got[i][0] > got[i - 1][0], qPrintable(QStringLiteral("entry %1 out of order").arg(i)));
    QList<Row> expected = ::entries(a);
    if (order.contains(QStringLiteral("B")))
        expected += ::entries(b);
    QCOMPARE(got, expected);
    QCOMPARE(query(target, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Two computers replacing the same child's snapshot again and again while the
// teacher reads it: the file is always one whole journal, never a mix, and
// the one left holds at least the last computer's answers.
void TestPublish::twoComputersAtOnce()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.sqlite"));
    const QString b = dir.filePath(QStringLiteral("b.sqlite"));
    practise(a, Day1, 30, 100);
    practise(b, Day2, 40, 200);
    const QString target = dir.filePath(QStringLiteral("はなこ.sqlite"));
    std::atomic<int> failures{0};
    std::atomic<int> running{2};
    const auto publishMany = [&](const QString &journal) {
        for (int i = 0; i < 15; ++i) {
            QString why;
            if (!publishJournal(journal, target, &why))
                ++failures;
        }
        --running;
    };
    std::thread first(publishMany, a);
    std::thread second(publishMany, b);
    int reads = 0;
    while (running > 0) {
        if (QFileInfo::exists(target)) {
            const QString check = query(target, QStringLiteral("PRAGMA integrity_check")).toString();
            // Read while a rename may replace it: whole, or gone for that moment.
            if (!check.isEmpty()) {
                QCOMPARE(check, QStringLiteral("ok"));
                ++reads;
            }
        }
    }
    first.join();
    second.join();
    QCOMPARE(failures.load(), 0);
    QVERIFY(reads > 0);
    QCOMPARE(query(target, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const QList<Row> got = entries(target);
    const auto holdsAll = [&got](const QList<Row> &journal) {
        return std::all_of(journal.begin(), journal.end(), [&got](const Row &r) { return got.contains(r); });
    };
    QVERIFY(holdsAll(entries(a)) || holdsAll(entries(b)));
    // The next snapshot of each catches up.
    QString why;
    QVERIFY(publishJournal(a, target, &why) && publishJournal(b, target, &why));
    QCOMPARE(entries(target).size(), 32 + 42);
}

void TestPublish::existingFile_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("an empty file") << "empty" << true;
    QTest::newRow("a damaged snapshot of ours") << "damaged" << true;
    QTest::newRow("a snapshot of ours whose entries are a view") << "view" << true;
    QTest::newRow("a snapshot of ours without all the columns") << "columns" << true;
    QTest::newRow("a text file") << "text" << false;
    QTest::newRow("another program's database") << "foreign" << false;
    QTest::newRow("a journal of a newer program") << "newer" << false;
    QTest::newRow("a folder") << "folder" << false;
}

// What is in the folder under the child's name already: what is ours is
// replaced, anything else left as it is.
void TestPublish::existingFile()
{
    QFETCH(QString, existing);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    practise(journal, Day1, 2);
    const QString folder = dir.filePath(QStringLiteral("class"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/けんた.sqlite");
    const QString appId = QStringLiteral("PRAGMA application_id = %1").arg(JournalSchema::ApplicationId);
    if (existing == QLatin1String("empty")) {
        writeBytes(target, QByteArray());
    } else if (existing == QLatin1String("damaged")) {
        QString why;
        QVERIFY(publishJournal(journal, target, &why));
        QByteArray bytes = fileBytes(target);
        for (qsizetype i = 4096; i < bytes.size(); ++i)
            bytes[i] = char((i * 131) ^ (i >> 3));
        writeBytes(target, bytes);
    } else if (existing == QLatin1String("view")) {
        makeDatabase(target, {QStringLiteral("CREATE VIEW entry AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n)"
                                             " SELECT x AS id, x AS t, 0 AS utc_offset, 0 AS kind, 1 AS dan, 1 AS kake,"
                                             " '1' AS typed, 0 AS result, 0 AS ms, 0 AS mode FROM n"),
                              appId, QStringLiteral("PRAGMA user_version = 1")});
    } else if (existing == QLatin1String("columns")) {
        makeDatabase(target, {QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY, t INTEGER)"), appId,
                              QStringLiteral("PRAGMA user_version = 1")});
    } else if (existing == QLatin1String("text")) {
        writeBytes(target, QByteArray("けんたの作文\n").repeated(100));
    } else if (existing == QLatin1String("foreign")) {
        makeDatabase(target, {QStringLiteral("CREATE TABLE marks (name TEXT, score INTEGER)")});
    } else if (existing == QLatin1String("newer")) {
        makeDatabase(target, {QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY)"), appId,
                              QStringLiteral("PRAGMA user_version = 99")});
    } else if (existing == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(target));
    }
    const QByteArray before = fileBytes(target);
    QString why;
    QCOMPARE(publishJournal(journal, target, &why), replaced);
    if (replaced) {
        QCOMPARE(entries(target), entries(journal));
        QCOMPARE(query(target, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    } else {
        QVERIFY(!why.isEmpty());
        QCOMPARE(fileBytes(target), before);
        QCOMPARE(filesIn(folder), QStringList{QStringLiteral("けんた.sqlite")});
    }
}

// A share that is not mounted leaves its mount point, or nothing: no folder
// is made, and nothing is written into a read-only one.
void TestPublish::folderMissingOrReadOnly()
{
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    practise(journal, Day1, 1);
    QString why;
    QVERIFY(!publishJournal(journal, dir.filePath(QStringLiteral("share/class/a.sqlite")), &why));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("share"))));
    const QString folder = dir.filePath(QStringLiteral("class"));
    QVERIFY(QDir().mkdir(folder));
    ReadOnlyFolder lock(folder);
    if (!lock.holds())
        QSKIP("this machine offers no way to make a folder read-only for this user");
    QVERIFY(!publishJournal(journal, folder + QStringLiteral("/a.sqlite"), &why));
    QCOMPARE(filesIn(folder), QStringList());
}

// The journal publishes after its first record, at each session's end
// whatever the interval, and once more when it closes.
void TestPublish::publishedWhileTheJournalIsWritten()
{
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    const QString folder = dir.filePath(QStringLiteral("class"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/たろう.sqlite");
    Reports reports;
    {
        Journal j;
        reports.attach(j);
        j.open(journal);
        j.publishTo(folder, QStringLiteral("たろう"), 1h);
        j.sessionStart(Day1);
        QTRY_COMPARE(entries(target).size(), 1);
        j.answer(Day1.addSecs(1), 2, 3, QStringLiteral("6"), JournalResult::Right, 900, JournalMode::Free);
        j.sessionEnd(Day1.addSecs(2));
        QTRY_COMPARE(entries(target).size(), 3);
        j.sessionStart(Day1.addSecs(3));
        j.answer(Day1.addSecs(4), 2, 4, QStringLiteral("8"), JournalResult::Right, 900, JournalMode::Free);
    }
    QCOMPARE(entries(target), entries(journal));
    QCOMPARE(entries(target).size(), 5);
    QCOMPARE(reports.texts, QStringList());
}

void TestPublish::unreachableFolderSaidOnceThenCaughtUp()
{
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    const QString folder = dir.filePath(QStringLiteral("share"));
    const QString target = folder + QStringLiteral("/たろう.sqlite");
    Reports reports;
    Journal j;
    reports.attach(j);
    j.open(journal);
    j.publishTo(folder, QStringLiteral("たろう"), 50ms);
    j.sessionStart(Day1);
    QTRY_COMPARE(reports.texts, QStringList{Journal::publishErrorText(folder)});
    for (int i = 0; i < 5; ++i) {
        j.answer(Day1.addSecs(i + 1), 3, 3, QStringLiteral("9"), JournalResult::Right, 900, JournalMode::Free);
        QVERIFY(j.flush());
        QTest::qWait(60);
    }
    QCOMPARE(reports.texts.size(), 1);
    QVERIFY(QDir().mkdir(folder));
    QTRY_COMPARE(entries(target).size(), 6);
    QCOMPARE(reports.texts.size(), 1);
}

QTEST_GUILESS_MAIN(TestPublish)
#include "test_publish.moc"
