// The children of a computer as the settings file holds them: the one child
// of a computer without settings keeps journal.sqlite, numbers are never
// reused while a journal of that number exists, names become safe file names
// whatever they are, and a file written by hand is read as IT staff write it.
#include "journal/children.h"
#include "journal/journal.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks Children against a settings file and a data folder that init() places in a new temporary
// folder for each test. Tests either write the settings file by hand or change it through a
// Children object, and a second object on the same path shows what really reached the disk.
// touch() creates an empty file where a journal would be, which is enough where only the existence
// of the file matters. names() turns the list into strings, so that one comparison covers numbers,
// names and order.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failing QVERIFY returns from this helper only; the calling test is marked as failed but
    // runs on.
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Gives "id=name" for each child in list order; a child without a name appears as "1=".
QStringList names(const Children &c)
{
    QStringList out;
    for (const Child &child : c.list())
        out << QStringLiteral("%1=%2").arg(child.id).arg(child.name);
    return out;
}

} // namespace

class TestChildren : public QObject {
    Q_OBJECT
private slots:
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
    void publishedNameOfAChildWithoutName();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString settings_;
};

// Runs before each test and each data row. Assigning the new folder deletes the previous one with
// its settings and journals. The XDG variables point into it, so the default paths never lead to
// the files of the user running the tests.
void TestChildren::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("config"))));
    Journal::setProgramNames();
    // The file is only named here, not created; tests that need content write it themselves.
    settings_ = dir_->filePath(QStringLiteral("kuku99.ini"));
}

void TestChildren::withoutSettingsOneChildKeepsTheJournal()
{
    const Children c(settings_);
    QCOMPARE(names(c), QStringList{QStringLiteral("1=")});
    QCOMPARE(c.current().id, 1);
    QCOMPARE(Children::journalPath(1), Journal::defaultPath());
    QCOMPARE(Children::journalPath(1), dir_->filePath(QStringLiteral("data/Rimpo/kuku99/journal.sqlite")));
    QCOMPARE(Children::journalPath(7), dir_->filePath(QStringLiteral("data/Rimpo/kuku99/journal-7.sqlite")));
    QCOMPARE(c.classFolder(), QString());
    // Reading writes nothing.
    QVERIFY(!QFile::exists(settings_));
    // The programs' own settings file, where the README says it is.
    QCOMPARE(Children::settingsPath(), dir_->filePath(QStringLiteral("config/Rimpo/kuku99.ini")));
}

void TestChildren::writtenByHand()
{
    QFile f(settings_);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The names are UTF-8 bytes written as escapes. Child 5 stands before child 1 on purpose, and
    // two keys are not valid child numbers.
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
    f.close();
    const Children c(settings_);
    // The list comes out by ascending number whatever the order in the file, without the keys "x"
    // and "-2".
    QCOMPARE(names(c), (QStringList{QStringLiteral("1=たろう"), QStringLiteral("5=はなこ")}));
    QCOMPARE(c.current().name, QStringLiteral("はなこ"));
    QCOMPARE(c.classFolder(), QStringLiteral("/srv/school/3-1"));
    QCOMPARE(c.publishInterval(), std::chrono::milliseconds(60000));
}

void TestChildren::addRenameRemove()
{
    {
        Children c(settings_);
        // The one child without a name becomes the first of the list.
        QCOMPARE(c.add(QStringLiteral("  はなこ ")), 2);
        // The blanks around the name are gone, and the child without a name is still there as
        // number 1.
        QCOMPARE(names(c), (QStringList{QStringLiteral("1="), QStringLiteral("2=はなこ")}));
        c.rename(1, QStringLiteral("たろう"));
        QCOMPARE(c.add(QStringLiteral("けんた")), 3);
    }
    // Kept in the file, in UTF-8 as it is, for IT staff to read.
    const QByteArray file = fileBytes(settings_);
    QVERIFY2(file.contains("1=\xe3\x81\x9f\xe3\x82\x8d\xe3\x81\x86"), file.constData());
    Children c(settings_);
    QCOMPARE(names(c), (QStringList{QStringLiteral("1=たろう"), QStringLiteral("2=はなこ"), QStringLiteral("3=けんた")}));
    // The file makes it visible that remove() takes a child off the list but leaves its journal on
    // the disk.
    touch(Children::journalPath(2));
    c.remove(2);
    QCOMPARE(names(c), (QStringList{QStringLiteral("1=たろう"), QStringLiteral("3=けんた")}));
    QVERIFY(QFile::exists(Children::journalPath(2)));
    c.remove(1);
    c.remove(3); // the last child stays
    QCOMPARE(names(c), QStringList{QStringLiteral("3=けんた")});
}

// A new child never inherits the history of a removed one.
void TestChildren::removedChildsNumberIsNotGivenAgain()
{
    Children c(settings_);
    QCOMPARE(c.add(QStringLiteral("はなこ")), 2);
    // After the removal the list holds only child 1, so counting from the list alone would give 2
    // again. The files for 2 and 3 block both numbers, which leaves 4.
    touch(Children::journalPath(2));
    touch(Children::journalPath(3));
    c.remove(2);
    QCOMPARE(c.add(QStringLiteral("けんた")), 4);
}

void TestChildren::currentFallsBackToTheFirst()
{
    Children c(settings_);
    c.rename(1, QStringLiteral("たろう"));
    c.add(QStringLiteral("はなこ"));
    c.setCurrent(2);
    // A new object reads the file, so this shows that setCurrent() saved the choice. Removing that
    // child then makes the first one current.
    QCOMPARE(Children(settings_).current().name, QStringLiteral("はなこ"));
    c.remove(2);
    QCOMPARE(c.current().name, QStringLiteral("たろう"));
}

void TestChildren::publishInterval_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("seconds");
    // A null array stands for the missing key. Zero, negative numbers and text give the default of
    // 180 seconds, while a value that is too large is cut to 86400, one day.
    QTest::newRow("not set") << QByteArray() << 180;
    QTest::newRow("a minute") << QByteArray("60") << 60;
    QTest::newRow("one second") << QByteArray("1") << 1;
    QTest::newRow("zero") << QByteArray("0") << 180;
    QTest::newRow("negative") << QByteArray("-5") << 180;
    QTest::newRow("not a number") << QByteArray("soon") << 180;
    QTest::newRow("more than a day") << QByteArray("999999") << 86400;
}

void TestChildren::publishInterval()
{
    QFETCH(QByteArray, value);
    QFETCH(int, seconds);
    QFile f(settings_);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // isNull() rather than isEmpty(): the "not set" row leaves an empty settings file without the
    // key.
    if (!value.isNull())
        f.write("[General]\npublishSeconds=" + value + "\n");
    f.close();
    QCOMPARE(Children(settings_).publishInterval(), std::chrono::milliseconds(seconds * 1000LL));
}

void TestChildren::safeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("kana") << "たろう" << "たろう";
    QTest::newRow("kanji with a blank") << "山田　花子" << "山田　花子";
    QTest::newRow("folder separators") << "3/1 ゆうき\\A" << "3／1 ゆうき＼A";
    QTest::newRow("characters Windows refuses") << "a:b*c?d\"e<f>g|h" << "a：b＊c？d＂e＜f＞g｜h";
    QTest::newRow("parent folder") << ".." << "";
    // The leading dots are dropped and the slashes become full-width ones, so the dots that remain
    // inside the name no longer lead anywhere.
    QTest::newRow("a path up") << "../../etc/passwd" << "／..／etc／passwd";
    QTest::newRow("hidden file") << ".たろう" << "たろう";
    QTest::newRow("trailing dots and blanks") << "たろう. . " << "たろう";
    QTest::newRow("control characters") << QStringLiteral("た\tろ\nう\x01\x7f") << "たろう";
    QTest::newRow("text direction override") << QStringLiteral("はなこ\u202Eexe.txt") << "はなこexe.txt";
    QTest::newRow("zero-width space") << QStringLiteral("はな\u200Bこ") << "はなこ";
    QTest::newRow("Windows device name") << "CON" << "_CON";
    QTest::newRow("device name, any case, with extension") << "nul.txt" << "_nul.txt";
    QTest::newRow("COM port") << "Com7" << "_Com7";
    QTest::newRow("not a device name") << "CONAN" << "CONAN";
    QTest::newRow("decomposed kana made whole") << QStringLiteral("か\u3099") << "が";
    QTest::newRow("long name cut") << QString(100, QChar(0x3042)) << QString(Children::MaxFileNameChars, QChar(0x3042));
    // Each emoji takes two UTF-16 units. The cut keeps 60 whole characters, which are 120 units,
    // so the limit counts code points and splits no pair.
    QTest::newRow("emoji counted as one each") << QString::fromUcs4(std::u32string(70, U'😀').c_str(), 70)
                                              << QString::fromUcs4(std::u32string(60, U'😀').c_str(), 60);
    QTest::newRow("nothing left") << " . \t" << "";
}

void TestChildren::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    const QString safe = Children::safeFileName(name);
    QCOMPARE(safe, file);
    // Whatever the name, the file made of it stays in the folder.
    if (!safe.isEmpty()) {
        // 255 bytes is the usual limit of a file name on Linux. The 60 emoji need 240 bytes in
        // UTF-8 and the suffix 14, together 254.
        QVERIFY(QFile::encodeName(safe + QStringLiteral(".sqlite.XXXXXX")).size() <= 255);
        const QString path = dir_->filePath(safe + QStringLiteral(".sqlite"));
        touch(path);
        QCOMPARE(QFileInfo(path).absolutePath(), dir_->path());
    }
}

void TestChildren::nameProblem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id"); // the child renamed, 0 for a new one
    QTest::addColumn<QString>("problem");
    QTest::newRow("a new name") << "けんた" << 0 << "";
    QTest::newRow("empty") << "  " << 0 << "なまえを入れてください";
    QTest::newRow("taken") << "はなこ" << 0 << "おなじなまえの子がいます";
    QTest::newRow("taken, other blanks") << " はなこ " << 0 << "おなじなまえの子がいます";
    QTest::newRow("one's own name again") << "はなこ" << 2 << "";
    QTest::newRow("taken once made a file name") << "Taro/" << 0 << "おなじなまえの子がいます";
    QTest::newRow("only dots") << "..." << 0 << "このなまえは使えません";
    QTest::newRow("a control character") << QStringLiteral("けん\tた") << 0 << "なまえに使えない文字があります";
    QTest::newRow("too long") << QString(31, QChar(0x3042)) << 0 << "なまえは30文字までにしてください";
    QTest::newRow("just long enough") << QString(30, QChar(0x3042)) << 0 << "";
}

void TestChildren::nameProblem()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(QString, problem);
    Children c(settings_);
    // Child 1 ends in a full-width slash. "Taro/" becomes "Taro／" as a file name and differs from
    // it only in case, so it counts as taken. Child 2 is はなこ, which is why the row with id 2 may
    // keep that name.
    c.rename(1, QStringLiteral("taro／"));
    c.add(QStringLiteral("はなこ"));
    QCOMPARE(c.nameProblem(name, id), problem);
}

void TestChildren::publishedNameOfAChildWithoutName()
{
    // A child without a name is published under the login name: number 1 gets it bare, number 4
    // with "-4" added. A child with a name gets its safe file name instead.
    qputenv("USER", "s3-07");
    QCOMPARE(Children::publishedName(Child{1, QString()}), QStringLiteral("s3-07"));
    QCOMPARE(Children::publishedName(Child{4, QString()}), QStringLiteral("s3-07-4"));
    QCOMPARE(Children::publishedName(Child{4, QStringLiteral("は/な")}), QStringLiteral("は／な"));
}

QTEST_GUILESS_MAIN(TestChildren)
#include "test_children.moc"
