// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the drill finds its sounds and pictures and writes RecLog.txt, on
// real folders laid out as a build folder, the home-folder install and a
// package installed under a prefix (PREFIX/bin with PREFIX/share/kuku99).
#include "platform/programfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestProgramFiles : public QObject {
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
};

void TestProgramFiles::layouts_data()
{
    // The files made under the temporary root, then the folder the program
    // runs from; expected: where sounds and pictures are looked for and
    // where RecLog.txt goes ("data" is the user's data folder).
    QTest::addColumn<QStringList>("files");
    // These columns hold paths relative to the temporary root; layouts() turns them into full
    // paths, since the root differs from run to run.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("sounds");
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QString>("recLog");
    QTest::addColumn<bool>("installed");

    QTest::newRow("a build folder: everything beside the program")
        << QStringList{"build/OK.WAV", "build/NG.WAV"} << "build" << "build" << "build" << "build/RecLog.txt" << false;
    QTest::newRow("a build folder wins over an installed copy beside it")
        << QStringList{"usr/bin/OK.WAV", "usr/bin/NG.WAV", "usr/share/kuku99/OK.WAV", "usr/share/kuku99/NG.WAV"}
        << "usr/bin" << "usr/bin" << "usr/bin" << "usr/bin/RecLog.txt" << false;
    // One of the two sounds beside the program is enough to keep the program folder, even though
    // the shared folder has both.
    QTest::newRow("a program folder missing one sound is still the program's")
        << QStringList{"usr/bin/NG.WAV", "usr/share/kuku99/OK.WAV", "usr/share/kuku99/NG.WAV"}
        << "usr/bin" << "usr/bin" << "usr/bin" << "usr/bin/RecLog.txt" << false;
    QTest::newRow("installed under /usr: sounds shared, RecLog.txt in the data folder")
        << QStringList{"usr/share/kuku99/OK.WAV", "usr/share/kuku99/NG.WAV"}
        << "usr/bin" << "usr/share/kuku99" << "usr/share/kuku99" << "data/RecLog.txt" << true;
    // The shared folder is found from the program's own place, not from a fixed /usr: opt/k/bin
    // leads to opt/k/share/kuku99.
    QTest::newRow("installed under another prefix")
        << QStringList{"opt/k/share/kuku99/OK.WAV", "opt/k/share/kuku99/NG.WAV"}
        << "opt/k/bin" << "opt/k/share/kuku99" << "opt/k/share/kuku99" << "data/RecLog.txt" << true;
    QTest::newRow("installed: the family's own pictures in the data folder win")
        << QStringList{"usr/share/kuku99/OK.WAV", "usr/share/kuku99/NG.WAV", "data/icn/ic01.bmp"}
        << "usr/bin" << "usr/share/kuku99" << "data" << "data/RecLog.txt" << true;
    // A different picture in the data folder is not enough to choose it: ic02.bmp is there, but
    // without ic01.bmp the pictures come from beside the sounds.
    QTest::newRow("installed: pictures beside the sounds when the family has none")
        << QStringList{"usr/share/kuku99/OK.WAV", "usr/share/kuku99/NG.WAV", "usr/share/kuku99/icn/ic01.bmp",
                       "data/icn/ic02.bmp"}
        << "usr/bin" << "usr/share/kuku99" << "usr/share/kuku99" << "data/RecLog.txt" << true;
    // The README makes the shared folder exist without sounds in it, so the folder's existence
    // alone must not count as an installation.
    QTest::newRow("no sounds anywhere: the program folder, which reports them missing")
        << QStringList{"usr/share/kuku99/README"} << "usr/bin" << "usr/bin" << "usr/bin" << "usr/bin/RecLog.txt"
        << false;
}

void TestProgramFiles::layouts()
{
    QFETCH(QStringList, files);
    QFETCH(QString, program);
    QFETCH(QString, sounds);
    QFETCH(QString, pictures);
    QFETCH(QString, recLog);
    QFETCH(bool, installed);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    // The program folder is made separately because the installed rows list no file in it.
    QVERIFY(dir.mkpath(program));
    for (const QString &f : files) {
        QVERIFY(dir.mkpath(QFileInfo(dir.filePath(f)).path()));
        // The files stay empty, so the search can go only by their presence, not by their
        // contents. Each is closed when it goes out of scope at the end of the pass.
        QFile file(dir.filePath(f));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The data folder is passed in every row but exists only where a row lists a file under it, so
    // RecLog.txt's path has to be given even when its folder is not there yet.
    const ProgramFiles found = findProgramFiles(dir.filePath(program), dir.filePath(QStringLiteral("data")));
    // Paths are compared as text, so the result must come back in plain form:
    // usr/bin/../share/kuku99 would not match usr/share/kuku99.
    QCOMPARE(found.sounds, dir.filePath(sounds));
    QCOMPARE(found.pictures, dir.filePath(pictures));
    QCOMPARE(found.recLog, dir.filePath(recLog));
    QCOMPARE(found.installed, installed);
    // The full path is built whether or not the file exists: the row with only NG.WAV beside the
    // program still expects usr/bin/OK.WAV.
    QCOMPARE(found.sound(QStringLiteral("OK.WAV")), dir.filePath(sounds + QStringLiteral("/OK.WAV")));
}

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "test_programfiles.moc"
