// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing the record log to RecLog.txt: Shift-JIS bytes, CR LF after every
// line, and the earlier file replaced whole or left as it was, on a really
// full disk too.
#include "platform/logfile.h"

#include "childprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>

// The bytes RecLog.txt must hold for these lines.
static QByteArray fileBytes(const QStringList &lines)
{
    // Uses the program's own encoder, so tests that compare with this check the writing only;
    // encoding() checks the bytes against literals. A failure here ends the test program, since no
    // expected bytes would exist to compare with.
    QByteArray bytes;
    if (!encodeRecLog(lines, &bytes))
        qFatal("no code page 932 encoder");
    return bytes;
}

namespace {

// The one text expected for a full disk and for an unusable encoder alike.
const QString WriteError = QStringLiteral("ストリームへの書き込みエラー");

QString cannotCreate(const QString &path)
{
    // The path appears just as it was passed to writeRecLog, missing folders included.
    return QStringLiteral("ファイル %1 を作成できません").arg(path);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened from looking like an empty one in a
    // comparison.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // The file is closed on return, which flushes its bytes, so a caller can read it or change its
    // rights at once.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The text of a link, as written when it was made.
QString readLink(const QString &path)
{
    char buf[4096];
    // readlink does not end the text with a null byte, so the length comes from its result. It
    // returns -1 for a path that is not a link, which becomes a null string here.
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buf, sizeof buf);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buf, int(n)));
}

// The names in a folder, sorted.
QStringList entries(const QString &dir)
{
    // Hidden names and system entries are included so that a leftover temporary file or a broken
    // link shows up in the comparison.
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// A session's log: the start line, n answers, the end line.
QStringList session(int answers)
{
    // The list has answers + 2 lines, and the marks are two bytes each once encoded: session(3)
    // comes to 126 bytes.
    QStringList lines{QStringLiteral("2026/12/05 9:03:07 [スタート]")};
    for (int i = 1; i <= answers; ++i)
        lines << QStringLiteral("%1 : 9 * 9 = 81 -> \u25CB").arg(i);
    lines << QStringLiteral("2026/12/05 9:44:10 [エンド]");
    return lines;
}

// writeRecLog in a child process; "ok" or the error text.
QString writeInChild(const child::Options &options, const QString &path, const QStringList &lines)
{
    // The outcome comes back from the child as bytes, so the error text travels as UTF-8. A child
    // that gives no result yields a text that matches no expected outcome.
    const auto got = child::run(options, [&] {
        QString error;
        return writeRecLog(path, lines, &error) ? QByteArray("ok") : error.toUtf8();
    });
    return got ? QString::fromUtf8(*got) : QStringLiteral("<the child failed>");
}

// A small tmpfs mounted on a folder for as long as the object lives.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const QString &dir) : m_dir(QFile::encodeName(dir))
    {
        // A failed mount is only remembered, because mounting needs rights that the tests may not
        // have; the caller has to ask mounted() before relying on the small size.
        m_mounted = ::mount("tmpfs", m_dir.constData(), "tmpfs", 0, "size=256k,mode=0755") == 0;
    }
    ~SmallTmpfs()
    {
        // Unmounts only what this object mounted. MNT_DETACH takes the mount away even while
        // something still uses it; a folder left as a mount point could not be removed.
        if (m_mounted)
            ::umount2(m_dir.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_dir;
    bool m_mounted = false;
};

// Fills the file system that holds path until a write fails, then gives
// back room bytes.
bool fillUp(const QString &path, qint64 room)
{
    QFile filler(path);
    // Unbuffered, so that write reports a full disk directly. A buffer would accept blocks that
    // the disk has no room for.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    // Ends on a short write as well as on an error.
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    // Cutting the filler's end frees the space: room 8192 removes two blocks' worth, room 0 leaves
    // the disk full. The lower bound of 0 covers a filler smaller than room.
    return QFile::resize(path, qMax<qint64>(0, QFileInfo(path).size() - room));
}

} // namespace

// The tests that write use a temporary folder of their own. Most look at more than the result of
// writeRecLog: the bytes of the file, and the names in the folder, where a leftover helper file
// would show.
class TestLogFile : public QObject {
    Q_OBJECT
private slots:
    void encoding_data();
    void encoding();
    void unusableEncoder_data();
    void unusableEncoder();
    void replacesAnEarlierFile();
    void missingFolder();
    void fullDisk_data();
    void fullDisk();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void followsLinks_data();
    void followsLinks();
};

void TestLogFile::encoding_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    // No lines make an empty file, whereas one empty line still gets its CR LF.
    QTest::newRow("no lines") << QStringList() << QByteArray();
    QTest::newRow("one empty line") << QStringList{QString()} << QByteArray("\r\n");
    QTest::newRow("answer marks")
        << QStringList{QStringLiteral("5 : 3 * 4 = 12 -> \u25CB"), QStringLiteral("6 : 7 * 8 = 54 -> \u00D7"),
                       QStringLiteral("7 : 2 * 3 =  -> \u25A1")}
        << QByteArray("5 : 3 * 4 = 12 -> \x81\x9B\r\n"
                      "6 : 7 * 8 = 54 -> \x81\x7E\r\n"
                      "7 : 2 * 3 =  -> \x81\xA0\r\n");
    // A hex escape in C++ takes in every hex digit that follows it, so these literals rely on each
    // one being followed by a backslash or a character such as ']'.
    QTest::newRow("kana and kanji in brackets")
        << QStringList{QStringLiteral("2026/12/05 9:03:07 [スタート]"), QStringLiteral("x [\u00D7なおし]"),
                       QStringLiteral("x [テ開始]")}
        << QByteArray("2026/12/05 9:03:07 [\x83\x58\x83\x5E\x81\x5B\x83\x67]\r\n"
                      "x [\x81\x7E\x82\xC8\x82\xA8\x82\xB5]\r\n"
                      "x [\x83\x65\x8A\x4A\x8E\x6E]\r\n");
    // A locale's date in a script code page 932 lacks (Korean here) must not
    // stop the file from being written.
    QTest::newRow("characters outside code page 932 become ?")
        << QStringList{QStringLiteral("2026. 12. 5. 오후 3:04:05 [スタート]"), QStringLiteral("\U0001F600 \u25CB")}
        << QByteArray("2026. 12. 5. ?? 3:04:05 [\x83\x58\x83\x5E\x81\x5B\x83\x67]\r\n"
                      "? \x81\x9B\r\n");
}

void TestLogFile::encoding()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QByteArray got;
    QVERIFY(encodeRecLog(lines, &got));
    QCOMPARE(got, bytes);
}

void TestLogFile::unusableEncoder_data()
{
    QTest::addColumn<QByteArray>("encoding");
    // What a Qt built without ICU gives for "windows-31j".
    QTest::newRow("no such encoder") << QByteArray("no-such-encoding");
    // This encoder exists but would produce the wrong bytes, so finding an encoder by name is not
    // enough to accept it.
    QTest::newRow("an encoder that is not code page 932") << QByteArray("UTF-8");
}

void TestLogFile::unusableEncoder()
{
    QFETCH(QByteArray, encoding);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("RecLog.txt"));
    const QByteArray earlier("earlier run\r\n");
    writeBytes(path, earlier);

    QString error;
    // The fourth argument names the encoder to use; the other tests leave it at its default.
    QVERIFY(!writeRecLog(path, session(3), &error, encoding.constData()));
    QCOMPARE(error, WriteError);
    // The encoding has to fail before the earlier file is touched.
    QCOMPARE(readAll(path), earlier);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("RecLog.txt")});
}

void TestLogFile::replacesAnEarlierFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("RecLog.txt"));
    // Far longer than the two lines written below, so any old bytes left after the new text would
    // show.
    writeBytes(path, QByteArray(4096, 'z'));
    // The new file keeps the access rights the family gave the earlier one.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    const QStringList lines{QStringLiteral("2026/12/05 9:03:07 [スタート]"), QStringLiteral("2026/12/05 9:04:00 [エンド]")};
    QString error = QStringLiteral("untouched");
    QVERIFY(writeRecLog(path, lines, &error));
    QCOMPARE(readAll(path), fileBytes(lines));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits from st_mode. 0640 is read and write for the owner and
    // read for the group, as set above.
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    // Nothing but the file itself is left in the folder.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("RecLog.txt")});
}

void TestLogFile::missingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("no such folder/RecLog.txt"));
    QString error;
    QVERIFY(!writeRecLog(path, {QStringLiteral("a")}, &error));
    // A missing folder is reported as a file that cannot be created, and it is not made on the
    // way.
    QCOMPARE(error, cannotCreate(path));
    QVERIFY(!QFile::exists(path));
}

void TestLogFile::fullDisk_data()
{
    QTest::addColumn<bool>("tmpfs");    // a full tmpfs, or a file size limit
    QTest::addColumn<int>("answers");   // the log's size
    QTest::addColumn<qint64>("room");   // bytes that still fit
    // A short session's log fits in any write buffer: the bytes only meet
    // the disk when the file is closed.
    QTest::newRow("size limit: a short session, no room") << false << 3 << qint64(0);
    // The log is 126 bytes and the limit 125, so only the last byte fails to fit and a nearly
    // complete write still has to count as an error.
    QTest::newRow("size limit: a short session, one byte short") << false << 3 << qint64(fileBytes(session(3)).size() - 1);
    // 4000 answers come to about 99 KB: well over the 8 KB of room, yet small enough for the 256
    // KB tmpfs once the filler is gone.
    QTest::newRow("size limit: a long log, full after 8 KB") << false << 4000 << qint64(8192);
    QTest::newRow("full tmpfs: a short session") << true << 3 << qint64(0);
    QTest::newRow("full tmpfs: a long log, 8 KB free") << true << 4000 << qint64(8192);
}

void TestLogFile::fullDisk()
{
    QFETCH(bool, tmpfs);
    QFETCH(int, answers);
    QFETCH(qint64, room);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Declared after dir so that it is destroyed first: the tmpfs has to be unmounted before the
    // temporary folder can be removed.
    std::unique_ptr<SmallTmpfs> mount;
    if (tmpfs) {
        mount = std::make_unique<SmallTmpfs>(dir.path());
        if (!mount->mounted())
            QSKIP("a tmpfs cannot be mounted here (needs root); the size-limit rows cover a full disk");
    }
    const QString path = dir.filePath(QStringLiteral("RecLog.txt"));
    // Written after the mount, which would hide files already in the folder, and before the disk
    // is filled. Two answers make it differ from the logs written later.
    const QByteArray earlier = fileBytes(session(2));
    writeBytes(path, earlier);
    const QString filler = dir.filePath(QStringLiteral("filler"));
    child::Options options;
    // The tmpfs rows run out of real space, while the others give a size limit to the child alone,
    // so the test program can still write.
    if (tmpfs)
        QVERIFY(fillUp(filler, room));
    else
        options.fileSizeLimit = rlim_t(room);

    QStringList lines = session(answers);
    QCOMPARE(writeInChild(options, path, lines), WriteError);
    QCOMPARE(readAll(path), earlier);
    // Besides the filler only the earlier file may remain; a half-written new file would take up
    // space on a disk that is already full.
    QStringList expected{QStringLiteral("RecLog.txt")};
    if (tmpfs)
        expected << QStringLiteral("filler");
    expected.sort();
    QCOMPARE(entries(dir.path()), expected);

    // Space freed: the next close writes every line, both end lines included.
    QFile::remove(filler);
    lines << QStringLiteral("2026/12/05 9:45:00 [エンド]");
    QString error;
    // Called in the test program itself, where the child's size limit does not apply.
    QVERIFY2(writeRecLog(path, lines, &error), qPrintable(error));
    QCOMPARE(readAll(path), fileBytes(lines));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("RecLog.txt")});
}

void TestLogFile::readOnlyFolder_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<int>("answers");
    QTest::addColumn<qint64>("room");     // the file size limit
    QTest::addColumn<QString>("outcome"); // "written", "cannot create", "write error"
    // The cast is undone by rlim_t(room) in readOnlyFolder, so the child receives the unlimited
    // value unchanged.
    const qint64 any = qint64(RLIM_INFINITY);
    // Without a folder to make a new file in, the file is written over.
    QTest::newRow("read-only folder, writable file: written in place, shorter than before")
        << false << true << true << 3 << any << "written";
    QTest::newRow("read-only folder, writable file: written in place, longer than before")
        << false << true << true << 2000 << any << "written";
    // The limit of 100 bytes lies far below the earlier file's 4098. Writing from the top before
    // checking for room would spoil its first 100 bytes and then fail.
    QTest::newRow("read-only folder, writable file, full disk: the earlier file stays")
        << false << true << true << 2000 << qint64(100) << "write error";
    QTest::newRow("read-only folder, read-only file") << false << true << false << 3 << any << "cannot create";
    QTest::newRow("read-only folder, no file") << false << false << false << 3 << any << "cannot create";
    // Folder rights alone would allow a new file to be renamed over this one, but the file's own
    // read-only mark has to be respected.
    QTest::newRow("writable folder, read-only file") << true << true << false << 3 << any << "cannot create";
}

void TestLogFile::readOnlyFolder()
{
    QFETCH(bool, folderWritable);
    QFETCH(bool, fileExists);
    QFETCH(bool, fileWritable);
    QFETCH(int, answers);
    QFETCH(qint64, room);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("RecLog.txt"));
    // 4098 bytes: longer than the 126 of a 3-answer log and shorter than the roughly 49 KB of a
    // 2000-answer one, so writing in place has to shrink the file in one row and grow it in
    // another.
    const QByteArray earlier = QByteArray(4096, 'z') + "\r\n";
    // The file is made while the folder is still writable.
    if (fileExists) {
        writeBytes(path, earlier);
        QVERIFY(QFile::setPermissions(path, fileWritable ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner));
    }
    child::giveToOrdinaryUser(dir.path());
    // Read and execute rights stay in all rows, so the file can still be reached and only making
    // new entries is barred.
    const QFile::Permissions folderMode = QFile::ReadOwner | QFile::ExeOwner | (folderWritable ? QFile::WriteOwner : QFile::Permissions());
    QVERIFY(QFile::setPermissions(dir.path(), folderMode));

    const QStringList lines = session(answers);
    child::Options options;
    // Root is not held back by these permission bits, so the rows only mean something when the
    // child writes as an ordinary user.
    options.ordinaryUser = true;
    options.fileSizeLimit = rlim_t(room);
    const QString got = writeInChild(options, path, lines);
    // Restored before the checks, because a failing one leaves the method at once and the
    // temporary folder must still be removable.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    if (outcome == QLatin1String("written")) {
        QCOMPARE(got, QStringLiteral("ok"));
        QCOMPARE(readAll(path), fileBytes(lines));
    } else {
        QCOMPARE(got, outcome == QLatin1String("write error") ? WriteError : cannotCreate(path));
        if (fileExists)
            QCOMPARE(readAll(path), earlier);
    }
    // A file is expected if there was one before or the write succeeded; in the other rows the
    // folder stays empty.
    QCOMPARE(entries(dir.path()), fileExists || outcome == QLatin1String("written")
                                      ? QStringList{QStringLiteral("RecLog.txt")} : QStringList());
}

void TestLogFile::followsLinks_data()
{
    QTest::addColumn<QString>("linkText");     // what RecLog.txt points to
    QTest::addColumn<QString>("secondLink");   // if not empty, that is a link too, pointing here
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file in another folder") << "@other/log.txt" << "" << true;
    // A relative link is resolved from the folder that holds it, here prog, and not from the
    // current folder.
    QTest::newRow("relative link") << "../other/log.txt" << "" << true;
    QTest::newRow("chain of two links") << "@other/link2" << "log.txt" << true;
    // The missing target has to be created at the far end of the link.
    QTest::newRow("link to a missing file") << "@other/log.txt" << "" << false;
}

void TestLogFile::followsLinks()
{
    QFETCH(QString, linkText);
    QFETCH(QString, secondLink);
    QFETCH(bool, targetExists);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("prog")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("other")));
    // The temporary folder's path is not known when the rows are made, so '@' stands for it there.
    linkText.replace(QLatin1Char('@'), root.path() + QLatin1Char('/'));
    const QString link = root.filePath(QStringLiteral("prog/RecLog.txt"));
    const QString target = root.filePath(QStringLiteral("other/log.txt"));
    QVERIFY(QFile::link(linkText, link));
    if (!secondLink.isEmpty())
        QVERIFY(QFile::link(secondLink, root.filePath(QStringLiteral("other/link2"))));
    if (targetExists)
        writeBytes(target, "earlier run\r\n");

    const QStringList lines = session(3);
    QString error;
    QVERIFY2(writeRecLog(link, lines, &error), qPrintable(error));
    // The target is read by its own path, so a regular file put in place of the link would not
    // pass.
    QCOMPARE(readAll(target), fileBytes(lines));
    QVERIFY(QFileInfo(link).isSymLink());
    // The link must keep its exact text, so a relative link may not come back as an absolute one.
    QCOMPARE(readLink(link), linkText);
    QCOMPARE(entries(root.filePath(QStringLiteral("prog"))), QStringList{QStringLiteral("RecLog.txt")});
    QStringList inOther{QStringLiteral("log.txt")};
    if (!secondLink.isEmpty())
        inOther << QStringLiteral("link2");
    // entries() returns sorted names, and "link2" sorts before "log.txt" although it was added
    // after it.
    inOther.sort();
    QCOMPARE(entries(root.filePath(QStringLiteral("other"))), inOther);
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "test_logfile.moc"
