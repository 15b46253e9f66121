// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The fact table checked against the rules the readings follow, not against a
// second copy of the table.
#include "facts/def99.h"

#include <QMap>
#include <QTest>

namespace {

// Checks the table Kuku99 and the mark, colour and icon-name arrays by comparing them with values
// worked out from the question number or listed by hand. Qt Test runs a test method once for each
// row that its _data partner adds, so a failure names the row at fault. One group of tests goes
// through all 81 questions and derives the factors, the product and its reading by arithmetic. The
// other tests compare the number conversions, factor readings, marks, colours and icon names with
// listed values. The table's strings are decoded from UTF-8 before they are compared as QString,
// except where products are matched as bytes.
QString text(const char *s) { return QString::fromUtf8(s); }

// Reading of a single digit 1..9.
QString digitReading(int d)
{
    // Entry 0 only fills the place so that the digit itself can be the index. productReading tests
    // for a zero units digit before it calls this, so the entry is not read from there.
    static const char *const r[10] = {"", "いち", "に", "さん", "し", "ご", "ろく", "しち", "はち", "く"};
    return QString::fromUtf8(r[d]);
}

// Reading of a product, built from the digit readings: the tens digit (left
// out when it is 1), "じゅう", the units digit (left out when it is 0).
QString productReading(int p)
{
    // Holds for 1 to 99. From 100 on, tens would be 10 or more and run past the ten entries of
    // digitReading.
    if (p <= 9)
        return digitReading(p);
    const int tens = p / 10, units = p % 10;
    // 7 returns above as "しち"; 12 has tens 1 and gives "じゅうに"; 40 has units 0 and gives "しじゅう"; 81
    // uses all three parts, "はちじゅういち".
    return (tens == 1 ? QString() : digitReading(tens)) + QStringLiteral("じゅう")
        + (units == 0 ? QString() : digitReading(units));
}

bool isHiraganaOnly(const QString &s)
{
    // An empty string passes, which is why factFollowsItsNumber tests yomi1 for emptiness
    // separately. The range leaves out katakana and the long vowel mark.
    for (const QChar c : s)
        if (c.unicode() < 0x3041 || c.unicode() > 0x3096)
            return false;
    return true;
}

} // namespace

class TestFacts : public QObject {
    Q_OBJECT
private slots:
    void numberConversions_data();
    void numberConversions();
    void factFollowsItsNumber_data();
    void factFollowsItsNumber();
    void productReadings_data();
    void productReadings();
    void productsHaveOneReadingEach();
    void factorReadings_data();
    void factorReadings();
    void marksAndColours_data();
    void marksAndColours();
    void iconNames();
};

void TestFacts::numberConversions_data()
{
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("dan");
    QTest::addColumn<int>("kake");
    // The rows sit where the conversion can slip by one: question 9 is still 1x9, while question
    // 10 starts the next row as 2x1.
    QTest::newRow("first question 1x1") << 1 << 1 << 1;
    QTest::newRow("end of row one 1x9") << 9 << 1 << 9;
    QTest::newRow("start of row two 2x1") << 10 << 2 << 1;
    QTest::newRow("2x3") << 12 << 2 << 3;
    QTest::newRow("7x5") << 59 << 7 << 5;
    QTest::newRow("last question 9x9") << 81 << 9 << 9;
}

void TestFacts::numberConversions()
{
    QFETCH(int, q);
    QFETCH(int, dan);
    QFETCH(int, kake);
    // Both directions are checked, so questionOf has to be the exact inverse of danOf and kakeOf.
    QCOMPARE(danOf(q), dan);
    QCOMPARE(kakeOf(q), kake);
    QCOMPARE(questionOf(dan, kake), q);
}

void TestFacts::factFollowsItsNumber_data()
{
    QTest::addColumn<int>("q");
    for (int q = 1; q <= 81; ++q)
        QTest::addRow("q%d %dx%d", q, (q - 1) / 9 + 1, (q - 1) % 9 + 1) << q;
}

// No, dan, kake, kotae and yomi2 follow from the question number; the readings
// are hiragana, and the product's reading follows the reading rule.
void TestFacts::factFollowsItsNumber()
{
    QFETCH(int, q);
    // Worked out here without danOf and kakeOf, so a mistake in those cannot hide one in the
    // table. For q = 59, 58 / 9 + 1 = 7 and 58 % 9 + 1 = 5, product 35.
    const int dan = (q - 1) / 9 + 1, kake = (q - 1) % 9 + 1, product = dan * kake;
    const TKukuRec &r = Kuku99[q];
    QCOMPARE(text(r.No), QString::number(q));
    QCOMPARE(text(r.dan), QString::number(dan));
    QCOMPARE(text(r.kake), QString::number(kake));
    QCOMPARE(text(r.kotae), QString::number(product));
    // The particle belongs to one-digit products only: 3x3 = 9 has it, 2x5 = 10 does not.
    QCOMPARE(text(r.yomi2), product <= 9 ? QStringLiteral("が") : QString());
    QCOMPARE(text(r.yomi3), productReading(product));
    QVERIFY2(!text(r.yomi1).isEmpty(), "the factors have a reading");
    // The reading itself is the failure message, so the log shows the offending text.
    QVERIFY2(isHiraganaOnly(text(r.yomi1)), r.yomi1);
    QVERIFY2(isHiraganaOnly(text(r.yomi3)), r.yomi3);
}

void TestFacts::productReadings_data()
{
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("reading");
    // These are the 36 different products of 1..9 by 1..9, the same number that
    // productsHaveOneReadingEach expects.
    const QList<QPair<int, const char *>> listed = {
        {1, "いち"}, {2, "に"}, {3, "さん"}, {4, "し"}, {5, "ご"}, {6, "ろく"},
        {7, "しち"}, {8, "はち"}, {9, "く"}, {10, "じゅう"}, {12, "じゅうに"},
        {14, "じゅうし"}, {15, "じゅうご"}, {16, "じゅうろく"}, {18, "じゅうはち"},
        {20, "にじゅう"}, {21, "にじゅういち"}, {24, "にじゅうし"}, {25, "にじゅうご"},
        {27, "にじゅうしち"}, {28, "にじゅうはち"}, {30, "さんじゅう"}, {32, "さんじゅうに"},
        {35, "さんじゅうご"}, {36, "さんじゅうろく"}, {40, "しじゅう"}, {42, "しじゅうに"},
        {45, "しじゅうご"}, {48, "しじゅうはち"}, {49, "しじゅうく"}, {54, "ごじゅうし"},
        {56, "ごじゅうろく"}, {63, "ろくじゅうさん"}, {64, "ろくじゅうし"},
        {72, "しちじゅうに"}, {81, "はちじゅういち"}};
    for (const auto &[p, reading] : listed)
        QTest::addRow("product %d", p) << p << QString::fromUtf8(reading);
}

// Every fact giving the product reads it the same, and as listed.
void TestFacts::productReadings()
{
    QFETCH(int, product);
    QFETCH(QString, reading);
    int facts = 0;
    for (int q = 1; q <= 81; ++q) {
        // Whole strings are compared, so product 1 does not match "12". Product 12 matches four
        // facts: questions 15, 22, 30 and 47.
        if (QByteArray(Kuku99[q].kotae) != QByteArray::number(product))
            continue;
        ++facts;
        QCOMPARE(text(Kuku99[q].yomi3), reading);
    }
    // Without this check, a product missing from the table would pass, because the loop would have
    // compared nothing.
    QVERIFY2(facts > 0, "the product occurs in the table");
}

void TestFacts::productsHaveOneReadingEach()
{
    QMap<QString, QString> readingOf;
    for (int q = 1; q <= 81; ++q) {
        const QString product = text(Kuku99[q].kotae);
        const QString reading = text(Kuku99[q].yomi3);
        // The first fact with a product only records its reading; later ones are held against it.
        if (readingOf.contains(product))
            QCOMPARE(reading, readingOf.value(product));
        readingOf.insert(product, reading);
    }
    QCOMPARE(readingOf.size(), 36);
}

void TestFacts::factorReadings_data()
{
    QTest::addColumn<int>("q");
    QTest::addColumn<QString>("yomi1");
    QTest::addColumn<QString>("recited");
    // Factor readings have sound changes, such as "さざん" for 3x3 and "はっぱ" for 8x8, that cannot be
    // put together from digitReading, so they are listed.
    QTest::newRow("1x1") << 1 << QStringLiteral("いんいち") << QStringLiteral("いんいちがいち");
    QTest::newRow("1x9") << 9 << QStringLiteral("いんく") << QStringLiteral("いんくがく");
    QTest::newRow("2x1") << 10 << QStringLiteral("にいち") << QStringLiteral("にいちがに");
    QTest::newRow("2x2") << 11 << QStringLiteral("ににん") << QStringLiteral("ににんがし");
    QTest::newRow("2x3") << 12 << QStringLiteral("にさん") << QStringLiteral("にさんがろく");
    QTest::newRow("2x5 first without ga") << 14 << QStringLiteral("にご") << QStringLiteral("にごじゅう");
    QTest::newRow("3x3 last with ga") << 21 << QStringLiteral("さざん") << QStringLiteral("さざんがく");
    QTest::newRow("3x6") << 24 << QStringLiteral("さぶろく") << QStringLiteral("さぶろくじゅうはち");
    QTest::newRow("3x8") << 26 << QStringLiteral("さんぱ") << QStringLiteral("さんぱにじゅうし");
    QTest::newRow("4x8") << 35 << QStringLiteral("しは") << QStringLiteral("しはさんじゅうに");
    QTest::newRow("5x9") << 45 << QStringLiteral("ごっく") << QStringLiteral("ごっくしじゅうご");
    QTest::newRow("6x9") << 54 << QStringLiteral("ろっく") << QStringLiteral("ろっくごじゅうし");
    QTest::newRow("7x5") << 59 << QStringLiteral("しちご") << QStringLiteral("しちごさんじゅうご");
    QTest::newRow("8x3") << 66 << QStringLiteral("はっさん") << QStringLiteral("はっさんにじゅうし");
    QTest::newRow("8x8") << 71 << QStringLiteral("はっぱ") << QStringLiteral("はっぱろくじゅうし");
    QTest::newRow("8x9") << 72 << QStringLiteral("はっく") << QStringLiteral("はっくしちじゅうに");
    QTest::newRow("9x9") << 81 << QStringLiteral("くく") << QStringLiteral("くくはちじゅういち");
}

void TestFacts::factorReadings()
{
    QFETCH(int, q);
    QFETCH(QString, yomi1);
    QFETCH(QString, recited);
    const TKukuRec &r = Kuku99[q];
    QCOMPARE(text(r.yomi1), yomi1);
    // The three parts are joined without spaces. For 2x5 the middle one is empty, giving "にごじゅう".
    QCOMPARE(text(r.yomi1) + text(r.yomi2) + text(r.yomi3), recited);
}

void TestFacts::marksAndColours_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<uint>("colour");
    // Marks by code point, so a look-alike character (〇, ✕, △) is caught.
    QTest::newRow("stNone: no mark, aqua") << int(stNone) << QString() << 0x00FFFFu;
    QTest::newRow("stOK: double circle, lime") << int(stOK) << QString(QChar(0x25CE)) << 0x00FF00u;
    QTest::newRow("stFixed: triangle, yellow") << int(stFixed) << QString(QChar(0x25B2)) << 0xFFFF00u;
    QTest::newRow("stHint: square, fuchsia") << int(stHint) << QString(QChar(0x25A0)) << 0xFF00FFu;
    QTest::newRow("stNG: cross, red") << int(stNG) << QString(QChar(0x00D7)) << 0xFF0000u;
    QTest::newRow("stRtyOK: circle, yellow") << int(stRtyOK) << QString(QChar(0x25CB)) << 0xFFFF00u;
    QTest::newRow("stRtyFixed: triangle, yellow") << int(stRtyFixed) << QString(QChar(0x25B2)) << 0xFFFF00u;
    QTest::newRow("stRtyNG: cross, yellow") << int(stRtyNG) << QString(QChar(0x00D7)) << 0xFFFF00u;
}

void TestFacts::marksAndColours()
{
    QFETCH(int, status);
    QFETCH(QString, mark);
    QFETCH(uint, colour);
    // The status number is the index into both arrays, so a status moved within the enum needs its
    // mark and colour moved too.
    QCOMPARE(text(MarkStr[status]), mark);
    QCOMPARE(uint(MarkColor[status]), colour);
}

void TestFacts::iconNames()
{
    // Names count from 1 and are padded to two digits: i = 0 gives "ic01", i = 9 gives "ic10".
    for (int i = 0; i < 10; ++i)
        QCOMPARE(text(IconName[i]), QStringLiteral("ic%1").arg(i + 1, 2, 10, QLatin1Char('0')));
}

QTEST_GUILESS_MAIN(TestFacts)
#include "test_facts.moc"
