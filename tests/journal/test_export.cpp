// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The CSV export: the exact bytes for a known journal, through the function
// and through `kuku99-report --export`, which needs no display; what the
// program refuses to write over; and `kuku99-report --pdf`, which needs no
// display either (its text read back with pdftotext).
#include "historymaker.h"
#include "journal/history.h"
#include "readonlyfolder.h"
#include "testfiles.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Builds journals with HistoryMaker, exports them through exportCsv() or by starting kuku99-report
// as a separate process, and compares the output, the exit status and the message.
// makeKnownJournal() and KnownCsv belong together: each answer written by the one is a row of the
// other, so a change to either needs the same change in its partner. For the refusals,
// journalTarget() prepares a forbidden target and files() records a folder before and after the
// run. The program is looked up in the folder named by KUKU_BUILD, which has to be set.
const QDateTime Japan(QDate(2026, 12, 15), QTime(9, 30, 0, 123), QTimeZone(9 * 3600));

// A session with a test run and a redo, and answers made in other time zones.
void makeKnownJournal(const QString &path)
{
    HistoryMaker m(path);
    QVERIFY(m.ok());
    m.sessionStart(Japan);
    m.answer(Japan, 3, 4, QStringLiteral("12"), JournalResult::Right, 2100, JournalMode::Free);
    // Marks for sessions, runs and redos share the table with the answers but give no CSV row. A
    // run shows only in the mode column of its answers.
    m.runBegin(Japan.addSecs(4), JournalMode::Test);
    // 09:30:00.123 plus 4877 ms is exactly 09:30:05.000, so the export has to write out three
    // zeros. The redo below lands on 09:30:09.999 in the same way.
    m.answer(Japan.addMSecs(4877), 7, 8, QStringLiteral("54"), JournalResult::Wrong, 4300, JournalMode::Test);
    m.runEnd(Japan.addSecs(6));
    m.redoBegin(Japan.addSecs(7));
    // The null text of a shown answer comes out as an empty CSV field, giving two commas in a row.
    m.answer(Japan.addMSecs(9876), 7, 8, QString(), JournalResult::Shown, 9000, JournalMode::Redo);
    m.redoEnd(Japan.addSecs(11));
    m.sessionEnd(Japan.addSecs(12));
    // From here on the answers are no later than those above, and the last one is months earlier.
    // KnownCsv lists them in the order of writing, so the export must not sort by time.
    m.answer(QDateTime(QDate(2026, 12, 14), QTime(19, 30), QTimeZone(-5 * 3600)), 9, 9, QStringLiteral("81"),
             JournalResult::Right, 700, JournalMode::Random);
    m.answer(QDateTime(QDate(2026, 12, 15), QTime(0, 30), QTimeZone::utc()), 6, 7, QStringLiteral("43"),
             JournalResult::Wrong, 1000, JournalMode::Free);
    // An offset that is not a whole hour, and a time on screen of 0. Zero is a known time and is
    // exported as 0; only a negative one would be stored as NULL.
    m.answer(QDateTime(QDate(2026, 1, 1), QTime(6, 0), QTimeZone(5 * 3600 + 45 * 60)), 2, 3, QStringLiteral("5"),
             JournalResult::Wrong, 0, JournalMode::Free);
    // The destructor would commit too, but could not report a failure. When this function returns
    // the connection is closed, so the program under test finds a finished file.
    QVERIFY(m.commit());
}

// A byte-order mark and CR LF, as Excel on a Japanese Windows reads it.
const QByteArray KnownCsv = "\xEF\xBB\xBF"
                            "time,dan,kake,typed,result,ms,mode\r\n"
                            "2026-12-15T09:30:00.123+09:00,3,4,12,right,2100,free\r\n"
                            "2026-12-15T09:30:05.000+09:00,7,8,54,wrong,4300,test\r\n"
                            "2026-12-15T09:30:09.999+09:00,7,8,,shown,9000,redo\r\n"
                            "2026-12-14T19:30:00.000-05:00,9,9,81,right,700,random\r\n"
                            "2026-12-15T00:30:00.000+00:00,6,7,43,wrong,1000,free\r\n"
                            "2026-01-01T06:00:00.000+05:45,2,3,5,wrong,0,free\r\n";

// The report program as a shell would start it, with no display at all.
QProcess *report(const QStringList &args, const QString &dataHome = QString())
{
    // The caller owns the returned process and wraps it in a QScopedPointer. It is handed back
    // after 30 seconds at the latest, finished or not.
    auto *p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A platform chosen for the test run, such as offscreen, would hide that the program needs a
    // display, so this variable goes too.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!dataHome.isEmpty()) {
        // With "/x/data" as data home the settings are looked for under "/x/config". Without a
        // data home the environment of the test run stays in force.
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        // The settings file beside it, not the user's own.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(dataHome).path() + QStringLiteral("/config"));
    }
    p->setProcessEnvironment(env);
    p->start(qEnvironmentVariable("KUKU_BUILD") + QStringLiteral("/kuku99-report"), args);
    p->waitForFinished(30000);
    return p;
}

} // namespace

// Most tests come in pairs, in which the _data slot supplies the rows and the slot of the same
// name runs once per row. Tests of the program start it through report(), except
// fullDiskIsNoSuccess(), which needs a shell around it to limit the file size.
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
    void neverOverAJournal_data();
    void neverOverAJournal();
    void pdf_data();
    void pdf();
    void pdfRefuses_data();
    void pdfRefuses();
    void onlyOntoAPlainFile_data();
    void onlyOntoAPlainFile();
    void fullDiskIsNoSuccess_data();
    void fullDiskIsNoSuccess();
};

void TestExport::timeText_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("Japan, milliseconds") << Japan << "2026-12-15T09:30:00.123+09:00";
    QTest::newRow("UTC is +00:00, not Z") << QDateTime(QDate(2026, 12, 15), QTime(0, 0), QTimeZone::utc())
                                          << "2026-12-15T00:00:00.000+00:00";
    // The offset is -12600 seconds, written as -03:30. In UTC this moment already lies in 2027, so
    // the date has to be worked out after the offset is applied.
    QTest::newRow("west of UTC, day before in UTC+0")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999), QTimeZone(-3 * 3600 - 30 * 60))
        << "2026-12-31T23:59:59.999-03:30";
    // This is 14:00:00.005 UTC, or -35999995 ms since 1970. Splitting a negative count must round
    // downwards, or the 5 ms come out wrong.
    QTest::newRow("before 1970") << QDateTime(QDate(1969, 12, 31), QTime(23, 0, 0, 5), QTimeZone(9 * 3600))
                                 << "1969-12-31T23:00:00.005+09:00";
    QTest::newRow("a leap day") << QDateTime(QDate(2024, 2, 29), QTime(12, 0), QTimeZone(9 * 3600))
                                << "2024-02-29T12:00:00.000+09:00";
    // In UTC it is still 29 February, 16:02:03.004. Adding nine hours has to carry over the end of
    // a leap February.
    QTest::newRow("the day after a leap day, UTC still before it")
        << QDateTime(QDate(2028, 3, 1), QTime(1, 2, 3, 4), QTimeZone(9 * 3600)) << "2028-03-01T01:02:03.004+09:00";
    // Years divisible by 100 are leap years only if 400 divides them too, so 2100 is not one and
    // 2000, in the next row, is.
    QTest::newRow("2100 has no 29 February") << QDateTime(QDate(2100, 3, 1), QTime(0, 0), QTimeZone(-14 * 3600))
                                             << "2100-03-01T00:00:00.000-14:00";
    QTest::newRow("2000 has one") << QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59, 999), QTimeZone(14 * 3600))
                                  << "2000-02-29T23:59:59.999+14:00";
    QTest::newRow("the last moment a journal holds")
        << QDateTime(QDate(2200, 12, 31), QTime(23, 59, 59, 999), QTimeZone(5 * 3600 + 45 * 60))
        << "2200-12-31T23:59:59.999+05:45";
}

void TestExport::timeText()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    // The function takes the two numbers a journal stores, the ms since 1970 and the offset in
    // seconds, and not a QDateTime.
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
        // The journal holds a session mark and no answers. The end of the block destroys the
        // maker, which commits and closes the file before it is read.
        HistoryMaker m(path);
        m.sessionStart(Japan);
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY(exportCsv(path, out, &error));
    QCOMPARE(out.data(), QByteArray("\xEF\xBB\xBFtime,dan,kake,typed,result,ms,mode\r\n"));
}

void TestExport::program_data()
{
    QTest::addColumn<QString>("how");
    // The word in this column selects the branches in program(): where the journal lies, what is
    // at the target beforehand and how the program is called.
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
    // Declared after the temporary folder and therefore destroyed before it. The folder must be
    // writable again by then, or its content could not be removed.
    std::unique_ptr<ReadOnlyFolder> stick;
    if (how == QLatin1String("readonly")) {
        // The journal has to be written before the folder is locked. It is in WAL mode, for which
        // SQLite normally creates files beside the database, and that is just what this folder
        // prevents.
        stick = std::make_unique<ReadOnlyFolder>(QFileInfo(journal).absolutePath());
        if (!stick->holds())
            QSKIP("this machine offers no way to make a folder read-only for this user");
    }
    const QString csv = dir.filePath(QStringLiteral("answers.csv"));
    if (how == QLatin1String("replace")) {
        QFile old(csv);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Much longer than the CSV, so any rest of the old content left behind by the export would
        // show in the comparison.
        old.write(QByteArray(100000, 'x'));
    }
    // A "-" in place of the file name sends the CSV to standard output. The journal is left out
    // below for the default case, so the program has to find the user's own in the data home.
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
    // Reading must leave nothing beside the journal, neither a -wal nor a -shm file.
    if (stick)
        QCOMPARE(QDir(QFileInfo(journal).absolutePath()).entryList(QDir::Files), QStringList{"taro.sqlite"});
}

void TestExport::programRefuses_data()
{
    QTest::addColumn<QString>("journal"); // in the temporary folder
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("message");
    // The messages are only the part that tells the reasons apart: there is no journal, it cannot
    // be exported, or the CSV cannot be created.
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
        // This file exists and has the right ending but is no database, so the refusal has to come
        // from its content.
        QFile text(dir.filePath(QStringLiteral("text.sqlite")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("time,dan,kake\n");
    }
    QScopedPointer<QProcess> p(report({QStringLiteral("--export"), dir.filePath(csv), dir.filePath(journal)}));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 1);
    QVERIFY2(QString::fromUtf8(p->readAllStandardError()).contains(message), qPrintable(message));
    QVERIFY(!QFile::exists(dir.filePath(csv)));
    // SQLite creates a missing database when it opens one for writing, so a mistyped journal name
    // could leave an empty file behind.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.sqlite"))));
}

namespace {

// What `how` makes of the temporary folder for the journal at `journal`: the
// file name the report is told to write to. Every way leads to a journal.
QString journalTarget(const QString &how, const QTemporaryDir &dir, const QString &journal)
{
    if (how == QLatin1String("the journal itself"))
        return journal;
    // Needs the folder "sub", which the calling test makes. The text of this path differs from the
    // journal's, so comparing the strings would not recognise it.
    if (how == QLatin1String("the journal by another path"))
        return dir.filePath(QStringLiteral("sub/../taro.sqlite"));
    if (how == QLatin1String("a link to the journal")) {
        QFile::link(journal, dir.filePath(QStringLiteral("link.csv")));
        return dir.filePath(QStringLiteral("link.csv"));
    }
    if (how == QLatin1String("a hard link to the journal")) {
        // A hard link has a path of its own and is no symbolic link that could be followed. Only
        // the identity of the file, its device and inode, shows that it is the journal.
        const QString hard = dir.filePath(QStringLiteral("hard.csv"));
        ::link(QFile::encodeName(journal).constData(), QFile::encodeName(hard).constData());
        return hard;
    }
    if (how == QLatin1String("another child's journal"))
        return dir.filePath(QStringLiteral("hanako.sqlite"));
    if (how == QLatin1String("the journal's -wal file"))
        return journal + QStringLiteral("-wal");
    if (how == QLatin1String("the journal's side queue")) {
        // What the drill could not write at its close, kept for its next start.
        QFile queue(journal + QStringLiteral("-queue"));
        // The text is 12 bytes long. A failed or short write returns an empty name, which the
        // caller's check rejects, as it does for a word not known here.
        if (!queue.open(QIODevice::WriteOnly) || queue.write("kept answers") != 12)
            return QString();
        return queue.fileName();
    }
    return QString();
}

// One string per file, in order of name: the name and the first 32 bytes as 64 hex digits. Two
// such lists are equal only if no file was added, removed or renamed and none differs in those
// bytes.
QStringList files(const QString &folder)
{
    QStringList out;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        out << f.fileName() + QLatin1Char(' ') + QString::fromLatin1(fileBytes(f.filePath()).toHex().left(64));
    return out;
}

} // namespace

void TestExport::neverOverAJournal_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("journalNamed"); // or the user's own journal, found by itself
    QTest::addColumn<QString>("message");
    // Each of the seven targets is tried with the journal given as an argument and with the one
    // the program finds by itself, which makes 14 rows.
    for (bool named : {true, false}) {
        const char *which = named ? "named" : "own";
        QTest::addRow("%s: the journal itself", which) << "the journal itself" << named << "読んでいるきろくそのもの";
        QTest::addRow("%s: another path", which) << "the journal by another path" << named << "読んでいるきろくそのもの";
        QTest::addRow("%s: a link", which) << "a link to the journal" << named << "読んでいるきろくそのもの";
        QTest::addRow("%s: a hard link", which) << "a hard link to the journal" << named << "読んでいるきろくそのもの";
        // This target is not the journal being read, so the message is a different one and speaks
        // of SQLite. The -wal file and the queue have a third message, that they are part of the
        // journal.
        QTest::addRow("%s: another journal", which) << "another child's journal" << named << "SQLite";
        QTest::addRow("%s: its -wal file", which) << "the journal's -wal file" << named << "きろくの一部";
        QTest::addRow("%s: its side queue", which) << "the journal's side queue" << named << "きろくの一部";
    }
}

// `--export taro.sqlite` (meant as "export taro"), `--export x.sqlite
// x.sqlite`, or the user's own journal named as the CSV: refused with a
// message and status 1, and every file as it was, byte for byte.
void TestExport::neverOverAJournal()
{
    QFETCH(QString, how);
    QFETCH(bool, journalNamed);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    QDir().mkpath(dir.filePath(QStringLiteral("data/Rimpo/kuku99")));
    const QString journal = journalNamed ? dir.filePath(QStringLiteral("taro.sqlite"))
                                         : dir.filePath(QStringLiteral("data/Rimpo/kuku99/journal.sqlite"));
    makeKnownJournal(journal);
    makeKnownJournal(dir.filePath(QStringLiteral("hanako.sqlite")));
    // For the user's own journal, taro.sqlite is a link to it. That way "sub/../taro.sqlite" leads
    // to the journal being read in both halves of the table.
    if (!journalNamed)
        QVERIFY(QFile::link(journal, dir.filePath(QStringLiteral("taro.sqlite"))));
    {
        // A -wal file beside the journal, as while the program runs.
        QFile wal(journal + QStringLiteral("-wal"));
        QVERIFY(wal.open(QIODevice::WriteOnly));
        // 8 bytes and 24 zeros make 32, as many as files() records, so the comparison covers this
        // file completely.
        wal.write(QByteArray::fromHex("377f0682002de218") + QByteArray(24, '\0'));
    }
    const QString target = journalTarget(how, dir, journal);
    QVERIFY(!target.isEmpty());
    // Taken after journalTarget() has made its links and files, so these count as present. With a
    // named journal both lists show the same folder; otherwise the second one covers the data
    // folder.
    const QStringList before = files(dir.path()) + files(QFileInfo(journal).absolutePath());
    QStringList args{QStringLiteral("--export"), target};
    if (journalNamed)
        args << journal;
    QScopedPointer<QProcess> p(report(args, dir.filePath(QStringLiteral("data"))));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 1);
    const QString said = QString::fromUtf8(p->readAllStandardError());
    QVERIFY2(said.contains(message), qPrintable(said));
    QCOMPARE(files(dir.path()) + files(QFileInfo(journal).absolutePath()), before);
    // The literal needs its length, because the 16 bytes at the start of an SQLite file end with a
    // zero byte.
    QCOMPARE(fileBytes(journal).left(16), QByteArray("SQLite format 3\0", 16));
    // Still a journal, with all its answers.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY2(exportCsv(journal, out, &error), qPrintable(error));
    QCOMPARE(out.data(), KnownCsv);
}

void TestExport::pdf_data()
{
    // after --pdf FILE; %j the journal, %d its folder, %2 the journal of child 2 of
    // this computer (はなこ in the settings file)
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("lines"); // each a line's words, "|" between them
    // The known journal has far too few answers for any of the 81 facts to count as fluent, hence
    // the 0.
    QTest::newRow("a journal, 「いま」") << QStringList{"%j"}
                                     << QStringList{"tarouの九九のきろく", "九九の表", "これまでのすべての答えから",
                                                    "81のうち すらすら 0", "まだにがてな九九",
                                                    "日ごとのきろく", "練習したとき"};
    // The session has three answers, one of them right, hence 33%. Its 3.2 seconds come from 2.1
    // and 4.3 alone, as the time of the shown answer is left out. For the same reason the redo,
    // whose one answer was shown, has a dash.
    QTest::newRow("the user's own journal, all of it")
        << QStringList{"--period", "all"}
        << QStringList{"九九のきろく", "九九の表", "2026年1月1日（木）〜2026年12月15日（火）",
                       "2026年12月15日（火）|9:30〜9:30|3回|33%|3.2秒", "テスト|9:30〜9:30|1回|0%|4.3秒",
                       "×なおし|9:30〜9:30|1回|0%|—", "練習|1回|100%|2.1秒"};
    // Days follow the offset stored with each answer. The one of 14 December, 19:30 at -05:00, is
    // already 15 December in Japan and would make five answers; by its own date it stays outside,
    // which leaves four.
    QTest::newRow("a span of dates") << QStringList{"%j", "--period", "2026-12-15..2026-12-15"}
                                     << QStringList{"2026年12月15日（火）", "答えた回数 4回",
                                                    "12月15日（火）の答えだけから"};
    // All six answers belong to one child, whose name is taken from the file name, tarou.sqlite.
    QTest::newRow("a class folder") << QStringList{"%d", "--period", "all"}
                                    << QStringList{"クラスの九九のきろく（1人）", "tarou|6回"};
    QTest::newRow("a page per child of a class folder")
        << QStringList{"%d", "--per-child", "--period", "all"}
        << QStringList{"tarouの九九のきろく", "期間：ぜんぶ", "作成日", "81のうち すらすら 0", "つぎに：", "九九の表",
                       "まだにがてな九九"};
    QTest::newRow("a journal of this computer's child, by its path: titled with the name")
        << QStringList{"%2"} << QStringList{"はなこの九九のきろく"};
}

// Without a display: no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM.
void TestExport::pdf()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("class")));
    QDir().mkpath(dir.filePath(QStringLiteral("data/Rimpo/kuku99")));
    const QString journal = dir.filePath(QStringLiteral("class/tarou.sqlite"));
    makeKnownJournal(journal);
    // A plain copy is complete here because makeKnownJournal() has closed its connection, and
    // SQLite moves the content of the -wal file into the database when the last connection closes.
    QVERIFY(QFile::copy(journal, dir.filePath(QStringLiteral("data/Rimpo/kuku99/journal.sqlite"))));
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QStringList all{QStringLiteral("--pdf"), pdf};
    const QString second = dir.filePath(QStringLiteral("data/Rimpo/kuku99/journal-2.sqlite"));
    QVERIFY(QFile::copy(journal, second));
    // Only this row gets a settings file. The others run without one, so the user's own journal
    // has no child's name in its title.
    if (args.contains(QStringLiteral("%2"))) {
        QDir().mkpath(dir.filePath(QStringLiteral("config/Rimpo")));
        writeBytes(dir.filePath(QStringLiteral("config/Rimpo/kuku99.ini")),
                   "[General]\nchild=1\n[children]\n1=\xE3\x81\x9F\xE3\x82\x8D\xE3\x81\x86\n"
                   "2=\xE3\x81\xAF\xE3\x81\xAA\xE3\x81\x93\n");
    }
    // Taken by value because replace() changes the string in place.
    for (QString a : args)
        all << a.replace(QStringLiteral("%j"), journal)
                   .replace(QStringLiteral("%d"), dir.filePath(QStringLiteral("class")))
                   .replace(QStringLiteral("%2"), second);
    QScopedPointer<QProcess> p(report(all, dir.filePath(QStringLiteral("data"))));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
    QVERIFY(fileBytes(pdf).startsWith("%PDF-"));
    const QString text = pdfText(pdf);
    // The words between the bars are passed to hasLine() as a list, so a table row can be checked
    // without fixing the space between its columns.
    for (const QString &line : lines)
        QVERIFY2(hasLine(text, line.split(QLatin1Char('|'))), qPrintable(line + QStringLiteral("\nin:\n") + text));
}

void TestExport::pdfRefuses_data()
{
    QTest::addColumn<QStringList>("args"); // %j the journal, %o the PDF
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Status 1 is for a request that is well formed but fails on the files it names, status 2 for
    // a command line that makes no sense in itself. In the arguments %k is the second journal and
    // %d the folder of both.
    QTest::newRow("over the journal") << QStringList{"--pdf", "%j", "%j"} << 1 << "読んでいるきろくそのもの";
    QTest::newRow("over another journal") << QStringList{"--pdf", "%k", "%j"} << 1 << "SQLite";
    QTest::newRow("a journal that is not there") << QStringList{"--pdf", "%o", "%j.none"} << 1 << "がありません";
    QTest::newRow("from after to") << QStringList{"--pdf", "%o", "%j", "--period", "2026-12-15..2026-12-01"} << 2
                                   << "はじめの日がおわりの日よりあと";
    QTest::newRow("a period it does not know") << QStringList{"--pdf", "%o", "%j", "--period", "week"} << 2
                                               << "期間 week がわかりません";
    QTest::newRow("two journals") << QStringList{"--pdf", "%o", "%j", "%k"} << 2 << "一つだけ";
    QTest::newRow("an option it does not know") << QStringList{"--pfd", "%o"} << 2 << "pfd";
    QTest::newRow("with --export") << QStringList{"--pdf", "%o", "--export", "x.csv"} << 2 << "いっしょには";
    QTest::newRow("a page per child of one journal") << QStringList{"--pdf", "%o", "%j", "--per-child"} << 1
                                                     << "クラスのフォルダをえらんでください";
    QTest::newRow("a page per child without --pdf") << QStringList{"%d", "--per-child"} << 2 << "--pdf といっしょに";
    // The target is named only as the PDF, not as a journal to read. It has to be recognised as
    // one of the journals in the class folder.
    QTest::newRow("a page per child over a journal of the class") << QStringList{"--pdf", "%j", "%d", "--per-child"} << 1
                                                                  << "読んでいるきろくそのもの";
}

// A status other than 0, a message on standard error, no PDF, and the
// journals as they were.
void TestExport::pdfRefuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("taro.sqlite"));
    const QString other = dir.filePath(QStringLiteral("hanako.sqlite"));
    makeKnownJournal(journal);
    makeKnownJournal(other);
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QStringList all;
    for (QString a : args)
        all << a.replace(QStringLiteral("%j"), journal)
                   .replace(QStringLiteral("%k"), other)
                   .replace(QStringLiteral("%o"), pdf)
                   .replace(QStringLiteral("%d"), dir.path());
    // One list serves for both promises: a PDF left behind would add an entry, and a damaged
    // journal would change one.
    const QStringList before = files(dir.path());
    QScopedPointer<QProcess> p(report(all));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), status);
    const QString said = QString::fromUtf8(p->readAllStandardError());
    QVERIFY2(said.contains(message), qPrintable(said));
    QCOMPARE(files(dir.path()), before);
}

void TestExport::onlyOntoAPlainFile_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("what");
    // Two options and five kinds of target give ten rows.
    for (const char *option : {"--export", "--pdf"})
        for (const char *what : {"a named pipe", "a device", "a link to a device", "a folder", "a link leading nowhere"})
            QTest::addRow("%s onto %s", option, what) << option << what;
}

// A device (`--pdf /dev/full` as root would replace the device file) or a
// named pipe (looking into it waits for a writer for ever) is refused at
// once, with a message and status 1, and left as it was; so are a folder and
// a link that leads nowhere (writing would make a file where the link points).
// The devices are made in the test's own folder: a planted fault must not
// replace the computer's own.
void TestExport::onlyOntoAPlainFile()
{
    QFETCH(QString, option);
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("taro.sqlite"));
    makeKnownJournal(journal);
    const QString target = dir.filePath(QStringLiteral("out"));
    // The POSIX calls below need the path as bytes in the encoding of the file system.
    const QByteArray native = QFile::encodeName(target);
    const QString device = dir.filePath(QStringLiteral("null"));
    // Matches both "a device" and "a link to a device". The node is a character device with the
    // numbers 1 and 3, the null device on Linux, and creating it takes root rights; without them
    // these rows are skipped.
    if (what.contains(QLatin1String("device"))) {
        if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device file needs root");
    }
    // Each branch puts something other than a plain file at the target. A device is moved there by
    // renaming, which keeps the node itself, while the last branch makes the folder of the link's
    // goal but not the goal.
    if (what == QLatin1String("a named pipe"))
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    else if (what == QLatin1String("a device"))
        QVERIFY(QFile::rename(device, target));
    else if (what == QLatin1String("a link to a device"))
        QVERIFY(QFile::link(device, target));
    else if (what == QLatin1String("a folder"))
        QVERIFY(QDir().mkdir(target));
    else if (what == QLatin1String("a link leading nowhere"))
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("elsewhere")))
                && QFile::link(dir.filePath(QStringLiteral("elsewhere/made.csv")), target));
    // lstat() looks at a link itself and does not follow it, so it also works where the link leads
    // nowhere, and a link replaced by a file would be noticed.
    struct stat before {};
    QCOMPARE(::lstat(native.constData(), &before), 0);

    QScopedPointer<QProcess> p(report({option, target, journal}));
    QCOMPARE(p->state(), QProcess::NotRunning); // no wait for a writer
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 1);
    const QString said = QString::fromUtf8(p->readAllStandardError());
    QVERIFY2(said.contains(QDir::toNativeSeparators(target)), qPrintable(said));
    struct stat after {};
    QCOMPARE(::lstat(native.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    // A file written elsewhere and renamed over the target would have another inode, even if its
    // type and mode were the same.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
    // For the link that leads nowhere: opening it for writing would have created this file. In the
    // other rows it cannot exist, as its folder is not made.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere/made.csv"))));
}

void TestExport::fullDiskIsNoSuccess_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--export") << QStringLiteral("--export");
    QTest::newRow("--pdf") << QStringLiteral("--pdf");
}

// A file that runs out of room (the largest file a process may write, as on
// a full disk) is reported with status 1, and the earlier file stays whole.
void TestExport::fullDiskIsNoSuccess()
{
    QFETCH(QString, option);
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("taro.sqlite"));
    {
        // Some pages of CSV.
        HistoryMaker m(journal);
        // A CSV row here is 54 bytes long, so 200 of them come to more than 10 KB, well past the
        // limit of 1024 bytes set below.
        for (int i = 0; i < 200; ++i)
            m.answer(Japan.addSecs(i), i % 9 + 1, i / 9 % 9 + 1, QStringLiteral("12"), JournalResult::Wrong, 2100,
                     JournalMode::Free);
        QVERIFY(m.commit());
    }
    const QString target = dir.filePath(QStringLiteral("out"));
    {
        // At 17 bytes this file fits under the limit. It is written by the test process, to which
        // the limit does not apply.
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier file\n");
    }
    // The shell ignores the signal of a file grown too large, so that the
    // program sees the failed write, as on a full disk; the limit is more
    // than the earlier file and less than what is written.
    auto *p = new QProcess;
    QScopedPointer<QProcess> owner(p);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p->setProcessEnvironment(env);
    // The word after the script becomes $0, and "$@" passes on the rest, from the program's path
    // to the journal. An ignored signal stays ignored across exec, and since exec replaces the
    // shell, the exit status is the program's own.
    p->start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$@\""),
                                      QStringLiteral("bash"),
                                      qEnvironmentVariable("KUKU_BUILD") + QStringLiteral("/kuku99-report"), option,
                                      target, journal});
    // Here a program that does not end in time fails the test at once.
    QVERIFY(p->waitForFinished(30000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 1);
    const QString said = QString::fromUtf8(p->readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("書き込めません")), qPrintable(said));
    // Emptying the target before the new content is complete would already lose this text.
    QCOMPARE(fileBytes(target), QByteArray("the earlier file\n"));
}

// Uses QCoreApplication, so the test program itself needs no display either.
QTEST_GUILESS_MAIN(TestExport)
#include "test_export.moc"
