// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a journal back, against real files: entries whose values lie
// outside what the program writes are skipped and counted, in the history and
// in the CSV alike; an unknown time on screen reads as -1; files that are not
// readable journals say why; and files crafted to make a read run for ever
// are refused at once.
#include "historymaker.h"
#include "journal/history.h"
#include "journal/schema.h"
#include "testfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <thread>

namespace {

// The offset is 9 * 3600 = 32400 seconds, the number the SQL rows below write as utc_offset. A
// fixed offset needs no time zone data on the machine and has no summer time.
const QTimeZone Japan(9 * 3600);
// The time the test rows are counted from: the good answers come 1 s and 3 s after it, the row
// under test usually 2 s after.
const QDateTime At(QDate(2026, 12, 15), QTime(9, 30), Japan);

// Runs `statements` on the SQLite file at `path` (made when missing), with the
// table's checks off so that a test can write what a crafted file holds.
void runSql(const QString &path, const QStringList &statements)
{
    {
        // The connection has a name of its own, so it stays apart from the ones the journal code
        // opens. The inner block is needed: `db` and `q` must be gone before removeDatabase(), or
        // Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // This holds for this connection only and is not stored in the file, so it has to run
        // before the statements, each time.
        QVERIFY(q.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON")));
        for (const QString &s : statements)
            QVERIFY2(q.exec(s), qPrintable(s + QStringLiteral(": ") + q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// A session of two good answers, around the row under test.
void makeJournalAround(const QString &path, const QString &values)
{
    {
        // The block ends this maker before runSql() writes through its own connection. A second
        // maker then opens the same file and appends, so the row under test lies between the good
        // answers both by time and by order of writing.
        HistoryMaker m(path);
        QVERIFY(m.ok());
        m.sessionStart(At);
        m.answer(At.addSecs(1), 3, 4, QStringLiteral("12"), JournalResult::Right, 1500, JournalMode::Free);
    }
    // `values` fills nine columns in this order. The id is left out, so SQLite numbers the row
    // itself, after the rows already there.
    runSql(path, {QStringLiteral("INSERT INTO entry (t, utc_offset, kind, dan, kake, typed, result, ms, mode)"
                                 " VALUES (%1)")
                      .arg(values)});
    HistoryMaker m(path);
    m.answer(At.addSecs(3), 7, 8, QStringLiteral("56"), JournalResult::Right, 2500, JournalMode::Free);
    m.sessionEnd(At.addSecs(4));
}

// The CSV of `path`, with the count of rows it skipped.
QByteArray csvOf(const QString &path, int *skipped)
{
    // The CSV is gathered in memory. A failure comes back as text starting with "error: ", which
    // no good export does, as that starts with a byte order mark; callers can tell the two apart
    // by the prefix.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    if (!exportCsv(path, out, &error, skipped))
        return "error: " + error.toUtf8();
    return out.data();
}

// Milliseconds since 1970 of a wall clock `offset` seconds ahead of UTC. For example, midnight of
// 2000-01-01 at 32400 is 946684800000 - 32400000 = 946652400000.
qint64 localMs(const QDate &day, const QTime &time, int offset)
{
    return QDateTime(day, time, QTimeZone(offset)).toMSecsSinceEpoch();
}

// A crafted file: the right application id and version, and `schema` for the
// rest.
void makeCrafted(const QString &path, const QStringList &schema)
{
    // The two numbers are set so that a crafted file is not turned away as foreign or newer; what
    // remains to be judged is the shape of `entry`.
    QStringList all{QStringLiteral("PRAGMA application_id = %1").arg(JournalSchema::ApplicationId),
                    QStringLiteral("PRAGMA user_version = %1").arg(JournalSchema::Version)};
    runSql(path, all + schema);
}

// Every column of `entry` but the id, in the order makeJournalAround() inserts them. In a CREATE
// TABLE these are columns without a type, which SQLite allows.
const QString Columns = QStringLiteral("t, utc_offset, kind, dan, kake, typed, result, ms, mode");

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is no test itself: it fills the
// table for the slot of the same name, which then runs once for each row and takes its values with
// QFETCH.
class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void ranges_data();
    void ranges();
    void unknownTimeOnScreen();
    void whyNotRead_data();
    void whyNotRead();
    void craftedFileIsRefused_data();
    void craftedFileIsRefused();
    void craftedFileEndsTheProgramsAtOnce_data();
    void craftedFileEndsTheProgramsAtOnce();
    void csvField_data();
    void csvField();
    void severalAtOnce();
    void longReadLetsTheWriterIn();
};

void TestHistory::ranges_data()
{
    // The values of one entry, as SQL, and whether it is read.
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("kept");
    const qint64 t = At.addSecs(2).toMSecsSinceEpoch();
    // `rest` begins at kind, so answer("0, 9, 6, '54', 0, 2000, 0") becomes t, 32400, 0, 9, 6,
    // '54', 0, 2000, 0. A negative `time` stands for the usual one; 0 does not, which the 1970 row
    // needs.
    const auto answer = [t](const QString &rest, qint64 time = -1, int offset = 32400) {
        return QStringLiteral("%1, %2, %3").arg(time < 0 ? t : time).arg(offset).arg(rest);
    };
    QTest::newRow("an answer as the program writes it") << answer("0, 9, 6, '54', 0, 2000, 0") << true;
    // With result 2 the typed text need not be the product: empty, a single digit and NULL are all
    // kept.
    QTest::newRow("shown, nothing typed") << answer("0, 9, 6, '', 2, 2000, 3") << true;
    QTest::newRow("shown, one digit typed before") << answer("0, 9, 6, '5', 2, 2000, 3") << true;
    QTest::newRow("typed NULL") << answer("0, 9, 6, NULL, 2, 2000, 0") << true;
    // A mark has kind 3 here and NULL in the answer's columns. ranges() knows such rows by the
    // text ", 3, NULL", so a new answer row must not contain it.
    QTest::newRow("a mark with its mode") << answer("3, NULL, NULL, NULL, NULL, NULL, 2") << true;
    QTest::newRow("dan 3, kake 99 (not 9 x 3)") << answer("0, 3, 99, '27', 1, 2000, 0") << false;
    QTest::newRow("dan 0") << answer("0, 0, 6, '0', 0, 2000, 0") << false;
    // The typed text is the product, 10 x 6 = 60, so nothing but the factor can be the reason for
    // skipping the row.
    QTest::newRow("dan 10") << answer("0, 10, 6, '60', 0, 2000, 0") << false;
    QTest::newRow("kake 0") << answer("0, 6, 0, '0', 0, 2000, 0") << false;
    QTest::newRow("dan -1") << answer("0, -1, 6, '6', 0, 2000, 0") << false;
    // Turned into an integer, 3.5 would become 3 and pass the range check. The row shows that the
    // stored type counts as well as the value.
    QTest::newRow("dan 3.5") << answer("0, 3.5, 6, '21', 0, 2000, 0") << false;
    QTest::newRow("dan as text") << answer("0, 'three', 6, '18', 0, 2000, 0") << false;
    QTest::newRow("result 7 with mode 9 (not a right answer in a test)") << answer("0, 3, 6, '18', 7, 2000, 9") << false;
    QTest::newRow("result 3") << answer("0, 3, 6, '18', 3, 2000, 0") << false;
    QTest::newRow("result NULL") << answer("0, 3, 6, '18', NULL, 2000, 0") << false;
    QTest::newRow("mode 4") << answer("0, 3, 6, '18', 0, 2000, 4") << false;
    QTest::newRow("mode NULL for an answer") << answer("0, 3, 6, '18', 0, 2000, NULL") << false;
    QTest::newRow("kind 7") << answer("7, 3, 6, '18', 0, 2000, 0") << false;
    QTest::newRow("kind -1") << answer("-1, 3, 6, '18', 0, 2000, 0") << false;
    QTest::newRow("a mark with mode 5") << answer("3, NULL, NULL, NULL, NULL, NULL, 5") << false;
    QTest::newRow("typed letters") << answer("0, 3, 6, 'ab', 1, 2000, 0") << false;
    QTest::newRow("typed a formula") << answer("0, 3, 6, '=1+1', 1, 2000, 0") << false;
    QTest::newRow("typed three digits") << answer("0, 3, 6, '180', 1, 2000, 0") << false;
    // Unicode counts these as digits too, so a test such as QChar::isDigit() would let them
    // through. Only 0 to 9 in ASCII may pass.
    QTest::newRow("typed full-width digits") << answer("0, 3, 6, '１８', 0, 2000, 0") << false;
    QTest::newRow("ms negative") << answer("0, 3, 6, '18', 0, -5, 0") << false;
    // 2147483648 is 2^31, one more than a signed 32-bit int holds; cut down to 32 bits it would
    // turn negative. The next row is the largest value that fits.
    QTest::newRow("ms beyond 32 bits") << answer("0, 3, 6, '18', 0, 2147483648, 0") << false;
    QTest::newRow("ms the largest kept") << answer("0, 3, 6, '18', 0, 2147483647, 0") << true;
    QTest::newRow("ms as text") << answer("0, 3, 6, '18', 0, 'slow', 0") << false;
    // The year is judged by the row's own offset. This moment is still 15:00 on 1999-12-31 in UTC,
    // so a check made in UTC would wrongly skip it.
    QTest::newRow("the first moment of 2000, local time")
        << answer("0, 3, 6, '18', 0, 2000, 0", localMs(QDate(2000, 1, 1), QTime(0, 0), 32400)) << true;
    QTest::newRow("the last moment of 1999, local time")
        << answer("0, 3, 6, '18', 0, 2000, 0", localMs(QDate(1999, 12, 31), QTime(23, 59, 59, 999), 32400))
        << false;
    // The same at the other end: ten hours behind UTC, the last moment of 2200 is already
    // 09:59:59.999 on 2201-01-01 in UTC, and it is still kept.
    QTest::newRow("the last moment of 2200, local time")
        << answer("0, 3, 6, '18', 0, 2000, 0", localMs(QDate(2200, 12, 31), QTime(23, 59, 59, 999), -36000), -36000)
        << true;
    QTest::newRow("the first moment of 2201, local time")
        << answer("0, 3, 6, '18', 0, 2000, 0", localMs(QDate(2201, 1, 1), QTime(0, 0), -36000), -36000) << false;
    QTest::newRow("time 0 (1970)") << answer("0, 3, 6, '18', 0, 2000, 0", 0) << false;
    QTest::newRow("time the largest integer")
        << QStringLiteral("9223372036854775807, 0, 0, 3, 6, '18', 0, 2000, 0") << false;
    // Written out in full, since the lambda takes the time as a number only.
    QTest::newRow("time as text") << QStringLiteral("'today', 32400, 0, 3, 6, '18', 0, 2000, 0") << false;
    // The limit is 14 * 3600 = 50400 seconds either way, itself included; one second more is
    // skipped. The time stays in 2026 at any of these offsets, so the offset alone decides.
    QTest::newRow("offset +14:00") << answer("0, 3, 6, '18', 0, 2000, 0", -1, 14 * 3600) << true;
    QTest::newRow("offset -14:00") << answer("0, 3, 6, '18', 0, 2000, 0", -1, -14 * 3600) << true;
    QTest::newRow("offset +14:00:01") << answer("0, 3, 6, '18', 0, 2000, 0", -1, 14 * 3600 + 1) << false;
    QTest::newRow("offset -14:00:01") << answer("0, 3, 6, '18', 0, 2000, 0", -1, -14 * 3600 - 1) << false;
    QTest::newRow("offset of 100 days") << answer("0, 3, 6, '18', 0, 2000, 0", -1, 8640000) << false;
}

// The entry is read, or skipped and counted, in the history and in the CSV.
void TestHistory::ranges()
{
    QFETCH(QString, values);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    makeJournalAround(path, values);

    const History h = readHistory(path);
    QVERIFY2(h.ok(), qPrintable(h.error));
    QCOMPARE(h.skipped, kept ? 0 : 1);
    // makeJournalAround() alone gives two answers and two marks, the session's start and end. A
    // kept row raises one of the two counts to 3, and this tells which; a skipped row leaves both
    // at 2.
    const bool isMark = values.contains(QLatin1String(", 3, NULL"));
    QCOMPARE(int(h.answers.size()), kept && !isMark ? 3 : 2);
    QCOMPARE(int(h.marks.size()), kept && isMark ? 3 : 2);
    // The good answers around it are read as they were written.
    QCOMPARE(int(h.answers.front().dan), 3);
    QCOMPARE(int(h.answers.back().kake), 8);
    // The last mark is the session's end. Its count must match the answers really kept, so a
    // skipped row must not be counted there either.
    QCOMPARE(h.marks.back().answersBefore, int(h.answers.size()));
    for (const HistoryAnswer &a : h.answers) {
        QVERIFY(a.dan >= 1 && a.dan <= 9 && a.kake >= 1 && a.kake <= 9);
        QVERIFY(int(a.result) <= 2 && int(a.mode) <= 3);
    }

    // Starts at -1 so that the comparison fails if the export never sets it; 0 could pass by
    // chance.
    int skipped = -1;
    const QByteArray csv = csvOf(path, &skipped);
    QCOMPARE(skipped, kept ? 0 : 1);
    // One line for the header and one for each answer. Marks get no line, and no typed text that
    // is kept can hold a line end.
    QCOMPARE(csv.count('\n'), 1 + int(h.answers.size()));
}

void TestHistory::unknownTimeOnScreen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    // The ms column is NULL here, in an otherwise good answer. The row must be kept, not skipped:
    // the time becomes -1 in the history and an empty field in the CSV, never a 0 that would look
    // like a very fast answer.
    makeJournalAround(path, QStringLiteral("%1, 32400, 0, 9, 6, '54', 0, NULL, 1").arg(At.addSecs(2).toMSecsSinceEpoch()));
    const History h = readHistory(path);
    QCOMPARE(h.skipped, 0);
    QCOMPARE(int(h.answers.size()), 3);
    QCOMPARE(h.answers[1].ms, -1);
    QCOMPARE(h.answers[0].ms, 1500);
    int skipped = -1;
    QCOMPARE(csvOf(path, &skipped), QByteArray("\xEF\xBB\xBFtime,dan,kake,typed,result,ms,mode\r\n"
                                               "2026-12-15T09:30:01.000+09:00,3,4,12,right,1500,free\r\n"
                                               "2026-12-15T09:30:02.000+09:00,9,6,54,right,,test\r\n"
                                               "2026-12-15T09:30:03.000+09:00,7,8,56,right,2500,free\r\n"));
}

void TestHistory::whyNotRead_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<HistoryProblem>("problem");
    QTest::newRow("a journal") << "journal" << HistoryProblem::None;
    QTest::newRow("a journal without answers yet") << "no answers" << HistoryProblem::None;
    QTest::newRow("no file") << "missing" << HistoryProblem::Missing;
    QTest::newRow("a folder named .sqlite") << "folder" << HistoryProblem::Unopenable;
    QTest::newRow("an empty file") << "empty" << HistoryProblem::Empty;
    QTest::newRow("an SQLite file without tables") << "no tables" << HistoryProblem::Empty;
    QTest::newRow("a text file") << "text" << HistoryProblem::NotJournal;
    QTest::newRow("another program's database") << "foreign" << HistoryProblem::NotJournal;
    QTest::newRow("SQLite's header, then garbage") << "garbage" << HistoryProblem::Damaged;
    QTest::newRow("a journal cut short") << "cut" << HistoryProblem::Damaged;
    QTest::newRow("written by a newer version") << "newer" << HistoryProblem::Newer;
}

void TestHistory::whyNotRead()
{
    QFETCH(QString, setup);
    QFETCH(HistoryProblem, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    if (setup == QLatin1String("journal") || setup == QLatin1String("cut")) {
        makeLongHistory(path, 20000, QDate(2026, 1, 1));
        // Half the file keeps SQLite's header at the front, so it still looks like a database, but
        // pages it refers to are gone.
        if (setup == QLatin1String("cut"))
            QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
    } else if (setup == QLatin1String("no answers")) {
        HistoryMaker m(path);
    } else if (setup == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (setup == QLatin1String("empty")) {
        writeBytes(path, QByteArray());
    } else if (setup == QLatin1String("no tables")) {
        // SQLite leaves a new file at 0 bytes until something is written. VACUUM makes it write
        // the first page, so this case differs from "empty", which the size check confirms.
        runSql(path, {QStringLiteral("PRAGMA page_size = 4096"), QStringLiteral("VACUUM")});
        QVERIFY(QFileInfo(path).size() > 0);
    } else if (setup == QLatin1String("text")) {
        writeBytes(path, QByteArray("time,dan,kake\n").repeated(300));
    } else if (setup == QLatin1String("foreign")) {
        runSql(path, {QStringLiteral("CREATE TABLE contacts (name TEXT)")});
    } else if (setup == QLatin1String("garbage")) {
        // The length is given because the header ends in a zero byte, which would otherwise end
        // the text. The bytes after it come from a fixed formula, so each run reads the same
        // garbage.
        QByteArray bytes("SQLite format 3\0", 16);
        for (int i = 16; i < 16384; ++i)
            bytes.append(char((i * 131) ^ (i >> 3)));
        writeBytes(path, bytes);
    } else if (setup == QLatin1String("newer")) {
        { HistoryMaker m(path); }
        // The maker above is closed first; then only the version is raised, so a correct journal
        // in every other way must still be reported as newer.
        runSql(path, {QStringLiteral("PRAGMA user_version = %1").arg(JournalSchema::Version + 1)});
    }
    const History h = readHistory(path);
    QCOMPARE(h.problem, problem);
    QCOMPARE(h.ok(), problem == HistoryProblem::None);
    // The name comes from the file name without its suffix, and is there even when the reading
    // fails, so that a report can say whose file it was.
    QCOMPARE(h.name, QStringLiteral("j"));
    if (!h.ok())
        QVERIFY(h.answers.empty());
    // SQLite makes a missing file when it opens one by default; reading must not leave an empty
    // journal behind.
    if (setup == QLatin1String("missing"))
        QVERIFY(!QFile::exists(path));
}

void TestHistory::craftedFileIsRefused_data()
{
    QTest::addColumn<QStringList>("schema");
    const QString all = Columns;
    // Sorting by n needs every row before it can give the first, and the rows never end. So even
    // the first step of a query would hang, and a limit checked between rows would not help: the
    // view has to be refused before it is queried.
    QTest::newRow("entry a view that never ends")
        << QStringList{QStringLiteral("CREATE VIEW entry (id, %1) AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
                                      "SELECT n + 1 FROM r) SELECT n, n, 0, 0, 1, 1, '1', 0, 0, 0 FROM r ORDER BY n DESC")
                           .arg(all)};
    // This view would end, but it is refused all the same: `entry` must be a real table.
    QTest::newRow("entry a view of a table")
        << QStringList{QStringLiteral("CREATE TABLE e (id INTEGER PRIMARY KEY, %1)").arg(all),
                       QStringLiteral("CREATE VIEW entry AS SELECT * FROM e")};
    QTest::newRow("entry a virtual table")
        << QStringList{QStringLiteral("CREATE VIRTUAL TABLE entry USING fts5(id, %1)").arg(all)};
    // The file is tiny, but each read of `typed` would build hex text of 2 x 100000000 characters,
    // as the column is computed when read, not stored.
    QTest::newRow("a computed column")
        << QStringList{QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY, t, utc_offset, kind, dan, kake,"
                                      " result, ms, mode, typed GENERATED ALWAYS AS (hex(zeroblob(100000000))))"),
                       QStringLiteral("INSERT INTO entry (t, utc_offset, kind, dan, kake, result, ms, mode)"
                                      " VALUES (1797297000000, 32400, 0, 3, 4, 0, 1000, 0)")};
    QTest::newRow("without rowid")
        << QStringList{QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY, %1) WITHOUT ROWID").arg(all)};
    // Only an INTEGER PRIMARY KEY is another name for SQLite's rowid. A TEXT key is a separate
    // value, so id would no longer be the row's number.
    QTest::newRow("id not the row's own number")
        << QStringList{QStringLiteral("CREATE TABLE entry (id TEXT PRIMARY KEY, %1)").arg(all)};
    QTest::newRow("a column missing")
        << QStringList{QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY, t, utc_offset, kind, dan, kake,"
                                      " typed, result, ms)")};
    QTest::newRow("a column more")
        << QStringList{QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY, %1, note)").arg(all)};
    QTest::newRow("no entry at all") << QStringList{QStringLiteral("CREATE TABLE other (x)")};
}

// Damaged, and read at once (a test run, not a timing: a hang would never
// end).
void TestHistory::craftedFileIsRefused()
{
    QFETCH(QStringList, schema);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crafted.sqlite"));
    makeCrafted(path, schema);
    const History h = readHistory(path);
    QCOMPARE(h.problem, HistoryProblem::Damaged);
    QVERIFY(!h.error.isEmpty());
    int skipped = 0;
    QVERIFY(csvOf(path, &skipped).startsWith("error: "));
}

void TestHistory::craftedFileEndsTheProgramsAtOnce_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("the answers of the file as CSV") << "file";
    QTest::newRow("the class of its folder as CSV") << "class";
}

// The report program itself ends with an error within 5 s, and SQLite leaves
// nothing in the temporary folder.
void TestHistory::craftedFileEndsTheProgramsAtOnce()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    // The class folder, the temporary folder and the CSV lie side by side, so neither SQLite's
    // files nor the output can be taken for a child's journal.
    QDir().mkpath(dir.filePath(QStringLiteral("class")));
    QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
    const QString crafted = dir.filePath(QStringLiteral("class/crafted.sqlite"));
    makeCrafted(crafted, {QStringLiteral("CREATE VIEW entry (id, %1) AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
                                         "SELECT n + 1 FROM r) SELECT n, n, 0, 0, 1, 1, '1', 0, 0, 0 FROM r ORDER BY n DESC")
                                  .arg(Columns)});
    makeLongHistory(dir.filePath(QStringLiteral("class/taro.sqlite")), 300, QDate(2026, 12, 1));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // SQLite on Unix looks at SQLITE_TMPDIR first and then at TMPDIR. Both point to a folder of
    // this test, so that anything a large sort spills to disk would show up there.
    env.insert(QStringLiteral("SQLITE_TMPDIR"), dir.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
    p.setProcessEnvironment(env);
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    p.start(qEnvironmentVariable("KUKU_BUILD") + QStringLiteral("/kuku99-report"),
            {QStringLiteral("--export"), csv, what == QLatin1String("file") ? crafted : dir.filePath(QStringLiteral("class"))});
    QVERIFY2(p.waitForStarted(), "set KUKU_BUILD to the build folder");
    const bool ended = p.waitForFinished(5000);
    // The process is ended before the check below can leave the function, so it no longer runs
    // when the temporary folder is removed.
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    QVERIFY2(ended, "still reading after 5 s");
    // A single file that cannot be read is a failure: exit code 1 and no CSV. In a class, one bad
    // file must not cost the others their rows, so the export succeeds.
    if (what == QLatin1String("file")) {
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(!QFile::exists(csv));
    } else {
        // The class is written; the crafted child's row says it is damaged.
        QCOMPARE(p.exitCode(), 0);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(QStringLiteral("crafted,読めません")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("こわれています")));
    }
    QCOMPARE(QDir(dir.filePath(QStringLiteral("tmp"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestHistory::csvField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("digits") << "56" << "56";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("Japanese name") << "はると" << "はると";
    QTest::newRow("a comma is quoted") << "4,2" << "\"4,2\"";
    QTest::newRow("a quote is doubled and quoted") << "1\"" << "\"1\"\"\"";
    QTest::newRow("a line end is quoted") << "a\nb" << "\"a\nb\"";
    QTest::newRow("= starts a formula") << "=1+1" << "'=1+1";
    QTest::newRow("+ starts a formula") << "+81" << "'+81";
    QTest::newRow("- starts a formula") << "-2" << "'-2";
    QTest::newRow("@ starts a formula") << "@SUM(A1)" << "'@SUM(A1)";
    QTest::newRow("a tab first") << "\t=1" << "'\t=1";
    // The ' goes in first and the quotes go round the result. The carriage return causes both; the
    // tab above needs only the '.
    QTest::newRow("a carriage return first, and quoted") << "\r=1" << "\"'\r=1\"";
    QTest::newRow("a formula with a comma and a quote")
        << "=HYPERLINK(\"http://x\",\"y\")" << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
    QTest::newRow("= later is text") << "1=1" << "1=1";
    // No second ' is added, so "=1" and "'=1" give the same field.
    QTest::newRow("a ' first stays") << "'=1" << "'=1";
    QTest::newRow("full-width ＝ is text") << "＝1" << "＝1";
}

void TestHistory::csvField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    // The :: is needed: inside the class, the plain name means this test slot, not the function
    // under test.
    QCOMPARE(::csvField(text), field);
}

// Several journals at once, short and long (read in halves), in the order
// asked, each as read alone.
void TestHistory::severalAtOnce()
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        paths << dir.filePath(QStringLiteral("c%1.sqlite").arg(i));
        // Number 4 is never made, so a missing file in the middle must keep its place and not
        // shift the ones after it. Number 2 is the long one.
        if (i != 4)
            makeLongHistory(paths.last(), i == 2 ? 210000 : 1000 + i * 500, QDate(2026, 1, 1), quint32(i + 1));
    }
    const std::vector<History> all = readHistories(paths);
    QCOMPARE(int(all.size()), 6);
    for (int i = 0; i < 6; ++i) {
        const History &h = all[std::size_t(i)];
        QCOMPARE(h.path, paths[i]);
        if (i == 4) {
            QCOMPARE(h.problem, HistoryProblem::Missing);
            continue;
        }
        QVERIFY2(h.ok(), qPrintable(h.error));
        QCOMPARE(int(h.answers.size()), i == 2 ? 210000 : 1000 + i * 500);
        // A session starts before every 100 answers, counted across the
        // halves.
        int starts = 0;
        for (const HistoryMark &m : h.marks) {
            // The starts must count 0, 100, 200 and so on through the whole file. If the second
            // half of a long journal began again from 0, its first start would fail here.
            if (m.kind == JournalSchema::SessionStart)
                QCOMPARE(m.answersBefore, 100 * starts++);
        }
        // Rounded up, as a last session may be short: 1000 answers give 1099 / 100 = 10 starts,
        // and 210000 give 2100.
        QCOMPARE(starts, (int(h.answers.size()) + 99) / 100);
        QVERIFY(std::is_sorted(h.answers.begin(), h.answers.end(),
                               [](const HistoryAnswer &a, const HistoryAnswer &b) { return a.t < b.t; }));
    }
}

// A long history is read in short reads: the drill, answering meanwhile,
// writes between two of them instead of waiting for the whole read.
void TestHistory::longReadLetsTheWriterIn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    {
        HistoryMaker m(path);
        QVERIFY(m.ok());
    }
    // With a rollback journal a writer cannot commit while a read is under way. In WAL mode it
    // could, and the test would pass even with one single long read.
    runSql(path, {QStringLiteral("PRAGMA journal_mode = DELETE"),
                  QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n LIMIT 8000000)"
                                 " INSERT INTO entry (t, utc_offset, kind, dan, kake, typed, result, ms, mode)"
                                 " SELECT %1 + x * 1000, 32400, 0, x % 9 + 1, x / 9 % 9 + 1, '12', 0, 1500, 0 FROM n")
                      .arg(At.addDays(-100).toMSecsSinceEpoch())});
    // Atomic because both threads use it. `answers` is a plain variable, so it may be read only
    // after join().
    std::atomic<bool> reading{true};
    qsizetype answers = 0;
    std::thread reader([&] {
        answers = qsizetype(readHistory(path).answers.size());
        reading = false;
    });
    // One write after another, as the drill's answers come, each waiting as
    // long as the drill's writer would.
    int whileReading = 0, writes = 0, failed = 0;
    {
        // A Qt database connection may be used only in the thread that made it, so the writer
        // opens its own here, in the main thread.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        while (reading) {
            // Kind 1 is not an answer, so these rows do not change the count of 8000000 checked at
            // the end, however many get in.
            const bool ok = q.exec(QStringLiteral("INSERT INTO entry (t, utc_offset, kind) VALUES (%1, 32400, 1)")
                                       .arg(At.toMSecsSinceEpoch() + writes));
            ++writes;
            // `reading` is tested again after the write: one that had to wait until the read was
            // over succeeds too, but proves nothing and is not counted.
            if (ok && reading)
                ++whileReading;
            if (!ok)
                ++failed;
            QThread::msleep(20);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    reader.join();
    QCOMPARE(answers, qsizetype(8000000));
    // Each write waited at most as long as the drill's writer waits.
    QCOMPARE(failed, 0);
    // A first write may slip in before the read has begun, so a single one would not show that the
    // read lets go of the file between its parts.
    QVERIFY2(whileReading >= 3, qPrintable(QStringLiteral("%1 of %2 writes while the history was read").arg(whileReading).arg(writes)));
}

// Makes a main() with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
