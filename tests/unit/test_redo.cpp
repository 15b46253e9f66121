// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The end of a wrong-answer redo: checking and folding the redo statuses, and
// the practice sheet of what is still weak.
#include "modes/redo.h"

#include <QTest>

using Statuses = QList<QPair<int, int>>; // (question, status) on an all-stOK matrix

namespace {

void setUp(DrillState &st, const Statuses &statuses)
{
    // Every question is set to stOK first, so a row needs to name only the exceptions and no
    // status is left at its initial value.
    for (int q = 1; q <= 81; ++q)
        st.status(q) = stOK;
    for (const auto &[q, s] : statuses)
        st.status(q) = s;
}

} // namespace

class TestRedo : public QObject {
    Q_OBJECT
private slots:
    void checkAndFold_data();
    void checkAndFold();
    void checkWithoutFoldChangesNothing();
    void practiceSheet_data();
    void practiceSheet();
    void practiceSheetAppends();
    void caption_data();
    void caption();
};

void TestRedo::checkAndFold_data()
{
    QTest::addColumn<Statuses>("before");
    QTest::addColumn<bool>("result");
    QTest::addColumn<Statuses>("folded");

    QTest::newRow("all right") << Statuses{} << true << Statuses{};
    QTest::newRow("right in the redo") << Statuses{{12, stRtyOK}} << true << Statuses{{12, stOK}};
    // The result is that of the statuses before folding: after it, 6 is 2
    // and 7 is 4, neither of which would count.
    QTest::newRow("fixed in the redo") << Statuses{{12, stRtyFixed}} << false << Statuses{{12, stFixed}};
    QTest::newRow("wrong in the redo") << Statuses{{81, stRtyNG}} << false << Statuses{{81, stNG}};
    // Weak statuses from outside a redo do not make the result false, not even stNG; only
    // stRtyFixed and stRtyNG do. Folding leaves these four as they are.
    QTest::newRow("plain statuses stay")
        << Statuses{{1, stNone}, {2, stFixed}, {3, stHint}, {4, stNG}} << true
        << Statuses{{1, stNone}, {2, stFixed}, {3, stHint}, {4, stNG}};
    QTest::newRow("all three redo statuses")
        << Statuses{{1, stRtyOK}, {40, stRtyFixed}, {81, stRtyNG}, {50, stNG}} << false
        << Statuses{{1, stOK}, {40, stFixed}, {81, stNG}, {50, stNG}};
}

void TestRedo::checkAndFold()
{
    QFETCH(Statuses, before);
    QFETCH(bool, result);
    QFETCH(Statuses, folded);
    DrillState st;
    setUp(st, before);
    QCOMPARE(Chk_RtyMTX(st, true), result);
    // The expected statuses are built as a whole second state, so the loop also catches a change
    // to a question the row does not name.
    DrillState expected;
    setUp(expected, folded);
    for (int q = 1; q <= 81; ++q)
        QCOMPARE(st.status(q), expected.status(q));
}

void TestRedo::checkWithoutFoldChangesNothing()
{
    DrillState st;
    // q % 8 spreads the values 0 to 7 over the matrix, so each status from 0 to 7 occurs at least
    // ten times. Among them are the redo statuses that make the result false and that folding
    // would have rewritten.
    for (int q = 1; q <= 81; ++q)
        st.status(q) = q % 8;
    QCOMPARE(Chk_RtyMTX(st, false), false);
    for (int q = 1; q <= 81; ++q)
        QCOMPARE(st.status(q), q % 8);
}

void TestRedo::practiceSheet_data()
{
    QTest::addColumn<Statuses>("statuses");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("count");

    QTest::newRow("nothing weak") << Statuses{} << QString() << 0;
    // Both statuses are left out of the sheet: a question never answered is not yet weak, and one
    // put right in the redo no longer is.
    QTest::newRow("only unanswered and right in the redo")
        << Statuses{{5, stNone}, {6, stRtyOK}} << QString() << 0;
    // Question 62 is 7 x 8, as 6 * 9 + 8 = 62, and 12 is 2 x 3, as 9 + 3 = 12. They are set in the
    // order 62, 12, but the sheet goes by question number.
    QTest::newRow("2x3 and 7x8, given in reverse")
        << Statuses{{62, stNG}, {12, stHint}}
        << QStringLiteral("1) 2 \u00D7 3 \uFF1D\r\n2) 7 \u00D7 8 \uFF1D\r\n") << 2;
    // Question 3 has stRtyOK and is skipped without using up a number: the figure before the
    // bracket counts the lines written, so 2 x 5 follows 1 x 2 as number 2.
    QTest::newRow("each weak status, in question order")
        << Statuses{{81, stRtyNG}, {14, stFixed}, {2, stHint}, {40, stNG}, {15, stRtyFixed}, {3, stRtyOK}}
        << QStringLiteral("1) 1 \u00D7 2 \uFF1D\r\n"
                          "2) 2 \u00D7 5 \uFF1D\r\n"
                          "3) 2 \u00D7 6 \uFF1D\r\n"
                          "4) 5 \u00D7 4 \uFF1D\r\n"
                          "5) 9 \u00D7 9 \uFF1D\r\n")
        << 5;
}

void TestRedo::practiceSheet()
{
    QFETCH(Statuses, statuses);
    QFETCH(QString, sheet);
    QFETCH(int, count);
    DrillState st;
    setUp(st, statuses);
    QString got;
    // The count is the return value and the sheet is written into the string passed in, which has
    // to start empty here for the exact comparison below.
    QCOMPARE(Get_WrgQMTX(st, got), count);
    QCOMPARE(got, sheet);
}

void TestRedo::practiceSheetAppends()
{
    DrillState st;
    for (int q = 1; q <= 81; ++q)
        st.status(q) = stNG;
    // Text already in the string must be kept, and no line break is put in front of the first
    // entry, so the result begins with "x1)".
    QString sheet = QStringLiteral("x");
    QCOMPARE(Get_WrgQMTX(st, sheet), 81);
    QVERIFY(sheet.startsWith(QStringLiteral("x1) 1 \u00D7 1 \uFF1D\r\n2) 1 \u00D7 2 \uFF1D\r\n")));
    QVERIFY(sheet.endsWith(QStringLiteral("\r\n81) 9 \u00D7 9 \uFF1D\r\n")));
    // 81 line ends for 81 entries means that the last line is closed too and that no blank line is
    // added.
    QCOMPARE(sheet.count(QStringLiteral("\r\n")), 81);
}

void TestRedo::caption_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("caption");
    // The gap before the colon is one ideographic space, U+3000.
    QTest::newRow("two") << 2 << QStringLiteral("Rimpo: まちがいなおし\u3000： [ 2 ]こありました。");
    // The number is written without padding, so one and two digits both stand between single
    // blanks inside the brackets.
    QTest::newRow("all 81") << 81 << QStringLiteral("Rimpo: まちがいなおし\u3000： [ 81 ]こありました。");
}

void TestRedo::caption()
{
    QFETCH(int, n);
    QFETCH(QString, caption);
    QCOMPARE(practiceSheetCaption(n), caption);
}

QTEST_GUILESS_MAIN(TestRedo)
#include "test_redo.moc"
