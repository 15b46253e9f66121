// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts the drill shows and writes to the record log.
#include "drill/texts.h"

#include <QTest>

// Checks the exact text, blanks included, of readings, record lines, log lines, dates and elapsed
// times. Qt Test pairs a slot with the one of the same name plus _data: the data slot fills the
// rows, and the test slot fetches each row, calls the function and compares. answerMarks() and
// dateTimeInTheSystemLocale() have no rows and compare directly. Dates are tested three ways: with
// a locale passed in, with the one the process started in, and with LC_ALL, LC_TIME and LANG set
// by the test itself.
class TestTexts : public QObject {
    Q_OBJECT
private slots:
    void spacedReading_data();
    void spacedReading();
    void readings_data();
    void readings();
    void recordLines_data();
    void recordLines();
    void answerMarks();
    void logLines_data();
    void logLines();
    void dateTime_data();
    void dateTime();
    void dateTimeInTheSystemLocale();
    void timeLocaleFromTheEnvironment_data();
    void timeLocaleFromTheEnvironment();
    void elapsed_data();
    void elapsed();
};

// A blank follows each kana, the last one too, so にさん with 3 characters becomes 6, and an empty
// reading stays empty.
void TestTexts::spacedReading_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("spaced");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one hiragana") << QStringLiteral("く") << QStringLiteral("く ");
    QTest::newRow("three hiragana") << QStringLiteral("にさん") << QStringLiteral("に さ ん ");
    QTest::newRow("small tsu counts as one") << QStringLiteral("ごっく") << QStringLiteral("ご っ く ");
    QTest::newRow("voiced kana count as one") << QStringLiteral("さざん") << QStringLiteral("さ ざ ん ");
}

void TestTexts::spacedReading()
{
    QFETCH(QString, reading);
    QFETCH(QString, spaced);
    QCOMPARE(Sep_Yomi(reading), spaced);
    // size() counts UTF-16 units; the small っ and the voiced ざ are one unit each, so both gain a
    // blank of their own.
    QCOMPARE(Sep_Yomi(reading).size(), 2 * reading.size());
}

void TestTexts::readings_data()
{
    QTest::addColumn<int>("q");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    // Two blanks before "が" while the question is posed, one when its answer is shown.
    QTest::newRow("1x1") << 1 << QStringLiteral("い ん い ち  が") << QStringLiteral("いんいち が");
    // Question 12 is 1 * 9 + 3, so 2 times 3. にさん spaced as Sep_Yomi() does it already ends in one
    // blank; the second one stands before が.
    QTest::newRow("2x3") << 12 << QStringLiteral("に さ ん  が") << QStringLiteral("にさん が");
    // 10 takes no が, yet the blanks before it stay: two in the question, one in the answer.
    // Trimming either text would break this row.
    QTest::newRow("2x5 without ga") << 14 << QStringLiteral("に ご  ") << QStringLiteral("にご ");
    QTest::newRow("9x9 without ga") << 81 << QStringLiteral("く く  ") << QStringLiteral("くく ");
}

void TestTexts::readings()
{
    QFETCH(int, q);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QCOMPARE(questionReading(q), question);
    QCOMPARE(answerReading(q), answer);
}

void TestTexts::recordLines_data()
{
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("q");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    // Question 22 is 2 * 9 + 4, so 3 times 4. The line ends in a blank after the arrow so that a
    // mark can be appended to it, as answerMarks() does.
    QTest::newRow("3x4 answered 12") << 5 << 22 << QStringLiteral("12") << QStringLiteral("5 : 3 * 4 = 12 -> ");
    QTest::newRow("7x8 answered 54") << 17 << 62 << QStringLiteral("54") << QStringLiteral("17 : 7 * 8 = 54 -> ");
    // With nothing typed, the blanks on both sides of the gap remain, so two stand in a row before
    // the arrow.
    QTest::newRow("nothing typed") << 1 << 12 << QString() << QStringLiteral("1 : 2 * 3 =  -> ");
    QTest::newRow("partial answer") << 2 << 81 << QStringLiteral("8") << QStringLiteral("2 : 9 * 9 = 8 -> ");
    QTest::newRow("large record number") << 1234 << 1 << QStringLiteral("1") << QStringLiteral("1234 : 1 * 1 = 1 -> ");
}

void TestTexts::recordLines()
{
    QFETCH(int, recNo);
    QFETCH(int, q);
    QFETCH(QString, typed);
    QFETCH(QString, line);
    QCOMPARE(recordLine(recNo, q, typed), line);
}

// By code point: ○ U+25CB, × U+00D7, □ U+25A1 (not 〇, x, ✕ or ☐).
void TestTexts::answerMarks()
{
    QCOMPARE(QString::fromUtf8(RightMark), QString(QChar(0x25CB)));
    QCOMPARE(QString::fromUtf8(WrongMark), QString(QChar(0x00D7)));
    QCOMPARE(QString::fromUtf8(ShownMark), QString(QChar(0x25A1)));
    QCOMPARE(recordLine(5, 22, QStringLiteral("12")) + QString::fromUtf8(RightMark),
             QStringLiteral("5 : 3 * 4 = 12 -> \u25CB"));
}

void TestTexts::logLines_data()
{
    // An index into the makers array in logLines(), so the rows and that array have to keep the
    // same order.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("line");
    // logLines() passes this same stamp as a literal; change both together.
    const QString stamp = QStringLiteral("2026/12/05 9:03:07");
    QTest::newRow("start") << 0 << stamp + QStringLiteral(" [スタート]");
    QTest::newRow("run begin") << 1 << stamp + QStringLiteral(" [テ開始]");
    QTest::newRow("run end") << 2 << stamp + QStringLiteral(" [テ終了]");
    QTest::newRow("redo") << 3 << stamp + QStringLiteral(" [\u00D7なおし]");
    QTest::newRow("end") << 4 << stamp + QStringLiteral(" [エンド]");
}

void TestTexts::logLines()
{
    QFETCH(int, kind);
    QFETCH(QString, line);
    // All five take the finished time text and return the line, which lets one table of function
    // pointers serve them. An entry's place is the kind from logLines_data(): 2 picks runEndLine.
    QString (*const makers[])(const QString &) = {startLine, runBeginLine, runEndLine, redoLine, endLine};
    QCOMPARE(makers[kind](QStringLiteral("2026/12/05 9:03:07")), line);
}

void TestTexts::dateTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");
    const QLocale ja(QLocale::Japanese, QLocale::Japan);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale c = QLocale::c();
    // A one-digit day shows which locales pad it: 05 in Japanese and German, plain 5 in US English
    // and C.
    const QDate day(2026, 12, 5);
    QTest::newRow("ja morning") << ja << QDateTime(day, QTime(9, 3, 7)) << QStringLiteral("2026/12/05 9:03:07");
    QTest::newRow("ja afternoon, 24-hour clock") << ja << QDateTime(day, QTime(17, 46, 43))
                                                 << QStringLiteral("2026/12/05 17:46:43");
    // The 999 ms are cut, not rounded: rounding up would reach midnight of the next day, where the
    // time is left out.
    QTest::newRow("ja milliseconds dropped") << ja << QDateTime(day, QTime(23, 59, 59, 999))
                                             << QStringLiteral("2026/12/05 23:59:59");
    QTest::newRow("ja midnight: date only") << ja << QDateTime(day, QTime(0, 0)) << QStringLiteral("2026/12/05");
    // Midnight is judged to the millisecond, not by the text: one millisecond past it keeps its
    // time, though that prints as 0:00:00.
    QTest::newRow("ja one ms after midnight") << ja << QDateTime(day, QTime(0, 0, 0, 1))
                                              << QStringLiteral("2026/12/05 0:00:00");
    QTest::newRow("ja one second after midnight") << ja << QDateTime(day, QTime(0, 0, 1))
                                                  << QStringLiteral("2026/12/05 0:00:01");
    // AM/PM after an ordinary blank, not CLDR's narrow no-break space, which
    // the Shift-JIS record log cannot hold.
    QTest::newRow("en_US evening with PM") << en << QDateTime(day, QTime(21, 3, 7))
                                           << QStringLiteral("12/5/26 9:03:07 PM");
    QTest::newRow("en_US half past midnight is 12 AM") << en << QDateTime(day, QTime(0, 30))
                                                       << QStringLiteral("12/5/26 12:30:00 AM");
    QTest::newRow("en_US midnight: date only") << en << QDateTime(day, QTime(0, 0)) << QStringLiteral("12/5/26");
    QTest::newRow("de_DE two-digit hour") << de << QDateTime(day, QTime(9, 3, 7))
                                          << QStringLiteral("05.12.26 09:03:07");
    QTest::newRow("de_DE midnight: date only") << de << QDateTime(day, QTime(0, 0)) << QStringLiteral("05.12.26");
    QTest::newRow("C: root locale's 24-hour clock") << c << QDateTime(day, QTime(15, 4, 5))
                                                    << QStringLiteral("5 Dec 2026 15:04:05");
    QTest::newRow("C morning") << c << QDateTime(day, QTime(9, 3, 7)) << QStringLiteral("5 Dec 2026 09:03:07");
    QTest::newRow("C midnight: date only") << c << QDateTime(day, QTime(0, 0)) << QStringLiteral("5 Dec 2026");
    // The territory chooses the clock: English in Britain counts 24 hours.
    QTest::newRow("en_GB 24-hour clock") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                         << QDateTime(day, QTime(21, 3, 7)) << QStringLiteral("05/12/2026 21:03:07");
    // The day period leads in Korean.
    QTest::newRow("ko_KR day period first") << QLocale(QLocale::Korean, QLocale::SouthKorea)
                                            << QDateTime(day, QTime(21, 3, 7))
                                            << QStringLiteral("26. 12. 5. 오후 9:03:07");
    // Locales whose long time format carries a zone: the medium style has none.
    QTest::newRow("ca_ES no zone") << QLocale(QLocale::Catalan, QLocale::Spain) << QDateTime(day, QTime(9, 3, 7))
                                   << QStringLiteral("5/12/26 9:03:07");
    QTest::newRow("be_BY no zone") << QLocale(QLocale::Belarusian, QLocale::Belarus)
                                   << QDateTime(day, QTime(9, 3, 7)) << QStringLiteral("5.12.26 09:03:07");
}

void TestTexts::dateTime()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    QCOMPARE(dateTimeText(moment, locale), text);
}

// The program's own texts, in the locale the process was started in: CTest
// runs this once per locale.
void TestTexts::dateTimeInTheSystemLocale()
{
    // Early morning, late afternoon, and exactly midnight.
    const QHash<QString, QStringList> expected = {
        {QStringLiteral("ja_JP.UTF-8"),
         {QStringLiteral("2026/12/15 5:46:43"), QStringLiteral("2026/12/15 17:46:43"), QStringLiteral("2026/12/15")}},
        {QStringLiteral("en_US.UTF-8"),
         {QStringLiteral("12/15/26 5:46:43 AM"), QStringLiteral("12/15/26 5:46:43 PM"), QStringLiteral("12/15/26")}},
        {QStringLiteral("de_DE.UTF-8"),
         {QStringLiteral("15.12.26 05:46:43"), QStringLiteral("15.12.26 17:46:43"), QStringLiteral("15.12.26")}},
        {QStringLiteral("C"),
         {QStringLiteral("15 Dec 2026 05:46:43"), QStringLiteral("15 Dec 2026 17:46:43"),
          QStringLiteral("15 Dec 2026")}},
    };
    const QString lang = qEnvironmentVariable("LANG", QStringLiteral("C"));
    // The table is looked up by LANG alone, yet LC_ALL and LC_TIME win over it in dateTimeText(),
    // so expect a match only when those two are empty or agree with LANG. A LANG that is not in
    // the table skips the test rather than failing it.
    if (!expected.contains(lang))
        QSKIP("run by CTest with LANG set to one of the locales below");
    const QDate day(2026, 12, 15);
    QCOMPARE(dateTimeText(QDateTime(day, QTime(5, 46, 43))), expected[lang][0]);
    QCOMPARE(dateTimeText(QDateTime(day, QTime(17, 46, 43))), expected[lang][1]);
    QCOMPARE(dateTimeText(QDateTime(day, QTime(0, 0))), expected[lang][2]);
}

void TestTexts::timeLocaleFromTheEnvironment_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcTime");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text"); // of 2026-12-15 17:46:43
    QTest::newRow("LANG alone") << "" << "" << "ja_JP.UTF-8" << "2026/12/15 17:46:43";
    QTest::newRow("LC_TIME before LANG") << "" << "ja_JP.UTF-8" << "de_DE.UTF-8" << "2026/12/15 17:46:43";
    QTest::newRow("LC_ALL before LC_TIME") << "en_US.UTF-8" << "ja_JP.UTF-8" << "de_DE.UTF-8"
                                           << "12/15/26 5:46:43 PM";
    QTest::newRow("C.UTF-8 is the C locale") << "" << "" << "C.UTF-8" << "15 Dec 2026 17:46:43";
    // LC_TIME is POSIX and LANG is Japanese; the C date shows that POSIX counts as a choice and
    // does not fall through to LANG.
    QTest::newRow("POSIX is the C locale") << "" << "POSIX" << "ja_JP.UTF-8" << "15 Dec 2026 17:46:43";
    QTest::newRow("nothing set: C") << "" << "" << "" << "15 Dec 2026 17:46:43";
}

// Works on the process's real environment. The rows run one after another in the same process, so
// dateTimeText() passes only if it follows the variables as they stand at each call, not a locale
// kept from an earlier one.
void TestTexts::timeLocaleFromTheEnvironment()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcTime);
    QFETCH(QString, lang);
    QFETCH(QString, text);
    // Index i has to mean the same variable in names, saved and values, so keep the three in one
    // order.
    const char *const names[] = {"LC_ALL", "LC_TIME", "LANG"};
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i)
        saved[i] = qgetenv(names[i]);
    const QString values[] = {lcAll, lcTime, lang};
    for (int i = 0; i < 3; ++i)
        qputenv(names[i], values[i].toLocal8Bit()); // empty counts as unset
    // The result is kept and compared only after the variables are put back: a failing QCOMPARE
    // returns at once and would leave this row's locale set for the tests that follow.
    const QString got = dateTimeText(QDateTime(QDate(2026, 12, 15), QTime(17, 46, 43)));
    for (int i = 0; i < 3; ++i)
        qputenv(names[i], saved[i]);
    QCOMPARE(got, text);
}

void TestTexts::elapsed_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    // Milliseconds, typed qint64 to fit the ms column, so the rows can be written in hours,
    // minutes and seconds.
    const qint64 s = 1000, min = 60 * s, h = 60 * min;
    QTest::newRow("nothing") << qint64(0) << QStringLiteral("0 時間 0 分 0 秒");
    QTest::newRow("under a second") << qint64(999) << QStringLiteral("0 時間 0 分 0 秒");
    QTest::newRow("59.999 s is 59 s") << 59 * s + 999 << QStringLiteral("0 時間 0 分 59 秒");
    QTest::newRow("one minute") << min << QStringLiteral("0 時間 1 分 0 秒");
    QTest::newRow("1 h 2 min 3 s") << h + 2 * min + 3 * s << QStringLiteral("1 時間 2 分 3 秒");
    // 86399999 ms is the last value before the hours wrap; one more millisecond makes a whole day,
    // and the next row starts again from zero.
    QTest::newRow("just under a day") << 24 * h - 1 << QStringLiteral("23 時間 59 分 59 秒");
    QTest::newRow("a whole day drops") << 24 * h << QStringLiteral("0 時間 0 分 0 秒");
    QTest::newRow("24 h 5 s") << 24 * h + 5 * s << QStringLiteral("0 時間 0 分 5 秒");
    QTest::newRow("25 h 2 min") << 25 * h + 2 * min << QStringLiteral("1 時間 2 分 0 秒");
    QTest::newRow("three days 10 h") << 3 * 24 * h + 10 * h << QStringLiteral("10 時間 0 分 0 秒");
    QTest::newRow("negative shows its size") << -(h + 2 * min + 3 * s) << QStringLiteral("1 時間 2 分 3 秒");
    // The sign goes before the cut to whole seconds: 59999 ms gives 59, whereas rounding -59.999 s
    // down would give 60.
    QTest::newRow("negative 59.999 s") << -(59 * s + 999) << QStringLiteral("0 時間 0 分 59 秒");
    // Days drop from the size as well; wrapping the negative value into a day would give 22 h 58
    // min instead.
    QTest::newRow("negative beyond a day") << -(25 * h + 2 * min) << QStringLiteral("1 時間 2 分 0 秒");
}

void TestTexts::elapsed()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(elapsedText(ms), text);
}

// No window is needed, so a QCoreApplication is enough. TestTexts has its Q_OBJECT in a .cpp file,
// which is why the moc output is included below.
QTEST_GUILESS_MAIN(TestTexts)
#include "test_texts.moc"
