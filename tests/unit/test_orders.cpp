// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Question orders: normal, reverse, random and the redo list; positions of the
// row starts and the rows named by the row buttons.
#include "drill/order.h"

#include <QTest>
#include <algorithm>

using Statuses = QList<QPair<int, int>>; // (question, status)

namespace {

// Both ends are included. Tests pass from = 1 because positions count from 1, so slot 0 of the
// array is not read here.
QList<int> positions(const int32_t *a, int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << a[i];
    return out;
}

QList<int> ascending(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

// The list is taken by value, so sorting leaves the caller's copy alone. Comparing the sorted
// values with 1..n catches a duplicate, a gap, a value out of range and a wrong length at once:
// {1, 2, 2} fails against {1, 2, 3}.
bool isPermutationOf1ToN(QList<int> values, int n)
{
    std::sort(values.begin(), values.end());
    return values == ascending(1, n);
}

// The order that equal keys give: the values' decimal texts compared as text,
// so each leading digit d comes before its two-digit values d0..d9.
QList<int> textOrder(int n)
{
    QList<int> out;
    // For n = 12, d = 1 gives 1, 10, 11, 12, and then 2 to 9 follow alone, since 20 is already
    // past n. For n = 81, d = 8 gives 8, 80, 81 and d = 9 gives only 9. Values of three digits are
    // not produced, so n must stay below 100.
    for (int d = 1; d <= 9 && d <= n; ++d) {
        out << d;
        for (int v = d * 10; v <= d * 10 + 9 && v <= n; ++v)
            out << v;
    }
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data supplies the
// rows for the slot of the same name, which then runs once for each row.
class TestOrders : public QObject {
    Q_OBJECT
private slots:
    void fixedOrders_data();
    void fixedOrders();
    void randomOrderIsAPermutation();
    void randomOrderFillsOnlyItsPositions();
    void unknownModesChangeNothing_data();
    void unknownModesChangeNothing();
    void redoList_data();
    void redoList();
    void redoListIgnoresReverseOrder();
    void tieOrder_data();
    void tieOrder();
    void questionAtPosition();
    void rowStarts_data();
    void rowStarts();
    void rowOfCaption_data();
    void rowOfCaption();
};

void TestOrders::fixedOrders_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("step");
    QTest::newRow("normal 1..81") << int(omNormal) << 1 << 1;
    QTest::newRow("reverse 81..1") << int(omReverse) << 81 << -1;
}

// The scramble (i * 7) % 81 + 1 is itself a permutation, as 7 and 81 share no factor. It puts 8 at
// position 1, so an init_NowTry that wrote nothing would fail at the first comparison in both
// rows.
void TestOrders::fixedOrders()
{
    QFETCH(int, mode);
    QFETCH(int, first);
    QFETCH(int, step);
    DrillState st;
    // Start from a scrambled order so that nothing is left from the initial one.
    for (int i = 1; i <= 81; ++i)
        st.NowTry[i] = (i * 7) % 81 + 1;
    init_NowTry(st, mode);
    for (int p = 1; p <= 81; ++p)
        QCOMPARE(st.NowTry[p], first + (p - 1) * step);
}

// Only the set of values is checked, not how well they are mixed, so the test cannot fail by
// chance on an unusual shuffle.
void TestOrders::randomOrderIsAPermutation()
{
    DrillState st;
    init_NowTry(st, omRandom);
    QVERIFY(isPermutationOf1ToN(positions(st.NowTry, 1, 81), 81));
}

void TestOrders::randomOrderFillsOnlyItsPositions()
{
    DrillState st;
    // Positions 1 to 6 are to be filled; slots 0 and 7 are guards on either side. The filler -1 is
    // no valid value, so it shows both a write outside the range and a position left unfilled.
    int32_t dest[8];
    std::fill(std::begin(dest), std::end(dest), -1);
    RandomOrder(st, 6, dest);
    QCOMPARE(dest[0], -1);
    QCOMPARE(dest[7], -1);
    QVERIFY(isPermutationOf1ToN(positions(dest, 1, 6), 6));
}

void TestOrders::unknownModesChangeNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("negative") << -1;
    QTest::newRow("one past the redo list") << 4;
    QTest::newRow("large") << 100;
}

void TestOrders::unknownModesChangeNothing()
{
    QFETCH(int, mode);
    DrillState st;
    // Reverse order is laid down first so that a fallback to normal order would show. The RtyTry
    // values 501 to 581 are no question numbers, so a rewritten entry shows as well.
    init_NowTry(st, omReverse);
    for (int i = 1; i <= 81; ++i)
        st.RtyTry[i] = 500 + i;
    // One weak question gives the redo list something to hold: if an unknown mode were handled
    // like omRedo, RtyTry[1] would change from 501 to 12.
    st.status(12) = stNG;
    init_NowTry(st, mode);
    for (int i = 1; i <= 81; ++i) {
        QCOMPARE(st.NowTry[i], 82 - i);
        QCOMPARE(st.RtyTry[i], 500 + i);
    }
}

void TestOrders::redoList_data()
{
    // Statuses set on an otherwise all-stOK matrix; the questions listed.
    QTest::addColumn<Statuses>("statuses");
    QTest::addColumn<QList<int>>("listed");

    // The statuses are given as 59, 12, 81, but the list is expected in ascending question order,
    // whatever order they were set in.
    QTest::newRow("three of the weak statuses")
        << Statuses{{59, stNG}, {12, stFixed}, {81, stHint}} << QList<int>{12, 59, 81};
    QTest::newRow("redo statuses count too")
        << Statuses{{2, stRtyOK}, {3, stRtyFixed}, {4, stRtyNG}} << QList<int>{2, 3, 4};
    QTest::newRow("unanswered and right are left out")
        << Statuses{{5, stNone}, {6, stNG}} << QList<int>{6};

    // With 80 questions listed, the closing 0 falls on position 81, the last one.
    Statuses allBut40;
    for (int q = 1; q <= 81; ++q)
        if (q != 40)
            allBut40 << qMakePair(q, int(stNG));
    QList<int> listedAllBut40 = ascending(1, 81);
    listedAllBut40.removeOne(40);
    QTest::newRow("80 questions") << allBut40 << listedAllBut40;

    Statuses all;
    // Odd questions get stHint and even ones stRtyNG, so a full list is also built from a mix of
    // plain and redo statuses.
    for (int q = 1; q <= 81; ++q)
        all << qMakePair(q, int(q % 2 ? stHint : stRtyNG));
    QTest::newRow("all 81 questions") << all << ascending(1, 81);
}

void TestOrders::redoList()
{
    QFETCH(Statuses, statuses);
    QFETCH(QList<int>, listed);
    DrillState st;
    for (int q = 1; q <= 81; ++q)
        st.status(q) = stOK;
    for (const auto &[q, s] : statuses)
        st.status(q) = s;
    // Left over from an earlier, longer list.
    for (int i = 1; i <= 81; ++i)
        st.RtyTry[i] = 99;
    init_NowTry(st, omRedo);

    const int k = listed.size();
    QCOMPARE(positions(st.RtyTry, 1, k), listed);
    // The 0 after the last question ends the list and must replace the leftover 99: with three
    // questions, RtyTry[4] is 0. A list of 81 takes up every position, so there is no end mark to
    // look for.
    if (k < 81)
        QCOMPARE(st.RtyTry[k + 1], 0);
    // The redo list is its own order: the normal one stays.
    QCOMPARE(positions(st.NowTry, 1, 81), ascending(1, 81));
    for (int p = 1; p <= k; ++p)
        QCOMPARE(Set_QP(st, p, true), listed.at(p - 1));
}

void TestOrders::redoListIgnoresReverseOrder()
{
    DrillState st;
    // Both the flag and the order in NowTry are reversed, so neither may turn the redo list round.
    st.RevMode = true;
    init_NowTry(st, omReverse);
    for (int q = 1; q <= 81; ++q)
        st.status(q) = stOK;
    st.status(80) = stNG;
    st.status(3) = stHint;
    st.status(41) = stFixed;
    init_NowTry(st, omRedo);
    // The parentheses around the list are needed: QCOMPARE is a macro, and the commas inside the
    // braces would otherwise split it into more arguments.
    QCOMPARE(positions(st.RtyTry, 1, 4), (QList<int>{3, 41, 80, 0}));
}

void TestOrders::tieOrder_data()
{
    QTest::addColumn<QList<int>>("keys"); // keys.at(i - 1) is the key of value i
    QTest::addColumn<QList<int>>("expected");

    // Round brackets make 81 keys of 500 each; braces would make a list of the two numbers 81 and
    // 500.
    QTest::newRow("all 81 keys equal")
        << QList<int>(81, 500) << textOrder(81);
    QTest::newRow("all 12 keys equal") << QList<int>(12, 0) << QList<int>{1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9};
    // Value 2 has key 0, value 4 key 1, value 3 key 500 and value 1 key 999, which gives 2, 4, 3,
    // 1.
    QTest::newRow("distinct keys ascending") << QList<int>{999, 0, 500, 1} << QList<int>{2, 4, 3, 1};

    QList<int> tie5and12(12, 900);
    tie5and12[5 - 1] = 300;
    tie5and12[12 - 1] = 300;
    QTest::newRow("equal keys put 12 before 5") << tie5and12 << QList<int>{12, 5, 1, 10, 11, 2, 3, 4, 6, 7, 8, 9};

    // Keys are compared as numbers, although equal keys fall back to the text of the values. As
    // text, "12" would come before "7" and put 3 ahead of 40.
    QList<int> key7for40(40, 900);
    key7for40[3 - 1] = 12;
    key7for40[40 - 1] = 7;
    QList<int> rest = textOrder(40);
    rest.removeOne(3);
    rest.removeOne(40);
    QTest::newRow("key 7 for 40 before key 12 for 3") << key7for40 << (QList<int>{40, 3} + rest);

    // Values 9, 80 and 81 share the lowest key. Their texts sort as "80", "81", "9", and the other
    // 78 values follow in text order.
    QList<int> tie80and9(81, 1);
    tie80and9[9 - 1] = 0;
    tie80and9[80 - 1] = 0;
    tie80and9[81 - 1] = 0;
    QTest::newRow("equal keys put 80, 81 before 9") << tie80and9 << (QList<int>{80, 81, 9} + [] {
        QList<int> r = textOrder(81);
        r.removeOne(80);
        r.removeOne(81);
        r.removeOne(9);
        return r;
    }());
}

void TestOrders::tieOrder()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, expected);
    const std::vector<int> got = orderByKeys(std::vector<int>(keys.begin(), keys.end()));
    QCOMPARE(QList<int>(got.begin(), got.end()), expected);
}

void TestOrders::questionAtPosition()
{
    DrillState st;
    init_NowTry(st, omReverse);
    // The two lists hold different questions at position 1, so the flag's choice shows: false
    // reads 81 from NowTry, true reads 12 from RtyTry. The 0 at position 2 is returned as it is.
    st.RtyTry[1] = 12;
    st.RtyTry[2] = 0;
    QCOMPARE(Set_QP(st, 1, false), 81);
    QCOMPARE(Set_QP(st, 81, false), 1);
    QCOMPARE(Set_QP(st, 1, true), 12);
    QCOMPARE(Set_QP(st, 2, true), 0);
}

void TestOrders::rowStarts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("normalPosition");
    QTest::addColumn<int>("reversePosition");
    // Reverse order holds question 82 - p at position p. Row d is met first at d x 9, question 9d,
    // so it starts at 82 - 9d: 55 for row 3. Index 0 is a filler.
    const int reverse[10] = {0, 73, 64, 55, 46, 37, 28, 19, 10, 1};
    for (int d = 1; d <= 9; ++d)
        QTest::addRow("row %d", d) << d << (d - 1) * 9 + 1 << reverse[d];
}

// The row start lands on the row's first question met in either direction:
// d x 1 going up, d x 9 going down.
void TestOrders::rowStarts()
{
    QFETCH(int, row);
    QFETCH(int, normalPosition);
    QFETCH(int, reversePosition);
    // DanTopNo is given the question number of row x 1, not the row itself: row 3 gives 19, which
    // maps to position 19 going up and 55 going down.
    const int top = (row - 1) * 9 + 1;
    QCOMPARE(DanTopNo(false, top), normalPosition);
    QCOMPARE(DanTopNo(true, top), reversePosition);

    DrillState st;
    init_NowTry(st, omNormal);
    QCOMPARE(Set_QP(st, DanTopNo(false, top), false), questionOf(row, 1));
    init_NowTry(st, omReverse);
    QCOMPARE(Set_QP(st, DanTopNo(true, top), false), questionOf(row, 9));
}

void TestOrders::rowOfCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("row");
    const char *const numerals[10] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    for (int d = 1; d <= 9; ++d)
        QTest::addRow("row button %d", d) << QString::fromUtf8(numerals[d]) + QStringLiteral("の段") << d;
    QTest::newRow("numeral alone") << QStringLiteral("七") << 7;
    // From here on the captions do not begin with a numeral from 一 to 九, and each of them gives
    // row 1.
    QTest::newRow("empty caption") << QString() << 1;
    QTest::newRow("ASCII digit") << QStringLiteral("3の段") << 1;
    QTest::newRow("numeral not first") << QStringLiteral("段三") << 1;
    QTest::newRow("ten") << QStringLiteral("十の段") << 1;
}

void TestOrders::rowOfCaption()
{
    QFETCH(QString, caption);
    QFETCH(int, row);
    // The leading :: is required: inside the class, the test slot of the same name hides the
    // function under test.
    QCOMPARE(::rowOfCaption(caption), row);
}

QTEST_GUILESS_MAIN(TestOrders)
#include "test_orders.moc"
