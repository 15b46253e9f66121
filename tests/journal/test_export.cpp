// The CSV export: the exact bytes for a known journal, through the function
// and through `kuku99-report --export`, which needs no display.
#include "historymaker.h"
#include "journal/history.h"
#include "readonlyfolder.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <memory>

namespace {

const QDateTime Japan(QDate(2026, 12, 15), QTime(9, 30, 0, 123), QTimeZone(9 * 3600));

// A session with a test run and a redo, and answers made in other time zones.
void makeKnownJournal(const QString &path)
{
    HistoryMaker m(path);
    QVERIFY(m.ok());
    m.sessionStart(Japan);
    m.answer(Japan, 3, 4, QStringLiteral("12"), JournalResult::Right, 2100, JournalMode::Free);
    m.runBegin(Japan.addSecs(4), JournalMode::Test);
    m.answer(Japan.addMSecs(4877), 7, 8, QStringLiteral("54"), JournalResult::Wrong, 4300, JournalMode::Test);
    m.runEnd(Japan.addSecs(6));
    m.redoBegin(Japan.addSecs(7));
    m.answer(Japan.addMSecs(9876), 7, 8, QString(), JournalResult::Shown, 9000, JournalMode::Redo);
    m.redoEnd(Japan.addSecs(11));
    m.sessionEnd(Japan.addSecs(12));
    m.answer(QDateTime(QDate(2026, 12, 14), QTime(19, 30), QTimeZone(-5 * 3600)), 9, 9, QStringLiteral("81"),
             JournalResult::Right, 700, JournalMode::Random);
    m.answer(QDateTime(QDate(2026, 12, 15), QTime(0, 30), QTimeZone::utc()), 6, 7, QStringLiteral("43"),
             JournalResult::Wrong, 1000, JournalMode::Free);
    m.answer(QDateTime(QDate(2026, 1, 1), QTime(6, 0), QTimeZone(5 * 3600 + 45 * 60)), 2, 3, QStringLiteral("5"),
             JournalResult::Wrong, 0, JournalMode::Free);
    QVERIFY(m.commit());
}

const QByteArray KnownCsv = "time,dan,kake,typed,result,ms,mode\n"
                            "2026-12-15T09:30:00.123+09:00,3,4,12,right,2100,free\n"
                            "2026-12-15T09:30:05.000+09:00,7,8,54,wrong,4300,test\n"
                            "2026-12-15T09:30:09.999+09:00,7,8,,shown,9000,redo\n"
                            "2026-12-14T19:30:00.000-05:00,9,9,81,right,700,random\n"
                            "2026-12-15T00:30:00.000+00:00,6,7,43,wrong,1000,free\n"
                            "2026-01-01T06:00:00.000+05:45,2,3,5,wrong,0,free\n";

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The report program as a shell would start it, with no display at all.
QProcess *report(const QStringList &args, const QString &dataHome = QString())
{
    auto *p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!dataHome.isEmpty())
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    p->setProcessEnvironment(env);
    p->start(qEnvironmentVariable("KUKU_BUILD") + QStringLiteral("/kuku99-report"), args);
    p->waitForFinished(30000);
    return p;
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void timeText_data();
    void timeText();
    void knownJournal();
    void emptyJournalGivesTheHeader();
    void program_data();
    void program();
    void programRefuses_data();
    void programRefuses();
};

void TestExport::timeText_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("Japan, milliseconds") << Japan << "2026-12-15T09:30:00.123+09:00";
    QTest::newRow("UTC is +00:00, not Z") << QDateTime(QDate(2026, 12, 15), QTime(0, 0), QTimeZone::utc())
                                          << "2026-12-15T00:00:00.000+00:00";
    QTest::newRow("west of UTC, day before in UTC+0")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999), QTimeZone(-3 * 3600 - 30 * 60))
        << "2026-12-31T23:59:59.999-03:30";
    QTest::newRow("before 1970") << QDateTime(QDate(1969, 12, 31), QTime(23, 0, 0, 5), QTimeZone(9 * 3600))
                                 << "1969-12-31T23:00:00.005+09:00";
}

void TestExport::timeText()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    QCOMPARE(journalTimeText(time.toMSecsSinceEpoch(), time.offsetFromUtc()), text);
}

void TestExport::knownJournal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    makeKnownJournal(path);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY2(exportCsv(path, out, &error), qPrintable(error));
    QCOMPARE(out.data(), KnownCsv);
}

void TestExport::emptyJournalGivesTheHeader()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.sqlite"));
    {
        HistoryMaker m(path);
        m.sessionStart(Japan);
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY(exportCsv(path, out, &error));
    QCOMPARE(out.data(), QByteArray("time,dan,kake,typed,result,ms,mode\n"));
}

void TestExport::program_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("to a file, journal named") << "file";
    QTest::newRow("to a file, the user's own journal") << "default";
    QTest::newRow("to standard output") << "stdout";
    QTest::newRow("over an earlier file") << "replace";
    QTest::newRow("journal in a folder that cannot be written") << "readonly";
}

void TestExport::program()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString journal = how == QLatin1String("default")   ? dir.filePath(QStringLiteral("data/Rimpo/kuku99/journal.sqlite"))
        : how == QLatin1String("readonly") ? dir.filePath(QStringLiteral("stick/taro.sqlite"))
                                           : dir.filePath(QStringLiteral("taro.sqlite"));
    QDir().mkpath(QFileInfo(journal).absolutePath());
    makeKnownJournal(journal);
    std::unique_ptr<ReadOnlyFolder> stick;
    if (how == QLatin1String("readonly")) {
        stick = std::make_unique<ReadOnlyFolder>(QFileInfo(journal).absolutePath());
        if (!stick->holds())
            QSKIP("this machine offers no way to make a folder read-only for this user");
    }
    const QString csv = dir.filePath(QStringLiteral("answers.csv"));
    if (how == QLatin1String("replace")) {
        QFile old(csv);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    QStringList args{QStringLiteral("--export"), how == QLatin1String("stdout") ? QStringLiteral("-") : csv};
    if (how != QLatin1String("default"))
        args << journal;
    QScopedPointer<QProcess> p(report(args, dir.filePath(QStringLiteral("data"))));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
    if (how == QLatin1String("stdout"))
        QCOMPARE(p->readAllStandardOutput(), KnownCsv);
    else
        QCOMPARE(fileBytes(csv), KnownCsv);
    if (stick)
        QCOMPARE(QDir(QFileInfo(journal).absolutePath()).entryList(QDir::Files), QStringList{"taro.sqlite"});
}

void TestExport::programRefuses_data()
{
    QTest::addColumn<QString>("journal"); // in the temporary folder
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("message");
    QTest::newRow("no journal yet") << "none.sqlite" << "out.csv" << "がありません";
    QTest::newRow("not a journal") << "text.sqlite" << "out.csv" << "を書き出せません";
    QTest::newRow("CSV in a missing folder") << "taro.sqlite" << "no/such/folder/out.csv" << "を作成できません";
}

// Exit status 1, a message on standard error, and no CSV file.
void TestExport::programRefuses()
{
    QFETCH(QString, journal);
    QFETCH(QString, csv);
    QFETCH(QString, message);
    QTemporaryDir dir;
    makeKnownJournal(dir.filePath(QStringLiteral("taro.sqlite")));
    {
        QFile text(dir.filePath(QStringLiteral("text.sqlite")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("time,dan,kake\n");
    }
    QScopedPointer<QProcess> p(report({QStringLiteral("--export"), dir.filePath(csv), dir.filePath(journal)}));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 1);
    QVERIFY2(QString::fromUtf8(p->readAllStandardError()).contains(message), qPrintable(message));
    QVERIFY(!QFile::exists(dir.filePath(csv)));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.sqlite"))));
}

QTEST_GUILESS_MAIN(TestExport)
#include "test_export.moc"
