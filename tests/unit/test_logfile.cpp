// Writing the record log to RecLog.txt: Shift-JIS bytes, CR LF after every
// line, and the earlier file replaced whole or left as it was.
#include "platform/logfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Lets this process write at most `bytes` bytes into any one file while it
// lives, the way a disk that fills up part way stops a write.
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
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

class TestLogFile : public QObject {
    Q_OBJECT
private slots:
    void encoding_data();
    void encoding();
    void replacesAnEarlierFile();
    void missingFolder();
    void failedWriteKeepsEarlierFile();
};

void TestLogFile::encoding_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no lines") << QStringList() << QByteArray();
    QTest::newRow("one empty line") << QStringList{QString()} << QByteArray("\r\n");
    QTest::newRow("answer marks")
        << QStringList{QStringLiteral("5 : 3 * 4 = 12 -> \u25CB"), QStringLiteral("6 : 7 * 8 = 54 -> \u00D7"),
                       QStringLiteral("7 : 2 * 3 =  -> \u25A1")}
        << QByteArray("5 : 3 * 4 = 12 -> \x81\x9B\r\n"
                      "6 : 7 * 8 = 54 -> \x81\x7E\r\n"
                      "7 : 2 * 3 =  -> \x81\xA0\r\n");
    QTest::newRow("kana and kanji in brackets")
        << QStringList{QStringLiteral("2026/12/05 9:03:07 [スタート]"), QStringLiteral("x [\u00D7なおし]"),
                       QStringLiteral("x [テ開始]")}
        << QByteArray("2026/12/05 9:03:07 [\x83\x58\x83\x5E\x81\x5B\x83\x67]\r\n"
                      "x [\x81\x7E\x82\xC8\x82\xA8\x82\xB5]\r\n"
                      "x [\x83\x65\x8A\x4A\x8E\x6E]\r\n");
}

void TestLogFile::encoding()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeRecLog(lines), bytes);
}

void TestLogFile::replacesAnEarlierFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("RecLog.txt"));
    writeBytes(path, QByteArray(4096, 'z'));

    const QStringList lines{QStringLiteral("2026/12/05 9:03:07 [スタート]"), QStringLiteral("2026/12/05 9:04:00 [エンド]")};
    QString error = QStringLiteral("untouched");
    QVERIFY(writeRecLog(path, lines, &error));
    QCOMPARE(readAll(path), encodeRecLog(lines));
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("RecLog.txt")});
}

void TestLogFile::missingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("no such folder/RecLog.txt"));
    QString error;
    QVERIFY(!writeRecLog(path, {QStringLiteral("a")}, &error));
    QCOMPARE(error, QStringLiteral("ファイル %1 を作成できません").arg(path));
    QVERIFY(!QFile::exists(path));
}

void TestLogFile::failedWriteKeepsEarlierFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("RecLog.txt"));
    const QByteArray earlier("earlier run\r\n");
    writeBytes(path, earlier);

    QStringList lines;
    for (int i = 1; i <= 2000; ++i)
        lines << QStringLiteral("%1 : 9 * 9 = 81 -> \u25CB").arg(i);
    QString error;
    bool written;
    {
        FileSizeLimit limit(100);
        written = writeRecLog(path, lines, &error);
    }
    QVERIFY(!written);
    QCOMPARE(error, QStringLiteral("ストリームへの書き込みエラー"));
    QCOMPARE(readAll(path), earlier);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("RecLog.txt")});
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "test_logfile.moc"
