// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The programs' settings file: the one child of a computer without settings
// keeps journal.sqlite, numbers are never reused while a journal of that
// number exists, names become safe file names whatever they are, each child
// one journal and one snapshot name, names shown clean, each value read
// within its range, and a file written by hand is read as IT staff write it.
#include "settings/settings.h"
#include "journal/journal.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes an empty file at the path, emptying one already there. A failed QVERIFY here leaves only
// this helper: the test is marked as failed, but its caller runs on.
void touch(const QString &path)
{
    // The folder for journals does not exist in a fresh temporary folder, and QFile::open creates
    // no folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Writes the children as "number=name" in the order children() gives them, so one comparison
// checks numbers, names and order. The number goes in first, so a name holding "%1" is not filled
// in by a later arg().
QStringList names(const Settings &c)
{
    QStringList out;
    for (const Child &child : c.children())
        out << QStringLiteral("%1=%2").arg(child.id).arg(child.name);
    return out;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the files of another.
    void init();

    void withoutSettingsOneChildKeepsTheJournal();
    void writtenByHand();
    void addRenameRemove();
    void removedChildsNumberIsNotGivenAgain();
    void currentFallsBackToTheFirst();
    void publishInterval_data();
    void publishInterval();
    void safeFileName_data();
    void safeFileName();
    void nameProblem_data();
    void nameProblem();
    void oneChildOneJournalOneSnapshot_data();
    void oneChildOneJournalOneSnapshot();
    void shownName_data();
    void shownName();
    void publishedNameOfAChildWithoutName();
    void readingKeptAndSaid_data();
    void readingKeptAndSaid();
    void readingGoesWithTheChild();

private:
    // Held by pointer so that init() can replace it; letting go of the old QTemporaryDir deletes
    // that folder with what the last test wrote.
    std::unique_ptr<QTemporaryDir> dir_;
    // Only a path: init() creates no file there, so a test that writes nothing starts without
    // settings.
    QString settings_;
};

void TestSettings::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // QStandardPaths reads these two variables on Linux, so default paths land in the temporary
    // folder and not in the home of whoever runs the tests. They must be set before a test asks
    // for a path.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("config"))));
    Journal::setProgramNames();
    settings_ = dir_->filePath(QStringLiteral("kuku99.ini"));
}

void TestSettings::withoutSettingsOneChildKeepsTheJournal()
{
    const Settings c(settings_);
    // "1=" is child number 1 with an empty name.
    QCOMPARE(names(c), QStringList{QStringLiteral("1=")});
    QCOMPARE(c.currentChild().id, 1);
    // Child 1 has the journal without a number in its name; other numbers are put into it, as 7
    // gives journal-7.sqlite.
    QCOMPARE(Settings::journalPath(1), Journal::defaultPath());
    QCOMPARE(Settings::journalPath(1), dir_->filePath(QStringLiteral("data/Rimpo/kuku99/journal.sqlite")));
    QCOMPARE(Settings::journalPath(7), dir_->filePath(QStringLiteral("data/Rimpo/kuku99/journal-7.sqlite")));
    QCOMPARE(c.classFolder(), QString());
    // Reading writes nothing.
    QVERIFY(!QFile::exists(settings_));
    // The programs' own settings file, where the README says it is.
    QCOMPARE(Settings::path(), dir_->filePath(QStringLiteral("config/Rimpo/kuku99.ini")));
}

void TestSettings::writtenByHand()
{
    QFile f(settings_);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Child 5 stands before child 1, yet the list is expected in order of number. The keys "x" and
    // "-2" are no child numbers and must be left out without disturbing the others.
    f.write("[General]\n"
            "child=5\n"
            "classFolder=/srv/school/3-1\n"
            "publishSeconds=60\n"
            "\n"
            "[children]\n"
            "5=\xe3\x81\xaf\xe3\x81\xaa\xe3\x81\x93\n" // はなこ
            "1=\xe3\x81\x9f\xe3\x82\x8d\xe3\x81\x86\n" // たろう
            "x=not a child\n"
            "-2=nor this\n");
    // Closing writes out the buffered bytes; before that, Settings could find the file empty or
    // cut short.
    f.close();
    const Settings c(settings_);
    // The extra parentheses keep the commas inside the braces from splitting the list into several
    // macro arguments.
    QCOMPARE(names(c), (QStringList{QStringLiteral("1=たろう"), QStringLiteral("5=はなこ")}));
    QCOMPARE(c.currentChild().name, QStringLiteral("はなこ"));
    QCOMPARE(c.classFolder(), QStringLiteral("/srv/school/3-1"));
    QCOMPARE(c.publishInterval(), std::chrono::milliseconds(60000));
}

void TestSettings::addRenameRemove()
{
    {
        // The inner block ends this object before the file is read below, so the later checks rest
        // on what was stored.
        Settings c(settings_);
        // The one child without a name becomes the first of the list.
        QCOMPARE(c.addChild(QStringLiteral("  はなこ ")), 2);
        // The blanks around the added name are gone, and child 1 is still listed though it was
        // never named.
        QCOMPARE(names(c), (QStringList{QStringLiteral("1="), QStringLiteral("2=はなこ")}));
        c.renameChild(1, QStringLiteral("たろう"));
        QCOMPARE(c.addChild(QStringLiteral("けんた")), 3);
    }
    // Kept in the file, in UTF-8 as it is, for IT staff to read.
    const QByteArray file = fileBytes(settings_);
    QVERIFY2(file.contains("1=\xe3\x81\x9f\xe3\x82\x8d\xe3\x81\x86"), file.constData());
    Settings c(settings_);
    QCOMPARE(names(c), (QStringList{QStringLiteral("1=たろう"), QStringLiteral("2=はなこ"), QStringLiteral("3=けんた")}));
    // A journal must exist before the child is removed, to show below that removing a child leaves
    // its journal on disk.
    touch(Settings::journalPath(2));
    c.removeChild(2);
    // The children left keep their numbers: 3 does not move down to 2, since the number leads to
    // the journal.
    QCOMPARE(names(c), (QStringList{QStringLiteral("1=たろう"), QStringLiteral("3=けんた")}));
    QVERIFY(QFile::exists(Settings::journalPath(2)));
    c.removeChild(1);
    c.removeChild(3); // the last child stays
    QCOMPARE(names(c), QStringList{QStringLiteral("3=けんた")});
}

// A new child never inherits the history of a removed one.
void TestSettings::removedChildsNumberIsNotGivenAgain()
{
    Settings c(settings_);
    // The first add has to come before the journals are made: with journal 2 already there, the
    // number 2 would be passed over.
    QCOMPARE(c.addChild(QStringLiteral("はなこ")), 2);
    touch(Settings::journalPath(2));
    // Number 3 was never a child here, but its journal file alone bars it. With 2 barred as well,
    // the next child gets 4.
    touch(Settings::journalPath(3));
    c.removeChild(2);
    QCOMPARE(c.addChild(QStringLiteral("けんた")), 4);
}

void TestSettings::currentFallsBackToTheFirst()
{
    Settings c(settings_);
    c.renameChild(1, QStringLiteral("たろう"));
    c.addChild(QStringLiteral("はなこ"));
    c.setCurrentChild(2);
    // A second object on the same path sees the choice while c still lives, so it does not wait
    // for c to be destroyed.
    QCOMPARE(Settings(settings_).currentChild().name, QStringLiteral("はなこ"));
    // Removes the very child that is current, which leaves the stored choice pointing at nobody.
    c.removeChild(2);
    QCOMPARE(c.currentChild().name, QStringLiteral("たろう"));
}

void TestSettings::publishInterval_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("seconds");
    // A null QByteArray means no line is written at all, which the test tells apart with isNull().
    QTest::newRow("not set") << QByteArray() << 180;
    QTest::newRow("a minute") << QByteArray("60") << 60;
    QTest::newRow("one second") << QByteArray("1") << 1;
    QTest::newRow("zero") << QByteArray("0") << 180;
    QTest::newRow("negative") << QByteArray("-5") << 180;
    QTest::newRow("not a number") << QByteArray("soon") << 180;
    // Too large a value is cut to one day, 24 * 60 * 60 = 86400 seconds, while zero, negative and
    // unreadable values fall back to 180.
    QTest::newRow("more than a day") << QByteArray("999999") << 86400;
}

void TestSettings::publishInterval()
{
    QFETCH(QByteArray, value);
    QFETCH(int, seconds);
    QFile f(settings_);
    QVERIFY(f.open(QIODevice::WriteOnly));
    if (!value.isNull())
        f.write("[General]\npublishSeconds=" + value + "\n");
    f.close();
    QCOMPARE(Settings(settings_).publishInterval(), std::chrono::milliseconds(seconds * 1000LL));
}

void TestSettings::safeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("kana") << "たろう" << "たろう";
    QTest::newRow("kanji with a blank") << "山田　花子" << "山田　花子";
    // Separators turn into their full-width forms, so the name still reads the same but no longer
    // divides folders.
    QTest::newRow("folder separators") << "3/1 ゆうき\\A" << "3／1 ゆうき＼A";
    QTest::newRow("characters Windows refuses") << "a:b*c?d\"e<f>g|h" << "a：b＊c？d＂e＜f＞g｜h";
    QTest::newRow("parent folder") << ".." << "";
    // The dots in front are dropped; the inner ".." may stay because it now stands between
    // full-width slashes and is no path step.
    QTest::newRow("a path up") << "../../etc/passwd" << "／..／etc／passwd";
    QTest::newRow("hidden file") << ".たろう" << "たろう";
    // Dots and blanks are taken off the end in turn until neither is left. Windows drops them
    // itself, so two names could otherwise meet in one file.
    QTest::newRow("trailing dots and blanks") << "たろう. . " << "たろう";
    QTest::newRow("control characters") << QStringLiteral("た\tろ\nう\x01\x7f") << "たろう";
    QTest::newRow("text direction override") << QStringLiteral("はなこ\u202Eexe.txt") << "はなこexe.txt";
    QTest::newRow("zero-width space") << QStringLiteral("はな\u200Bこ") << "はなこ";
    QTest::newRow("Windows device name") << "CON" << "_CON";
    // Windows reserves device names even with an extension, so the part before the dot is what
    // counts; CONAN below shows that a mere beginning does not.
    QTest::newRow("device name, any case, with extension") << "nul.txt" << "_nul.txt";
    QTest::newRow("COM port") << "Com7" << "_Com7";
    QTest::newRow("not a device name") << "CONAN" << "CONAN";
    // The letter か followed by the combining mark U+3099 is joined into the single が, so both ways
    // of typing it give one file name.
    QTest::newRow("decomposed kana made whole") << QStringLiteral("か\u3099") << "が";
    QTest::newRow("long name cut") << QString(100, QChar(0x3042)) << QString(Settings::MaxFileNameChars, QChar(0x3042));
    // Each emoji takes two QChars, so cutting by QChar would count 70 as 140 and could split a
    // pair. Counted as whole characters, 60 remain.
    QTest::newRow("emoji counted as one each") << QString::fromUcs4(std::u32string(70, U'😀').c_str(), 70)
                                              << QString::fromUcs4(std::u32string(60, U'😀').c_str(), 60);
    QTest::newRow("nothing left") << " . \t" << "";
}

void TestSettings::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    const QString safe = Settings::safeFileName(name);
    QCOMPARE(safe, file);
    // Whatever the name, the file made of it stays in the folder.
    if (!safe.isEmpty()) {
        // Linux file systems commonly allow 255 bytes a name. The longest case is 60 emoji of 4
        // bytes, 240, plus 14 for the ending with its temporary suffix: 254.
        QVERIFY(QFile::encodeName(safe + QStringLiteral(".sqlite.XXXXXX")).size() <= 255);
        const QString path = dir_->filePath(safe + QStringLiteral(".sqlite"));
        touch(path);
        // A separator left in the name would put the file in another folder, and this comparison
        // would fail.
        QCOMPARE(QFileInfo(path).absolutePath(), dir_->path());
    }
}

void TestSettings::nameProblem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id"); // the child renamed, 0 for a new one
    QTest::addColumn<QString>("problem");
    QTest::newRow("a new name") << "けんた" << 0 << "";
    QTest::newRow("empty") << "  " << 0 << "なまえを入れてください";
    QTest::newRow("taken") << "はなこ" << 0 << "おなじなまえの子がいます";
    QTest::newRow("taken, other blanks") << " はなこ " << 0 << "おなじなまえの子がいます";
    // Child 2 is はなこ itself, so giving its own number keeps it from clashing with its own name.
    QTest::newRow("one's own name again") << "はなこ" << 2 << "";
    // "Taro/" becomes "Taro／", which matches child 1's "taro／" once letter case is ignored: names
    // are compared as the files they would make.
    QTest::newRow("taken once made a file name") << "Taro/" << 0 << "おなじなまえの子がいます";
    QTest::newRow("taken, in other letter case") << "TARO／" << 0 << "おなじなまえの子がいます";
    // The name is not empty, but safeFileName() leaves nothing of it, hence a message of its own.
    QTest::newRow("only dots") << "..." << 0 << "このなまえは使えません";
    QTest::newRow("a control character") << QStringLiteral("けん\tた") << 0 << "なまえに使えない文字があります";
    QTest::newRow("too long") << QString(31, QChar(0x3042)) << 0 << "なまえは30文字までにしてください";
    QTest::newRow("just long enough") << QString(30, QChar(0x3042)) << 0 << "";
}

void TestSettings::nameProblem()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(QString, problem);
    Settings c(settings_);
    // The rows count on these two: child 1 is "taro／" with a full-width slash, child 2 is はなこ.
    c.renameChild(1, QStringLiteral("taro／"));
    c.addChild(QStringLiteral("はなこ"));
    QCOMPARE(c.nameProblem(name, id), problem);
}

void TestSettings::oneChildOneJournalOneSnapshot_data()
{
    // The [children] group as written by hand, the children read from it
    // (number=name), their snapshot names, and how many problems are said.
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QStringList>("published");
    QTest::addColumn<int>("problems");
    QTest::newRow("as the program writes it") << QByteArray("1=taro\n2=hana\n") << QStringList{"1=taro", "2=hana"}
                                              << QStringList{"taro", "hana"} << 0;
    // All three keys mean number 1. The plain spelling "1" wins though it stands second, and the
    // two others are each reported.
    QTest::newRow("one number written three ways") << QByteArray("01=hana\n1=taro\n+1=kenta\n")
                                                   << QStringList{"1=taro"} << QStringList{"taro"} << 2;
    QTest::newRow("one number written two ways, none plain") << QByteArray("01=hana\n001=kenta\n")
                                                             << QStringList{"1=kenta"} << QStringList{"kenta"} << 1;
    // A child without a name goes by the login, here s3-07, but child 2 really has that name. The
    // named child keeps it and child 1 becomes s3-07-1.
    QTest::newRow("a child without a name and one named like the login")
        << QByteArray("1=\n2=s3-07\n") << QStringList{"1=", "2=s3-07"} << QStringList{"s3-07-1", "s3-07"} << 1;
    QTest::newRow("names that differ in letter case only")
        << QByteArray("1=Taro\n2=taro\n3=TARO\n") << QStringList{"1=Taro", "2=taro", "3=TARO"}
        << QStringList{"Taro", "taro-2", "TARO-3"} << 2;
    // The literal is split before "b" because b is a hex digit and would be read as part of the
    // \x8f escape.
    QTest::newRow("names that are one file name") << QByteArray("1=a/b\n2=a\xef\xbc\x8f" "b\n")
                                                  << QStringList{"1=a/b", "2=a\uff0fb"} << QStringList{"a\uff0fb", "a\uff0fb-2"} << 1;
    // Child 2 would become taro-2, but that is child 3's own name, so it moves on to taro-2-1 and
    // child 3 stays unchanged.
    QTest::newRow("a name like another's with its number")
        << QByteArray("1=taro\n2=taro\n3=taro-2\n") << QStringList{"1=taro", "2=taro", "3=taro-2"}
        << QStringList{"taro", "taro-2-1", "taro-2"} << 1;
}

// However the file was written by hand: each child its own journal and its
// own snapshot name, and what was refused or changed said.
void TestSettings::oneChildOneJournalOneSnapshot()
{
    QFETCH(QByteArray, group);
    QFETCH(QStringList, children);
    QFETCH(QStringList, published);
    QFETCH(int, problems);
    // Fixes the login that the snapshot name of a nameless child is made from. init() does not
    // reset it, so it stays set for the tests that follow.
    qputenv("USER", "s3-07");
    writeBytes(settings_, "[children]\n" + group);
    const Settings c(settings_);
    QCOMPARE(names(c), children);
    QStringList snapshots, journals;
    for (const Child &child : c.children()) {
        snapshots << c.publishedName(child);
        journals << Settings::journalPath(child.id);
    }
    QCOMPARE(snapshots, published);
    QStringList folded;
    // Compared without letter case, since "Taro" and "taro" would be one file on a file system
    // that ignores case.
    for (const QString &s : snapshots)
        folded << s.toCaseFolded();
    folded.removeDuplicates();
    QCOMPARE(folded.size(), snapshots.size());
    journals.removeDuplicates();
    QCOMPARE(journals.size(), children.size());
    QCOMPARE(c.problems().size(), problems);
}

void TestSettings::shownName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("kana") << "たろう" << "たろう";
    QTest::newRow("a full-width blank kept") << "山田　花子" << "山田　花子";
    QTest::newRow("a right-to-left override") << QStringLiteral("はなこ\u202Eexe.txt") << "はなこexe.txt";
    QTest::newRow("an isolate and a mark") << QStringLiteral("\u2067た\u200Fろう\u2069") << "たろう";
    // A line end turns into a blank so the words on both sides stay apart; safeFileName() instead
    // drops it.
    QTest::newRow("a line end") << QStringLiteral("たろう\nせんせい") << "たろう せんせい";
    QTest::newRow("a line separator") << QStringLiteral("たろう\u2028せんせい") << "たろう せんせい";
    QTest::newRow("a tab and a bell") << QStringLiteral("た\tろう\a") << "た ろう";
    QTest::newRow("only blanks and marks") << QStringLiteral(" \u202E\n") << "";
}

// Names as every window shows them, from the settings file too.
void TestSettings::shownName()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(Settings::shownName(name), shown);
    Settings c(settings_);
    c.renameChild(1, name);
    // The raw name goes into renameChild(), and children() must give it back already clean.
    QCOMPARE(c.children().first().name, shown);
    // When cleaning leaves nothing, the window shows こども with the child's number instead of a
    // blank.
    QCOMPARE(Settings::displayName(c.children().first()), shown.isEmpty() ? QStringLiteral("こども 1") : shown);
}

void TestSettings::publishedNameOfAChildWithoutName()
{
    qputenv("USER", "s3-07");
    Settings c(settings_);
    QCOMPARE(c.publishedName(c.children().first()), QStringLiteral("s3-07"));
    c.addChild(QString());
    c.addChild(QString());
    c.addChild(QStringLiteral("は/な"));
    // The Child passed in carries only its number, so the name has to come from the stored list:
    // number 4 is は/な.
    QCOMPARE(c.publishedName(Child{4, QString(), QString()}), QStringLiteral("は／な"));
    // Child 1 already has the bare login, so nameless child 3 gets its number added.
    QCOMPARE(c.publishedName(Child{3, QString(), QString()}), QStringLiteral("s3-07-3"));
}

// How a child's name is said: the reading a parent gave, else KAKASI's
// guess where it holds nothing a voice cannot say, else "こども N".
void TestSettings::readingKeptAndSaid_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("said");
    QTest::newRow("kana name, no reading") << "はなこ" << "" << "はなこ";
    QTest::newRow("kanji name with its reading") << "結衣" << "ゆい" << "ゆい";
    QTest::newRow("reading in katakana") << "結衣" << "ユイ" << "ユイ";
    QTest::newRow("reading with blanks around") << "結衣" << "  ゆい " << "ゆい";
    // The kanji reading is still stored as given, which the test checks, but speech falls back to
    // the name in kana.
    QTest::newRow("a reading with kanji is not said") << "はなこ" << "花子" << "はなこ";
    QTest::newRow("ASCII name") << "Ken" << "" << "Ken";
    QTest::newRow("no name") << "" << "" << "こども 2";
}

void TestSettings::readingKeptAndSaid()
{
    QFETCH(QString, name);
    QFETCH(QString, reading);
    QFETCH(QString, said);
    {
        Settings c(settings_);
        QCOMPARE(c.addChild(name), 2);
        c.setReading(2, reading);
    }
    // A fresh object, so the reading checked is the one that was stored.
    Settings c(settings_);
    // The argument is a position, not a number: 1 is the second child. Past the end value() gives
    // a default Child, which the check of the number then catches.
    const Child child = c.children().value(1);
    QCOMPARE(child.id, 2);
    QCOMPARE(child.reading, reading.trimmed());
    QCOMPARE(Settings::spokenName(child), said);
    QVERIFY(Settings::sayable(Settings::spokenName(child)));
}

// A reading is the child's, by number: renaming keeps it, removing takes it
// away, an empty one forgets it.
void TestSettings::readingGoesWithTheChild()
{
    Settings c(settings_);
    QCOMPARE(c.addChild(QStringLiteral("結衣")), 2);
    QCOMPARE(c.addChild(QStringLiteral("健太")), 3);
    c.setReading(2, QStringLiteral("ゆい"));
    c.setReading(3, QStringLiteral("けんた"));
    c.renameChild(2, QStringLiteral("結衣子"));
    QCOMPARE(c.children().value(1).reading, QStringLiteral("ゆい"));
    c.setReading(3, QString());
    QCOMPARE(c.children().value(2).reading, QString());
    // Looks for "3=" followed by け, the start of the forgotten reading. The name 健太 begins with
    // other bytes, so child 3's name cannot match.
    QVERIFY(!fileBytes(settings_).contains("3=\xe3\x81\x91"));
    // With its journal present the child's number stays taken, yet the reading must still vanish
    // from the file.
    touch(Settings::journalPath(2));
    c.removeChild(2);
    QVERIFY(!fileBytes(settings_).contains("\xe3\x82\x86\xe3\x81\x84")); // ゆい
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
