// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the counting pictures from icn/icNN.bmp: only a regular file of a
// bounded size is read; a FIFO, a device or a folder in its place reads as
// missing at once instead of stopping the program.
#include "platform/iconfile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bmpBytes()
{
    QImage image(5, 7, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A read that hangs ends the test program with SIGALRM instead of
// stopping the whole test run.
class HangGuard {
public:
    HangGuard() { alarm(10); }
    ~HangGuard() { alarm(0); }
};

} // namespace

class TestIconFile : public QObject {
    Q_OBJECT
private slots:
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
};

void TestIconFile::readsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("exists");  // what the start-up probe says
    QTest::addColumn<bool>("picture"); // whether a picture is read
    QTest::newRow("good BMP") << "bmp" << true << true;
    QTest::newRow("link to a good BMP") << "link to bmp" << true << true;
    QTest::newRow("damaged BMP") << "damaged" << true << false;
    QTest::newRow("empty file") << "empty" << true << false;
    QTest::newRow("BMP padded beyond the size limit") << "too large" << true << false;
    QTest::newRow("missing file") << "missing" << false << false;
    QTest::newRow("folder") << "folder" << false << false;
    QTest::newRow("FIFO") << "fifo" << false << false;
    QTest::newRow("link to a FIFO") << "link to fifo" << false << false;
    QTest::newRow("device /dev/null") << "/dev/null" << false << false;
    QTest::newRow("link to the endless device /dev/zero") << "link to /dev/zero" << false << false;
}

void TestIconFile::readsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, exists);
    QFETCH(bool, picture);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("ic01.bmp"));
    const QString aside = dir.filePath(QStringLiteral("aside"));
    const QByteArray bmp = bmpBytes();

    if (kind == QLatin1String("bmp")) {
        writeBytes(path, bmp);
    } else if (kind == QLatin1String("link to bmp")) {
        writeBytes(aside, bmp);
        QVERIFY(QFile::link(aside, path));
    } else if (kind == QLatin1String("damaged")) {
        QByteArray damaged = bmp.left(40);
        damaged[20] = '\xFF'; // a header that claims more than the file holds
        writeBytes(path, damaged);
    } else if (kind == QLatin1String("empty")) {
        writeBytes(path, QByteArray());
    } else if (kind == QLatin1String("too large")) {
        // A decoder reads the picture and ignores the rest, so only the size
        // bound keeps such a file out.
        writeBytes(path, bmp);
        QVERIFY(QFile::resize(path, MaxIconFileSize + 1));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("link to fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(aside).constData(), 0600), 0);
        QVERIFY(QFile::link(aside, path));
    } else if (kind == QLatin1String("/dev/null")) {
        path = kind;
    } else if (kind == QLatin1String("link to /dev/zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }

    HangGuard guard;
    QCOMPARE(iconFileExists(path), exists);
    const QImage image = readIconFile(path);
    QCOMPARE(!image.isNull(), picture);
    if (picture) {
        QCOMPARE(image.size(), QSize(5, 7));
        QCOMPARE(image.pixelColor(2, 3), QColor(Qt::red));
    }
}

QTEST_GUILESS_MAIN(TestIconFile)
#include "test_iconfile.moc"
