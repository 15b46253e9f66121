// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal against real SQLite files: what each call records, that records
// survive a killed writer, and that a file that cannot be opened or written
// (damaged, read-only folder, full file system, locked, a FIFO, files beside it
// emptied or replaced) is reported once and never stops the caller.
#include "journal/history.h"
#include "journal/journal.h"
#include "journal/schema.h"
#include "readonlyfolder.h"
#include "testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// One entry as the file holds it; marks have NULL in the answer's columns.
struct Entry {
    qint64 t;
    int offset;
    int kind;
    QVariant dan, kake, typed, result, ms, mode;
};

// Reads every entry over a connection of the test's own.
QList<Entry> entries(const QString &path, QString *error = nullptr)
{
    QList<Entry> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        if (!db.open() || !q.exec(QStringLiteral("SELECT t, utc_offset, kind, dan, kake, typed, result, ms, mode"
                                                 " FROM entry ORDER BY id"))) {
            if (error)
                *error = q.lastError().text() + db.lastError().text();
        } else {
            while (q.next())
                out.append(Entry{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), q.value(3),
                                 q.value(4), q.value(5), q.value(6), q.value(7), q.value(8)});
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return out;
}

QVariant pragma(const QString &path, const QString &name)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pragma"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA ") + name) && q.next())
                value = q.value(0);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pragma"));
    return value;
}

// Error texts handed to the handler, and the threads they came on.
struct Reports {
    QStringList texts;
    QList<QThread *> threads;
    void attach(Journal &j)
    {
        j.setErrorHandler([this](const QString &text) {
            texts << text;
            threads << QThread::currentThread();
        });
    }
};

const QDateTime At(QDate(2026, 12, 15), QTime(9, 30, 0, 123), QTimeZone(9 * 3600));

// Answers for a few seconds' worth of drill.
void answerMany(Journal &j, int n, int start = 0)
{
    for (int i = start; i < start + n; ++i)
        j.answer(At.addSecs(i), i % 9 + 1, i / 9 % 9 + 1, QString::number((i % 9 + 1) * (i / 9 % 9 + 1)),
                 JournalResult::Right, 1500, JournalMode::Free);
}

// Lets this process write at most `bytes` bytes into any one file while it
// lives, as a disk that fills up stops a write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { lift(); }
    void lift()
    {
        if (lifted_)
            return;
        lifted_ = true;
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
    bool lifted_ = false;
};

QString writerProgram()
{
    return qEnvironmentVariable("KUKU_BUILD") + QStringLiteral("/tests/journal_writer");
}

} // namespace

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void eachCallIsOneEntry();
    void timesKeepTheirOffset_data();
    void timesKeepTheirOffset();
    void newFileHasSchemaAndNoSideFiles();
    void walJournalOfAnEarlierVersionIsKept();
    void unknownTimeOnScreenIsNull();
    void reopeningAppends();
    void destructorWritesWhatIsQueued();
    void recordsBeforeOpenAreKept();
    void factOutsideTheTableIsNotRecorded();
    void defaultPathFollowsXdgDataHome();

    void survivesSigkill_data();
    void survivesSigkill();

    void unusableFile_data();
    void unusableFile();
    void readOnlyFolder();
    void fullFileSystemThenSpaceAgain();
    void lockedThenFree_data();
    void lockedThenFree();
    void sideQueue_data();
    void sideQueue();
    void neitherPlaceWritable();
    void handlerSetAfterTheFailure();
    void sideFilesDamaged_data();
    void sideFilesDamaged();
};

void TestJournal::eachCallIsOneEntry()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    Reports reports;
    {
        Journal j;
        reports.attach(j);
        j.open(path);
        j.sessionStart(At);
        j.answer(At.addSecs(1), 3, 4, QStringLiteral("12"), JournalResult::Right, 2100, JournalMode::Free);
        j.runBegin(At.addSecs(2), JournalMode::Random);
        j.answer(At.addSecs(3), 7, 8, QStringLiteral("54"), JournalResult::Wrong, 4300, JournalMode::Random);
        j.runEnd(At.addSecs(4));
        j.redoBegin(At.addSecs(5));
        j.answer(At.addSecs(6), 7, 8, QString(), JournalResult::Shown, 9000, JournalMode::Redo);
        j.redoEnd(At.addSecs(7));
        j.runBegin(At.addSecs(8), JournalMode::Test);
        j.runEnd(At.addSecs(9));
        j.sessionEnd(At.addSecs(10));
        QVERIFY(j.flush());
    }
    QCOMPARE(reports.texts, QStringList());
    const QList<Entry> e = entries(path);
    using namespace JournalSchema;
    const QList<int> kinds{SessionStart, Answer, RunBegin, Answer, RunEnd, RedoBegin, Answer, RedoEnd,
                           RunBegin, RunEnd, SessionEnd};
    QCOMPARE(e.size(), kinds.size());
    for (int i = 0; i < e.size(); ++i) {
        QCOMPARE(e[i].kind, kinds[i]);
        QCOMPARE(e[i].t, At.addSecs(i).toMSecsSinceEpoch());
        QCOMPARE(e[i].offset, 9 * 3600);
        if (kinds[i] != Answer) {
            QVERIFY(e[i].dan.isNull() && e[i].kake.isNull() && e[i].typed.isNull() && e[i].result.isNull()
                    && e[i].ms.isNull());
        }
    }
    QCOMPARE(e[2].mode.toInt(), int(JournalMode::Random));
    QCOMPARE(e[8].mode.toInt(), int(JournalMode::Test));
    QVERIFY(e[0].mode.isNull() && e[4].mode.isNull() && e[5].mode.isNull());
    // dan, kake, typed, result, ms, mode of the three answers.
    const auto answer = [](const Entry &x) {
        return QVariantList{x.dan.toInt(), x.kake.toInt(), x.typed.toString(), x.result.toInt(), x.ms.toLongLong(),
                            x.mode.toInt()};
    };
    QCOMPARE(answer(e[1]), (QVariantList{3, 4, QStringLiteral("12"), 0, qint64(2100), 0}));
    QCOMPARE(answer(e[3]), (QVariantList{7, 8, QStringLiteral("54"), 1, qint64(4300), 2}));
    QCOMPARE(answer(e[6]), (QVariantList{7, 8, QString(), 2, qint64(9000), 3}));
}

void TestJournal::timesKeepTheirOffset_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<int>("offset");
    QTest::newRow("Japan") << QDateTime(QDate(2026, 12, 15), QTime(9, 30), QTimeZone(9 * 3600)) << 9 * 3600;
    QTest::newRow("UTC") << QDateTime(QDate(2026, 12, 15), QTime(0, 30), QTimeZone::utc()) << 0;
    QTest::newRow("west of UTC") << QDateTime(QDate(2026, 7, 1), QTime(23, 59, 59, 999), QTimeZone(-4 * 3600))
                                 << -4 * 3600;
    QTest::newRow("Nepal, 45 minutes") << QDateTime(QDate(2026, 1, 1), QTime(6, 0), QTimeZone(5 * 3600 + 45 * 60))
                                       << 5 * 3600 + 45 * 60;
    QTest::newRow("named zone in summer time")
        << QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone("Europe/Berlin")) << 2 * 3600;
}

void TestJournal::timesKeepTheirOffset()
{
    QFETCH(QDateTime, time);
    QFETCH(int, offset);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    {
        Journal j;
        j.open(path);
        j.answer(time, 2, 2, QStringLiteral("4"), JournalResult::Right, 800, JournalMode::Free);
    }
    const QList<Entry> e = entries(path);
    QCOMPARE(e.size(), 1);
    QCOMPARE(e[0].t, time.toMSecsSinceEpoch());
    QCOMPARE(e[0].offset, offset);
}

// A rollback journal: between two records the journal is one file, with no
// index mapped into memory beside it.
void TestJournal::newFileHasSchemaAndNoSideFiles()
{
    QTemporaryDir dir;
    // The folder is made too, as the user's data folder may not exist yet.
    const QString path = dir.filePath(QStringLiteral("Rimpo/kuku99/journal.sqlite"));
    {
        Journal j;
        j.open(path);
        j.sessionStart(At);
        answerMany(j, 3);
        QVERIFY(j.flush());
        QCOMPARE(pragma(path, QStringLiteral("journal_mode")).toString(), QStringLiteral("delete"));
        QCOMPARE(QDir(dir.filePath(QStringLiteral("Rimpo/kuku99"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("journal.sqlite")});
    }
    QCOMPARE(pragma(path, QStringLiteral("user_version")).toInt(), JournalSchema::Version);
    QCOMPARE(pragma(path, QStringLiteral("application_id")).toInt(), JournalSchema::ApplicationId);
    QCOMPARE(pragma(path, QStringLiteral("integrity_check")).toString(), QStringLiteral("ok"));
}

// A journal written by an earlier version is in WAL mode: it is turned into a
// rollback journal with every entry kept, and goes on.
void TestJournal::walJournalOfAnEarlierVersionIsKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    {
        Journal j;
        j.open(path);
        j.sessionStart(At);
        answerMany(j, 4);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wal"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wal"));
    Reports reports;
    {
        Journal j;
        reports.attach(j);
        j.open(path);
        answerMany(j, 2, 4);
        QVERIFY(j.flush());
        QCOMPARE(pragma(path, QStringLiteral("journal_mode")).toString(), QStringLiteral("delete"));
    }
    QCoreApplication::processEvents();
    QCOMPARE(reports.texts, QStringList());
    QCOMPARE(entries(path).size(), 7);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
}

// The drill passes -1 when it does not know how long the question was shown.
void TestJournal::unknownTimeOnScreenIsNull()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    {
        Journal j;
        j.open(path);
        j.answer(At, 2, 3, QStringLiteral("6"), JournalResult::Right, -1, JournalMode::Free);
        j.answer(At, 2, 4, QStringLiteral("8"), JournalResult::Right, 0, JournalMode::Free);
        j.answer(At, 2, 5, QString(), JournalResult::Shown, -1, JournalMode::Test);
    }
    const QList<Entry> e = entries(path);
    QCOMPARE(e.size(), 3);
    QVERIFY(e[0].ms.isNull());
    QCOMPARE(e[1].ms, QVariant(qint64(0)));
    QVERIFY(e[2].ms.isNull());
}

void TestJournal::reopeningAppends()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    for (int day = 0; day < 3; ++day) {
        Journal j;
        j.open(path);
        j.sessionStart(At.addDays(day));
        answerMany(j, 2);
        j.sessionEnd(At.addDays(day).addSecs(60));
    }
    QCOMPARE(entries(path).size(), 12);
}

void TestJournal::destructorWritesWhatIsQueued()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    // As many as a closing program may find waiting behind a slow disk: far
    // more than the closing wait gives time for one synced commit each.
    {
        Journal j;
        j.open(path);
        answerMany(j, 10000);
    }
    QCOMPARE(entries(path).size(), 10000);
}

void TestJournal::recordsBeforeOpenAreKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    {
        Journal j;
        j.sessionStart(At);
        answerMany(j, 1);
        j.open(path);
    }
    QCOMPARE(entries(path).size(), 2);
}

void TestJournal::factOutsideTheTableIsNotRecorded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    Reports reports;
    {
        Journal j;
        reports.attach(j);
        j.open(path);
        j.answer(At, 0, 5, QStringLiteral("0"), JournalResult::Right, 1, JournalMode::Free);
        j.answer(At, 3, 10, QStringLiteral("30"), JournalResult::Right, 1, JournalMode::Free);
        answerMany(j, 1);
        QVERIFY(j.flush());
        QCoreApplication::processEvents();
    }
    QCOMPARE(entries(path).size(), 1);
    QCOMPARE(reports.texts, QStringList());
}

// The drill's folder whatever names the program runs under (the report has
// a name of its own), and the names left as they are.
void TestJournal::defaultPathFollowsXdgDataHome()
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    QCoreApplication::setOrganizationName(QStringLiteral("Rimpo"));
    QCoreApplication::setApplicationName(QStringLiteral("kuku99-report"));
    QCOMPARE(Journal::defaultPath(), dir.path() + QStringLiteral("/Rimpo/kuku99/journal.sqlite"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("kuku99-report"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Rimpo"));
}

void TestJournal::survivesSigkill_data()
{
    QTest::addColumn<int>("count"); // -1: writing without end when killed
    QTest::newRow("three answers, then waiting") << 3;
    QTest::newRow("killed while writing") << -1;
}

void TestJournal::survivesSigkill()
{
    QFETCH(int, count);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    QProcess writer;
    QStringList args{path};
    if (count > 0)
        args << QString::number(count);
    writer.start(writerProgram(), args);
    QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
    // The last line the writer printed: answers known to be committed.
    int committed = 0;
    const int wanted = count > 0 ? count : 40;
    QElapsedTimer waited;
    waited.start();
    QByteArray out;
    while (committed < wanted && waited.elapsed() < 60000) {
        writer.waitForReadyRead(1000);
        out += writer.readAllStandardOutput();
        const QList<QByteArray> lines = out.split('\n');
        for (const QByteArray &line : lines)
            if (!line.isEmpty())
                committed = qMax(committed, line.toInt());
    }
    QVERIFY2(committed >= wanted, writer.readAllStandardError().constData());
    ::kill(pid_t(writer.processId()), SIGKILL);
    QVERIFY(writer.waitForFinished());
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

    QString error;
    const QList<Entry> e = entries(path, &error);
    QCOMPARE(error, QString());
    QCOMPARE(pragma(path, QStringLiteral("integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(e.first().kind, int(JournalSchema::SessionStart));
    const int answers = int(e.size()) - 1;
    if (count > 0)
        QCOMPARE(answers, count);
    else
        QVERIFY2(answers >= committed, qPrintable(QStringLiteral("%1 < %2").arg(answers).arg(committed)));
    // Every answer in order, none missing in between.
    for (int i = 0; i < answers; ++i)
        QCOMPARE(e[i + 1].ms.toLongLong(), qint64(1000 + i));
}

void TestJournal::unusableFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("damaged: a text file") << "text";
    QTest::newRow("damaged: SQLite header, then garbage") << "garbage";
    QTest::newRow("another program's database") << "foreign";
    QTest::newRow("from a newer program (schema 99)") << "newer";
    QTest::newRow("a FIFO where the file should be") << "fifo";
    QTest::newRow("a file where the folder should be") << "file-as-folder";
}

// The handler is told once, the calls go on returning, the file is left as it
// was, and closing does not wait for ever.
void TestJournal::unusableFile()
{
    QFETCH(QString, setup);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("j.sqlite"));
    if (setup == QLatin1String("text")) {
        writeBytes(path, QByteArray("九九をおぼえよう！ RecLog\r\n").repeated(200));
    } else if (setup == QLatin1String("garbage")) {
        QByteArray bytes("SQLite format 3\0", 16);
        for (int i = 16; i < 16384; ++i)
            bytes.append(char((i * 131) ^ (i >> 3)));
        writeBytes(path, bytes);
    } else if (setup == QLatin1String("foreign") || setup == QLatin1String("newer")) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            if (setup == QLatin1String("foreign")) {
                QVERIFY(q.exec(QStringLiteral("CREATE TABLE contacts (name TEXT)")));
            } else {
                QVERIFY(q.exec(QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY)")));
                QVERIFY(q.exec(QStringLiteral("PRAGMA application_id = %1").arg(JournalSchema::ApplicationId)));
                QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 99")));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("make"));
    } else if (setup == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (setup == QLatin1String("file-as-folder")) {
        writeBytes(dir.filePath(QStringLiteral("Rimpo")), "not a folder");
        path = dir.filePath(QStringLiteral("Rimpo/kuku99/journal.sqlite"));
    }
    const QByteArray before = setup == QLatin1String("fifo") ? QByteArray() : fileBytes(path);

    Reports reports;
    {
        Journal j;
        reports.attach(j);
        j.open(path);
        j.sessionStart(At);
        answerMany(j, 30);
        QVERIFY(j.flush());
        QTRY_COMPARE(reports.texts.size(), 1);
        answerMany(j, 30, 30);
        QVERIFY(j.flush());
    }
    QCoreApplication::processEvents();
    QCOMPARE(reports.texts, QStringList{Journal::errorText(path)});
    QCOMPARE(reports.threads, QList<QThread *>{QThread::currentThread()});
    if (setup != QLatin1String("fifo"))
        QCOMPARE(fileBytes(path), before);
}

void TestJournal::readOnlyFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("kuku99"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/journal.sqlite");
    Reports reports;
    {
        ReadOnlyFolder lock(folder);
        if (!lock.holds())
            QSKIP("this machine offers no way to make a folder read-only for this user");
        Journal j;
        reports.attach(j);
        j.open(path);
        j.sessionStart(At);
        answerMany(j, 20);
        QVERIFY(j.flush());
        QTRY_COMPARE(reports.texts.size(), 1);
    }
    QCOMPARE(reports.texts, QStringList{Journal::errorText(path)});
    QVERIFY(!QFile::exists(path));
}

// A full disk stops the writes part way; the answers given meanwhile are kept
// and written once there is room again.
void TestJournal::fullFileSystemThenSpaceAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    Reports reports;
    {
        Journal j;
        reports.attach(j);
        j.open(path);
        j.sessionStart(At);
        answerMany(j, 5);
        QVERIFY(j.flush());
        // Less than a commit writes: the journal beside the file alone holds
        // a page and its header.
        FileSizeLimit full{4096};
        answerMany(j, 20, 5);
        QVERIFY(j.flush());
        QTRY_COMPARE(reports.texts.size(), 1);
        full.lift();
        answerMany(j, 5, 25); // wakes the writer, which tries again after a pause
        QTRY_COMPARE_WITH_TIMEOUT(entries(path).size(), 31, 15000);
    }
    QCOMPARE(reports.texts, QStringList{Journal::errorText(path)});
    const QList<Entry> e = entries(path);
    QCOMPARE(e.size(), 31);
    for (int i = 1; i < e.size(); ++i)
        QCOMPARE(e[i].t, At.addSecs(i - 1).toMSecsSinceEpoch());
    QCOMPARE(pragma(path, QStringLiteral("integrity_check")).toString(), QStringLiteral("ok"));
}

void TestJournal::lockedThenFree_data()
{
    QTest::addColumn<bool>("closeAtOnce");
    QTest::newRow("then another answer") << false;
    // The close comes less than the pause between two tries after the
    // failure: it tries once more at once.
    QTest::newRow("then the close at once") << true;
}

// Another program holding the write lock: reported once, the answers kept
// and written when it lets go.
void TestJournal::lockedThenFree()
{
    QFETCH(bool, closeAtOnce);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    Reports reports;
    {
        Journal j;
        reports.attach(j);
        j.open(path);
        j.sessionStart(At);
        QVERIFY(j.flush());
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY2(q.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(q.lastError().text()));
            answerMany(j, 10);
            QVERIFY(j.flush());
            QTRY_COMPARE(reports.texts.size(), 1);
            QVERIFY(q.exec(QStringLiteral("COMMIT")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        if (closeAtOnce) {
            const Journal::Closed closed = j.close();
            QCOMPARE(closed.unsaved, 0);
            QCOMPARE(closed.queue, QString());
            QCOMPARE(entries(path).size(), 11);
        } else {
            answerMany(j, 1, 10);
            QTRY_COMPARE_WITH_TIMEOUT(entries(path).size(), 12, 15000);
        }
    }
    QCOMPARE(reports.texts.size(), 1);
    for (const QString &queue : Journal::sideQueuePaths(path))
        QVERIFY(!QFile::exists(queue));
}

void TestJournal::handlerSetAfterTheFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    writeBytes(path, QByteArray(4096, 'x'));
    Reports reports;
    Journal j;
    j.open(path);
    answerMany(j, 3);
    QVERIFY(j.flush());
    QCoreApplication::processEvents();
    reports.attach(j);
    QTRY_COMPARE(reports.texts.size(), 1);
    answerMany(j, 3);
    QVERIFY(j.flush());
    QTest::qWait(50);
    QCOMPARE(reports.texts.size(), 1);
}

void TestJournal::sideFilesDamaged_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("reports"); // error texts expected
    // Emptying an index file mapped into memory ends a program with SIGBUS:
    // no such file is used, so the test itself goes on.
    QTest::newRow("-shm emptied") << "-shm" << 0;
    QTest::newRow("-wal emptied") << "-wal" << 0;
    QTest::newRow("-journal full of garbage") << "-journal garbage" << 0;
    QTest::newRow("a folder in the -journal's place") << "-journal folder" << 1;
}

// Whatever is done to the files beside the journal while it is written, the
// caller goes on; every answer is kept once the damage is gone.
void TestJournal::sideFilesDamaged()
{
    QFETCH(QString, damage);
    QFETCH(int, reports);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    Reports reported;
    {
        Journal j;
        reported.attach(j);
        j.open(path);
        j.sessionStart(At);
        answerMany(j, 5);
        QVERIFY(j.flush());
        const QString side = path + damage.section(QLatin1Char(' '), 0, 0);
        if (damage.endsWith(QLatin1String("folder"))) {
            QVERIFY(QDir().mkdir(side));
        } else {
            QByteArray bytes;
            for (int i = 0; i < (damage.endsWith(QLatin1String("garbage")) ? 8192 : 0); ++i)
                bytes.append(char((i * 131) ^ (i >> 3)));
            writeBytes(side, bytes);
        }
        answerMany(j, 5, 5);
        QVERIFY(j.flush());
        QTRY_COMPARE(reported.texts.size(), reports);
        if (damage.endsWith(QLatin1String("folder")))
            QVERIFY(QDir().rmdir(side));
        answerMany(j, 1, 10);
        QTRY_COMPARE_WITH_TIMEOUT(entries(path).size(), 12, 15000);
    }
    QCOMPARE(reported.texts.size(), reports);
    QCOMPARE(pragma(path, QStringLiteral("integrity_check")).toString(), QStringLiteral("ok"));
    const QList<Entry> e = entries(path);
    for (int i = 1; i < e.size(); ++i)
        QCOMPARE(e[i].t, At.addSecs(i - 1).toMSecsSinceEpoch());
}


namespace {

// A tmpfs of its own, filled to the last byte while `full` lives: a disk as
// full as a real one. Needs root.
class FullDisk {
public:
    explicit FullDisk(const QString &at) : at_(at)
    {
        QDir().mkpath(at);
        mounted_ = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                              QStringLiteral("size=2m"), QStringLiteral("tmpfs"), at}) == 0;
    }
    ~FullDisk()
    {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), at_});
    }
    bool mounted() const { return mounted_; }
    void fill()
    {
        QFile filler(at_ + QStringLiteral("/filler"));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // The last bytes a block left.
        while (filler.write("x", 1) == 1 && filler.flush()) {
        }
    }
    void empty() { QFile::remove(at_ + QStringLiteral("/filler")); }

private:
    QString at_;
    bool mounted_ = false;
};

} // namespace

void TestJournal::sideQueue_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("place"); // of Journal::sideQueuePaths
    // The report reading (or any program holding a read lock) the whole time.
    QTest::newRow("a reader holding the journal") << "reader" << 0;
    // The journal's disk full: beside it nothing can be written either.
    QTest::newRow("a full disk") << "full" << 1;
}

// Answers that cannot be written when the journal closes wait in the side
// queue, which the report reads and the next start writes first, in order.
void TestJournal::sideQueue()
{
    QFETCH(QString, fault);
    QFETCH(int, place);
    QTemporaryDir dir;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    const QString folder = dir.filePath(QStringLiteral("data"));
    std::unique_ptr<FullDisk> disk;
    if (fault == QLatin1String("full")) {
        disk = std::make_unique<FullDisk>(folder);
        if (!disk->mounted())
            QSKIP("a tmpfs cannot be mounted here (not root?)");
    }
    const QString path = folder + QStringLiteral("/journal.sqlite");
    const QStringList queues = Journal::sideQueuePaths(path);
    {
        Journal j;
        Reports reports;
        reports.attach(j);
        j.open(path);
        j.sessionStart(At);
        answerMany(j, 5);
        QVERIFY(j.flush());
        QSqlDatabase reader;
        if (disk) {
            disk->fill();
        } else {
            reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
            reader.setDatabaseName(path);
            QVERIFY(reader.open());
            QSqlQuery q(reader);
            QVERIFY(q.exec(QStringLiteral("BEGIN")) && q.exec(QStringLiteral("SELECT count(*) FROM entry")) && q.next());
        }
        answerMany(j, 10, 5);
        j.sessionEnd(At.addSecs(20));
        QVERIFY(j.flush(10000));
        QTRY_COMPARE(reports.texts.size(), 1);
        const Journal::Closed closed = j.close();
        QCOMPARE(closed.unsaved, 0);
        QCOMPARE(closed.queue, queues[place]);
        if (reader.isValid()) {
            reader.close();
            reader = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("reader"));
        }
    }
    QCOMPARE(entries(path).size(), 6);
    // The report reads them meanwhile.
    const History h = readHistory(path);
    QCOMPARE(int(h.answers.size()), 15);
    QCOMPARE(h.marks.back().kind, quint8(JournalSchema::SessionEnd));
    QCOMPARE(h.marks.back().answersBefore, 15);

    if (disk)
        disk->empty();
    {
        Journal next;
        next.open(path);
        QVERIFY(next.flush());
        next.sessionStart(At.addSecs(60));
    }
    const QList<Entry> e = entries(path);
    QCOMPARE(e.size(), 18);
    for (int i = 1; i < 16; ++i)
        QCOMPARE(e[i].t, At.addSecs(i - 1).toMSecsSinceEpoch());
    QCOMPARE(e[16].kind, int(JournalSchema::SessionEnd));
    QCOMPARE(e[17].t, At.addSecs(60).toMSecsSinceEpoch());
    for (const QString &q : queues)
        QVERIFY2(!QFile::exists(q), qPrintable(q));
    QCOMPARE(int(readHistory(path).answers.size()), 15);
}

// Neither the journal nor either place of the side queue can be written:
// the close says how many answers are unsaved, and they are written once
// there is room.
void TestJournal::neitherPlaceWritable()
{
    QTemporaryDir dir;
    FullDisk disk(dir.filePath(QStringLiteral("home")));
    if (!disk.mounted())
        QSKIP("a tmpfs cannot be mounted here (not root?)");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home/cache"))));
    const QString path = dir.filePath(QStringLiteral("home/data/journal.sqlite"));
    Journal j;
    j.open(path);
    j.sessionStart(At);
    QVERIFY(j.flush());
    disk.fill();
    answerMany(j, 7);
    QVERIFY(j.flush());
    Journal::Closed closed = j.close();
    QCOMPARE(closed.unsaved, 7);
    QCOMPARE(closed.journal, path);
    closed = j.retryUnsaved();
    QCOMPARE(closed.unsaved, 7);
    disk.empty();
    closed = j.retryUnsaved();
    QCOMPARE(closed.unsaved, 0);
    QCOMPARE(entries(path).size(), 8);
}

QTEST_GUILESS_MAIN(TestJournal)
#include "test_journal.moc"
