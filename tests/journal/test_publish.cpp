// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Snapshots of a journal in a class folder, against real files: a snapshot is
// a whole journal of its own; each adds what is new; two computers publishing
// the same child merge, entries of the same millisecond in their order; a
// file that is not ours, or a link, is never followed, read or overwritten;
// a damaged or over-large one is set aside, under a memory limit too; a file
// changed while it was merged is read again; what a snapshot cut off left
// is removed; a folder that is gone or read-only is said once and the next
// snapshot catches up; the last snapshot at the close is not cut off.
#include "historymaker.h"
#include "journal/journal.h"
#include "journal/publisher.h"
#include "journal/schema.h"
#include "journal/sharefiles.h"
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
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

void journalIn(const QString &path, const QStringList &rows);

// A journal of entries written as they are, in this order: "t kind" for a
// mark, "t kind dan" for an answer (kind 0), t in ms after Day1.
void journalOf(const QString &path, const QStringList &rows)
{
    journalIn(path, rows);
    QVERIFY(inProgramForm(path));
}

void journalIn(const QString &path, const QStringList &rows)
{
    HistoryMaker maker(path);
    QVERIFY(maker.ok());
    for (const QString &row : rows) {
        const QStringList f = row.split(QLatin1Char(' '));
        const QDateTime t = Day1.addMSecs(f[0].toLongLong());
        switch (f[1].toInt()) {
        case JournalSchema::Answer:
            maker.answer(t, f[2].toInt(), 1, f[2], JournalResult::Right, 500, JournalMode::Free);
            break;
        case JournalSchema::SessionStart: maker.sessionStart(t); break;
        case JournalSchema::SessionEnd: maker.sessionEnd(t); break;
        case JournalSchema::RunBegin: maker.runBegin(t, JournalMode::Test); break;
        case JournalSchema::RunEnd: maker.runEnd(t); break;
        case JournalSchema::RedoBegin: maker.redoBegin(t); break;
        case JournalSchema::RedoEnd: maker.redoEnd(t); break;
        }
    }
    QVERIFY(maker.commit());
}

// A long history in the program's own form.
bool longHistory(const QString &path, int answers, const QDate &firstDay)
{
    return makeLongHistory(path, answers, firstDay) && inProgramForm(path);
}

// The entries of a file as journalOf() writes them.
QStringList rowsOf(const QString &path)
{
    QStringList out;
    for (const Row &r : entries(path))
        out << (r[1] == 0 ? QStringLiteral("%1 %2 %3").arg(r[0] - Day1.toMSecsSinceEpoch()).arg(r[1]).arg(r[2])
                          : QStringLiteral("%1 %2").arg(r[0] - Day1.toMSecsSinceEpoch()).arg(r[1]));
    return out;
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
    void onlyWhatIsNewIsAdded();
    void twoComputersAtOnce();
    void existingFile_data();
    void existingFile();
    void folderMissingOrReadOnly();
    void publishedWhileTheJournalIsWritten_data();
    void publishedWhileTheJournalIsWritten();
    void unreachableFolderSaidOnceThenCaughtUp();
    void leftAloneSaidOnce();
    void changedWhileMerged_data();
    void changedWhileMerged();
    void leftBehind_data();
    void leftBehind();
    void largeSnapshotsUnderAMemoryLimit_data();
    void largeSnapshotsUnderAMemoryLimit();
    void fullShareIsNoDamage();
    void closeFinishesTheLastSnapshot();
    void lastSnapshotHandedToTheNextStart();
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
    // Two computers' journals ("t kind [dan]", t in ms), which one publishes
    // in turn, and the snapshot's entries.
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("expected");
    const QStringList a{"0 1", "1000 0 2", "2000 0 3", "3000 0 4", "4000 2"};
    QStringList b;
    for (const QString &row : QStringList{"0 1", "1000 0 5", "2000 0 6", "3000 0 7", "4000 0 8", "5000 2"})
        b << QStringLiteral("%1 %2").arg(row.section(QLatin1Char(' '), 0, 0).toLongLong() + 86400000).arg(row.section(QLatin1Char(' '), 1));
    QTest::newRow("one computer") << a << b << QStringList{"A"} << a;
    QTest::newRow("the same computer twice") << a << b << QStringList{"A", "A"} << a;
    QTest::newRow("another computer's snapshot there") << a << b << QStringList{"B", "A"} << a + b;
    QTest::newRow("both in turn, twice") << a << b << QStringList{"A", "B", "A", "B"} << a + b;
    QTest::newRow("sessions interleaved in time")
        << QStringList{"0 1", "1000 0 2", "5000 2"} << QStringList{"2000 1", "3000 0 7", "4000 2"} << QStringList{"A", "B"}
        << QStringList{"0 1", "1000 0 2", "2000 1", "3000 0 7", "4000 2", "5000 2"};
    // Entries of one millisecond: the snapshot's first, then the other
    // computer's, each in the order it was made.
    QTest::newRow("entries of one millisecond, on two computers")
        << QStringList{"0 1", "1000 0 2", "1000 6", "1000 4"} << QStringList{"1000 1", "1000 0 5", "1000 2"}
        << QStringList{"B", "A"}
        << QStringList{"0 1", "1000 1", "1000 0 5", "1000 2", "1000 0 2", "1000 6", "1000 4"};
    QTest::newRow("entries of one millisecond, the other way")
        << QStringList{"0 1", "1000 0 2", "1000 6", "1000 4"} << QStringList{"1000 1", "1000 0 5", "1000 2"}
        << QStringList{"A", "B"}
        << QStringList{"0 1", "1000 0 2", "1000 6", "1000 4", "1000 1", "1000 0 5", "1000 2"};
}

void TestPublish::merge()
{
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(QStringList, order);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString journalA = dir.filePath(QStringLiteral("a.sqlite"));
    const QString journalB = dir.filePath(QStringLiteral("b.sqlite"));
    journalOf(journalA, a);
    journalOf(journalB, b);
    const QString target = dir.filePath(QStringLiteral("はなこ.sqlite"));
    for (const QString &computer : order) {
        QString why;
        QVERIFY2(publishJournal(computer == QLatin1String("A") ? journalA : journalB, target, &why), qPrintable(why));
    }
    QCOMPARE(rowsOf(target), expected);
    QCOMPARE(query(target, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A snapshot adds what is new to the file there, whatever the journal's
// length: the file stays the same file, and each entry is in it once.
void TestPublish::onlyWhatIsNewIsAdded()
{
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    QVERIFY(longHistory(journal, 30000, QDate(2026, 10, 1)));
    const QString target = dir.filePath(QStringLiteral("たろう.sqlite"));
    Snapshot first = publishSnapshot(journal, target);
    QCOMPARE(first.result, Snapshot::Published);
    QVERIFY(first.whole);
    const ShareFiles::Look before = ShareFiles::look(target);
    {
        HistoryMaker more(journal);
        for (int i = 0; i < 5; ++i)
            more.answer(Day2.addSecs(i), 7, i + 1, QString::number(7 * (i + 1)), JournalResult::Right, 900, JournalMode::Free);
    }
    QVERIFY(inProgramForm(journal));
    const Snapshot next = publishSnapshot(journal, target);
    QCOMPARE(next.result, Snapshot::Published);
    QVERIFY(!next.whole);
    QCOMPARE(next.added, qint64(5));
    const ShareFiles::Look after = ShareFiles::look(target);
    QCOMPARE(after.inode, before.inode);
    QCOMPARE(entries(target), entries(journal));
    // Nothing new: nothing written.
    const Snapshot again = publishSnapshot(journal, target);
    QCOMPARE(again.added, qint64(0));
    QVERIFY(ShareFiles::look(target).sameAs(after));
    QCOMPARE(filesIn(dir.path()), (QStringList{QStringLiteral("journal.sqlite"), QStringLiteral("たろう.sqlite")}));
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
    QTest::addColumn<QString>("outcome"); // replaced, set aside, left alone
    QTest::newRow("an empty file") << "empty" << "replaced";
    QTest::newRow("a damaged snapshot of ours") << "damaged" << "set aside";
    QTest::newRow("a snapshot of ours whose entries are a view") << "view" << "set aside";
    QTest::newRow("a snapshot of ours without all the columns") << "columns" << "set aside";
    QTest::newRow("a snapshot larger than any child's") << "large" << "set aside";
    QTest::newRow("a text file") << "text" << "left alone";
    QTest::newRow("another program's database") << "foreign" << "left alone";
    QTest::newRow("a journal of a newer program") << "newer" << "left alone";
    QTest::newRow("a folder") << "folder" << "left alone";
    QTest::newRow("a FIFO") << "fifo" << "left alone";
    // A link is never followed, whatever it points at.
    QTest::newRow("a link to a sibling's journal") << "link sibling" << "left alone";
    QTest::newRow("a link to the child's own journal") << "link own" << "left alone";
    QTest::newRow("a link to nothing") << "link dangling" << "left alone";
    QTest::newRow("a link to an unrelated file") << "link unrelated" << "left alone";
    QTest::newRow("a link in the rollback journal's place") << "journal link" << "left alone";
}

// What is in the folder under the child's name already: what is ours is
// added to, replaced or set aside; anything else left as it is.
void TestPublish::existingFile()
{
    QFETCH(QString, existing);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    practise(journal, Day1, 2);
    const QString sibling = dir.filePath(QStringLiteral("journal-2.sqlite"));
    practise(sibling, Day2, 3);
    const QString unrelated = dir.filePath(QStringLiteral("作文.txt"));
    writeBytes(unrelated, QByteArray("けんたの作文\n").repeated(100));
    const QString folder = dir.filePath(QStringLiteral("class"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/けんた.sqlite");
    const QString appId = QStringLiteral("PRAGMA application_id = %1").arg(JournalSchema::ApplicationId);
    const auto link = [](const QString &to, const QString &at) {
        QCOMPARE(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0);
    };
    if (existing == QLatin1String("empty")) {
        writeBytes(target, QByteArray());
    } else if (existing == QLatin1String("damaged")) {
        QString why;
        QVERIFY(publishJournal(sibling, target, &why));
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
    } else if (existing == QLatin1String("large")) {
        // Its size alone says so: a sparse file, nothing read.
        QString why;
        QVERIFY(publishJournal(sibling, target, &why));
        QVERIFY(QFile::resize(target, MaxSnapshotBytes + 1));
    } else if (existing == QLatin1String("text")) {
        writeBytes(target, QByteArray("けんたの作文\n").repeated(100));
    } else if (existing == QLatin1String("foreign")) {
        makeDatabase(target, {QStringLiteral("CREATE TABLE marks (name TEXT, score INTEGER)")});
    } else if (existing == QLatin1String("newer")) {
        makeDatabase(target, {QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY)"), appId,
                              QStringLiteral("PRAGMA user_version = 99")});
    } else if (existing == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(target));
    } else if (existing == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else if (existing == QLatin1String("link sibling")) {
        link(sibling, target);
    } else if (existing == QLatin1String("link own")) {
        link(journal, target);
    } else if (existing == QLatin1String("link dangling")) {
        link(dir.filePath(QStringLiteral("elsewhere/new.sqlite")), target);
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("elsewhere"))));
    } else if (existing == QLatin1String("link unrelated")) {
        link(unrelated, target);
    } else if (existing == QLatin1String("journal link")) {
        QString why;
        QVERIFY(publishJournal(journal, target, &why));
        link(sibling, target + QStringLiteral("-journal"));
    }
    const QStringList filesBefore = filesIn(folder);
    const ShareFiles::Look was = ShareFiles::look(target);
    const QByteArray before = was.regular && was.size < (1 << 20) ? fileBytes(target) : QByteArray();
    const QByteArray own = fileBytes(journal);
    const QByteArray siblings = fileBytes(sibling);
    const QByteArray unrelatedBytes = fileBytes(unrelated);
    const Snapshot s = publishSnapshot(journal, target);
    if (outcome == QLatin1String("left alone")) {
        QCOMPARE(s.result, Snapshot::LeftAlone);
        QVERIFY(!s.why.isEmpty());
        QCOMPARE(filesIn(folder), filesBefore);
        if (ShareFiles::look(target).regular)
            QCOMPARE(fileBytes(target), before);
    } else {
        QCOMPARE(s.result, Snapshot::Published);
        QCOMPARE(entries(target), entries(journal));
        QCOMPARE(query(target, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QStringList expected{QStringLiteral("けんた.sqlite")};
        if (outcome == QLatin1String("set aside")) {
            // Kept whole beside it, for whoever wants it.
            QVERIFY(s.setAside.startsWith(target + QLatin1Char('.')) && s.setAside.endsWith(QLatin1String(".set-aside")));
            QCOMPARE(QFileInfo(s.setAside).size(), was.size);
            expected << QFileInfo(s.setAside).fileName();
        }
        expected.sort();
        QCOMPARE(filesIn(folder), expected);
    }
    // Nothing the links point at is touched, and nothing made where they lead.
    QCOMPARE(fileBytes(journal), own);
    QCOMPARE(fileBytes(sibling), siblings);
    QCOMPARE(fileBytes(unrelated), unrelatedBytes);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere/new.sqlite"))));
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

void TestPublish::publishedWhileTheJournalIsWritten_data()
{
    QTest::addColumn<bool>("journalFirst");
    QTest::newRow("the class folder set first") << false;
    // As the program does it: the journal is open, and has written the
    // session's start, before the class folder is known.
    QTest::newRow("the journal opened first, as the program does") << true;
}

// The journal publishes what it has at once, then after each record
// committed, at each session's end whatever the interval, and once more
// when it closes.
void TestPublish::publishedWhileTheJournalIsWritten()
{
    QFETCH(bool, journalFirst);
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    const QString folder = dir.filePath(QStringLiteral("class"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/たろう.sqlite");
    Reports reports;
    {
        Journal j;
        reports.attach(j);
        if (journalFirst) {
            j.open(journal);
            j.sessionStart(Day1);
            QVERIFY(j.flush());
            j.publishTo(folder, QStringLiteral("たろう"), 1h);
        } else {
            j.publishTo(folder, QStringLiteral("たろう"), 1h);
            j.open(journal);
            j.sessionStart(Day1);
        }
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


namespace {

QString writerProgram()
{
    return qEnvironmentVariable("KUKU_BUILD") + QStringLiteral("/tests/journal_writer");
}

// Runs journal_writer with `args` (under `limit` when given: prlimit and
// its options first) and returns its standard output.
QString runWriter(const QStringList &args, const QStringList &limit = {}, int *exitCode = nullptr)
{
    QProcess p;
    if (limit.isEmpty())
        p.start(writerProgram(), args);
    else
        p.start(QStringLiteral("prlimit"), limit + QStringList{writerProgram()} + args);
    if (!p.waitForFinished(300000))
        return QStringLiteral("<still running>");
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("journal_writer: %s", p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives a journal's table its checks and numbers, as the program does.
const QStringList JournalTable{
    QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY, t INTEGER NOT NULL, utc_offset INTEGER NOT NULL,"
                   " kind INTEGER NOT NULL CHECK (kind BETWEEN 0 AND 6), dan INTEGER CHECK (dan BETWEEN 1 AND 9),"
                   " kake INTEGER CHECK (kake BETWEEN 1 AND 9), typed TEXT, result INTEGER CHECK (result BETWEEN 0 AND 2),"
                   " ms INTEGER, mode INTEGER CHECK (mode BETWEEN 0 AND 3))"),
    QStringLiteral("PRAGMA application_id = %1").arg(JournalSchema::ApplicationId),
    QStringLiteral("PRAGMA user_version = 1")};

// `rows` answers, one a second from Day1, made by SQLite alone.
QStringList manyAnswers(qint64 rows)
{
    return QStringList{QStringLiteral("PRAGMA journal_mode = OFF"), QStringLiteral("PRAGMA synchronous = OFF")}
        + JournalTable
        + QStringList{QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n LIMIT %1)"
                                     " INSERT INTO entry (t, utc_offset, kind, dan, kake, typed, result, ms, mode)"
                                     " SELECT %2 + x * 1000, 32400, 0, x %% 9 + 1, x / 9 %% 9 + 1, '12', 0, 1500, 0 FROM n")
                          .arg(rows)
                          .arg(Day1.toMSecsSinceEpoch() - 86400000LL * 400)
                          .replace(QLatin1String("%%"), QLatin1String("%"))};
}

} // namespace

// A link in the snapshot's place: each snapshot leaves it alone, and it is
// said once.
void TestPublish::leftAloneSaidOnce()
{
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    const QString sibling = dir.filePath(QStringLiteral("journal-2.sqlite"));
    practise(sibling, Day2, 3);
    const QByteArray siblings = fileBytes(sibling);
    const QString folder = dir.filePath(QStringLiteral("class"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/たろう.sqlite");
    QCOMPARE(::symlink(QFile::encodeName(sibling).constData(), QFile::encodeName(target).constData()), 0);
    Reports reports;
    {
        Journal j;
        reports.attach(j);
        j.open(journal);
        j.publishTo(folder, QStringLiteral("たろう"), 20ms);
        j.sessionStart(Day1);
        QTRY_COMPARE(reports.texts, QStringList{Journal::publishErrorText(folder)});
        for (int i = 0; i < 5; ++i) {
            j.answer(Day1.addSecs(i + 1), 3, 3, QStringLiteral("9"), JournalResult::Right, 900, JournalMode::Free);
            QVERIFY(j.flush());
            QTest::qWait(40);
        }
    }
    QCoreApplication::processEvents();
    QCOMPARE(reports.texts, QStringList{Journal::publishErrorText(folder)});
    QVERIFY(QFileInfo(target).isSymLink());
    QCOMPARE(fileBytes(sibling), siblings);
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("たろう.sqlite")});
}

void TestPublish::changedWhileMerged_data()
{
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<bool>("earlier");
    QTest::newRow("copied over it, as cp does") << false << false;
    QTest::newRow("renamed over it, as a file manager does") << true << false;
    QTest::newRow("an earlier version's journal (WAL) copied over it") << false << true;
}

// A snapshot replaced by hand while this computer's was merged with it: the
// hand-copied one is read again and merged again, never replaced by what
// was merged before.
void TestPublish::changedWhileMerged()
{
    QFETCH(bool, renamed);
    QFETCH(bool, earlier);
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.sqlite"));
    const QString b = dir.filePath(QStringLiteral("b.sqlite"));
    const QString copy = dir.filePath(QStringLiteral("copy.sqlite"));
    journalOf(a, {"0 1", "1000 0 2", "2000 2"});
    journalOf(b, {"86400000 1", "86401000 0 5", "86402000 2"});
    if (earlier)
        journalIn(copy, {"172800000 1", "172801000 0 8", "172802000 2"});
    else
        journalOf(copy, {"172800000 1", "172801000 0 8", "172802000 2"});
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("class"))));
    const QString target = dir.filePath(QStringLiteral("class/はなこ.sqlite"));
    QString why;
    QVERIFY(publishJournal(b, target, &why));
    int copies = 0;
    const Snapshot s = publishSnapshot(a, target, [&] {
        if (copies++ > 0)
            return;
        const QByteArray bytes = fileBytes(copy);
        if (renamed) {
            writeBytes(target + QStringLiteral(".copying"), bytes);
            QVERIFY(QFile::rename(target + QStringLiteral(".copying"), target) || (QFile::remove(target) && QFile::rename(target + QStringLiteral(".copying"), target)));
        } else {
            writeBytes(target, bytes);
        }
    });
    QCOMPARE(s.result, Snapshot::Published);
    QCOMPARE(copies, 2);
    QCOMPARE(rowsOf(target), (QStringList{"0 1", "1000 0 2", "2000 2", "172800000 1", "172801000 0 8", "172802000 2"}));
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("class"))), QStringList{QStringLiteral("はなこ.sqlite")});
}

void TestPublish::leftBehind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // file, held, old, link
    QTest::addColumn<bool>("removed");
    QTest::newRow("a new file a cut-off snapshot left") << "たろう.sqlite.a1B2c3.part" << "file" << true;
    QTest::newRow("a new file still being written") << "たろう.sqlite.a1B2c3.part" << "held" << false;
    QTest::newRow("an earlier version's, an hour old") << "たろう.sqlite.a1B2c3" << "old" << true;
    QTest::newRow("an earlier version's, just written") << "たろう.sqlite.a1B2c3" << "file" << false;
    QTest::newRow("another child's") << "はなこ.sqlite.a1B2c3.part" << "file" << false;
    QTest::newRow("a link named like one") << "たろう.sqlite.a1B2c3.part" << "link" << false;
    QTest::newRow("a whole copy someone named like one") << "たろう.sqlite.backup" << "old whole" << false;
}

// What a snapshot cut off (the program ended while writing it) left in the
// folder is removed by the next snapshot; nothing else is.
void TestPublish::leftBehind()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    practise(journal, Day1, 2);
    const QString folder = dir.filePath(QStringLiteral("class"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QLatin1Char('/') + name;
    int held = -1;
    if (kind == QLatin1String("link")) {
        QCOMPARE(::symlink(QFile::encodeName(journal).constData(), QFile::encodeName(path).constData()), 0);
    } else {
        // A snapshot cut off after its first page, or whole.
        const QString scratch = dir.filePath(QStringLiteral("scratch.sqlite"));
        QString why;
        QVERIFY2(publishJournal(journal, scratch, &why), qPrintable(why));
        const QByteArray bytes = fileBytes(scratch);
        writeBytes(path, kind.endsWith(QLatin1String("whole")) ? bytes : bytes.left(4096));
        if (kind.startsWith(QLatin1String("old"))) {
            const struct timespec times[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        } else if (kind == QLatin1String("held")) {
            // As another computer's snapshot holds the file it writes.
            held = ::open(QFile::encodeName(path).constData(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 0x50000000;
            lock.l_len = 1;
            QCOMPARE(::fcntl(held, F_OFD_SETLK, &lock), 0);
        }
    }
    QString why;
    QVERIFY2(publishJournal(journal, folder + QStringLiteral("/たろう.sqlite"), &why), qPrintable(why));
    if (held >= 0)
        ::close(held);
    QCOMPARE(ShareFiles::look(path).exists, !removed);
    QCOMPARE(fileBytes(journal).isEmpty(), false);
}

void TestPublish::largeSnapshotsUnderAMemoryLimit_data()
{
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<bool>("setAside");
    // 10 million rows, more than 256 MiB: set aside.
    QTest::newRow("ten million rows") << qint64(10000000) << true;
    // A million rows, some 30 MiB: merged, in little memory.
    QTest::newRow("a million rows") << qint64(1000000) << false;
}

// A large snapshot in the class folder, published into by a program that may
// use little memory (a school's small PC): set aside or merged, never the
// end of the program.
void TestPublish::largeSnapshotsUnderAMemoryLimit()
{
    QFETCH(qint64, rows);
    QFETCH(bool, setAside);
    if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
        QSKIP("prlimit (util-linux) is not installed");
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    practise(journal, Day1, 20);
    const QString folder = dir.filePath(QStringLiteral("class"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/たろう.sqlite");
    makeDatabase(target, manyAnswers(rows));
    const qint64 size = QFileInfo(target).size();
    QCOMPARE(size > MaxSnapshotBytes, setAside);
    // What the program itself needs, and some 64 MiB more: less than the
    // snapshot read into memory would take.
    int code = 0;
    const QString idle = runWriter({QStringLiteral("--publish"), journal, dir.filePath(QStringLiteral("nowhere/x.sqlite"))},
                                   {QStringLiteral("--as=%1").arg(400LL << 20)}, &code);
    QCOMPARE(code, 0);
    const QStringList out = runWriter({QStringLiteral("--publish"), journal, target},
                                      {QStringLiteral("--as=%1").arg(400LL << 20)}, &code)
                                .split(QLatin1Char('\n'));
    QCOMPARE(code, 0);
    QCOMPARE(out.value(0), QStringLiteral("published"));
    if (setAside) {
        QVERIFY(out.value(1).endsWith(QLatin1String(".set-aside")));
        QCOMPARE(QFileInfo(out.value(1)).size(), size);
        QCOMPARE(entries(target), entries(journal));
    } else {
        QCOMPARE(out.value(1), QString());
        QCOMPARE(query(target, QStringLiteral("SELECT count(*) FROM entry")).toLongLong(), rows + 22);
    }
}

// A share that fills up while entries are added: the snapshot fails and is
// tried again, the file there is neither changed nor set aside.
void TestPublish::fullShareIsNoDamage()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("share"));
    QVERIFY(QDir().mkdir(folder));
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                   QStringLiteral("size=1m"), QStringLiteral("tmpfs"), folder}) != 0)
        QSKIP("a tmpfs cannot be mounted here (not root?)");
    const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder}); });
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    practise(journal, Day1, 3);
    const QString target = folder + QStringLiteral("/たろう.sqlite");
    QString why;
    QVERIFY2(publishJournal(journal, target, &why), qPrintable(why));
    {
        QFile filler(folder + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    practise(journal, Day2, 200);
    const QByteArray before = fileBytes(target);
    const Snapshot full = publishSnapshot(journal, target);
    QCOMPARE(full.result, Snapshot::Failed);
    QCOMPARE(full.setAside, QString());
    QCOMPARE(fileBytes(target), before);
    QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("filler"), QStringLiteral("たろう.sqlite")}));
    QVERIFY(QFile::remove(folder + QStringLiteral("/filler")));
    const Snapshot again = publishSnapshot(journal, target);
    QCOMPARE(again.result, Snapshot::Published);
    QCOMPARE(entries(target), entries(journal));
}

// The drill's close: the last snapshot, with the session just practised,
// reaches the class folder however long the journal, and nothing of it is
// left behind.
void TestPublish::closeFinishesTheLastSnapshot()
{
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    QVERIFY(longHistory(journal, 1000000, QDate(2024, 1, 1)));
    const QString folder = dir.filePath(QStringLiteral("class"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/たろう.sqlite");
    QString why;
    QVERIFY2(publishJournal(journal, target, &why), qPrintable(why));
    QCOMPARE(runWriter({QStringLiteral("--session"), journal, folder, QStringLiteral("たろう"), QStringLiteral("12")}),
             QStringLiteral("published\n"));
    QCOMPARE(query(target, QStringLiteral("SELECT count(*) FROM entry")), query(journal, QStringLiteral("SELECT count(*) FROM entry")));
    QCOMPARE(query(target, QStringLiteral("SELECT kind FROM entry ORDER BY id DESC LIMIT 1")).toInt(), int(JournalSchema::SessionEnd));
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("たろう.sqlite")});
}

// A class folder that is gone as the drill closes: the next start publishes
// the session at once, before any new answer.
void TestPublish::lastSnapshotHandedToTheNextStart()
{
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("journal.sqlite"));
    const QString folder = dir.filePath(QStringLiteral("share"));
    const QString target = folder + QStringLiteral("/たろう.sqlite");
    {
        Journal j;
        j.open(journal);
        j.publishTo(folder, QStringLiteral("たろう"), 1h);
        j.sessionStart(Day1);
        j.answer(Day1.addSecs(1), 4, 4, QStringLiteral("16"), JournalResult::Right, 900, JournalMode::Free);
        j.sessionEnd(Day1.addSecs(2));
        QVERIFY(!j.close().published);
    }
    QVERIFY(QDir().mkdir(folder));
    Journal next;
    next.open(journal);
    next.publishTo(folder, QStringLiteral("たろう"), 1h);
    QTRY_COMPARE(entries(target).size(), 3);
    QCOMPARE(entries(target), entries(journal));
}

QTEST_GUILESS_MAIN(TestPublish)
#include "test_publish.moc"
