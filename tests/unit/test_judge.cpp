// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Judging typed answers and moving a fact's status after each outcome.
#include "drill/judge.h"

#include <QTest>

// Checks how a fact's status changes after an outcome, when the drill counts as fully answered,
// and how typed digits are judged. Each test method takes its inputs and expected result from the
// rows of its _data partner. The status tests cover every pairing of eight old statuses, three
// outcomes and redo on or off. The completion test fills a DrillState with one status and then
// changes a single fact, while the typing test asks separately whether the answer is complete and
// whether it is right.
class TestJudge : public QObject {
    Q_OBJECT
private slots:
    void statusTransitions_data();
    void statusTransitions();
    void allAnswered_data();
    void allAnswered();
    void typedAnswers_data();
    void typedAnswers();
};

void TestJudge::statusTransitions_data()
{
    QTest::addColumn<int>("old");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<int>("expected");

    // The loop below passes the index itself as the old status, so these names and the table's
    // rows must stand in the order of the enum's values. A status added or moved there needs the
    // same change in both.
    const char *const names[8] = {"stNone", "stOK", "stFixed", "stHint", "stNG", "stRtyOK", "stRtyFixed", "stRtyNG"};
    // Rows: old status. Columns: right, shown, wrong without a redo, then the
    // same three during a redo.
    const int table[8][6] = {
        {stOK, stHint, stNG, stOK, stHint, stNG},                                // stNone
        {stOK, stOK, stOK, stRtyOK, stRtyNG, stRtyNG},                           // stOK
        {stFixed, stFixed, stFixed, stRtyOK, stRtyNG, stRtyNG},                  // stFixed
        {stHint, stHint, stHint, stRtyOK, stRtyNG, stRtyNG},                     // stHint
        {stFixed, stHint, stNG, stRtyOK, stRtyNG, stRtyNG},                      // stNG
        {stRtyOK, stRtyOK, stRtyOK, stRtyOK, stRtyNG, stRtyNG},                  // stRtyOK
        {stRtyFixed, stRtyFixed, stRtyFixed, stRtyOK, stRtyNG, stRtyNG},         // stRtyFixed
        {stRtyNG, stRtyNG, stRtyNG, stRtyFixed, stRtyNG, stRtyNG},               // stRtyNG
    };
    const int results[3] = {stOK, stHint, stNG};
    const char *const resultNames[3] = {"right", "shown", "wrong"};
    // Makes 48 rows. For old = 4 (stNG), column 0 is a right answer without a redo and expects
    // stFixed; column 3 is a right answer during a redo and expects stRtyOK.
    for (int old = 0; old < 8; ++old)
        for (int col = 0; col < 6; ++col) {
            // Columns 0 to 2 are without a redo and 3 to 5 with one; col % 3 picks the outcome in
            // either half, so column 4 is "shown" during a redo.
            const bool redo = col >= 3;
            QTest::addRow("%s, %s, redo %s", names[old], resultNames[col % 3], redo ? "on" : "off")
                << old << results[col % 3] << redo << table[old][col];
        }
}

void TestJudge::statusTransitions()
{
    QFETCH(int, old);
    QFETCH(int, result);
    QFETCH(bool, redo);
    QFETCH(int, expected);
    QCOMPARE(nextStatus(old, result, redo), expected);
}

void TestJudge::allAnswered_data()
{
    // Every fact gets `fill`, then q gets `status`.
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("expected");
    // Taken together, the rows expect true only if no fact is stNone and at least one is something
    // other than stOK.
    QTest::newRow("nothing answered") << int(stNone) << 1 << int(stNone) << false;
    // A drill with nothing but first-time right answers gives false, although every fact has been
    // answered.
    QTest::newRow("all right at once") << int(stOK) << 1 << int(stOK) << false;
    QTest::newRow("all answered, first not right") << int(stOK) << 1 << int(stNG) << true;
    QTest::newRow("all answered, last shown") << int(stOK) << 81 << int(stHint) << true;
    QTest::newRow("all answered, one fixed") << int(stOK) << 40 << int(stFixed) << true;
    QTest::newRow("all answered, one right in a redo") << int(stOK) << 40 << int(stRtyOK) << true;
    // The one unanswered fact is put at 81 here and at 1 in the next row, so a scan that misses
    // either end of the range is caught.
    QTest::newRow("last unanswered, others wrong") << int(stNG) << 81 << int(stNone) << false;
    QTest::newRow("first unanswered, others wrong") << int(stNG) << 1 << int(stNone) << false;
    QTest::newRow("all wrong") << int(stNG) << 1 << int(stNG) << true;
}

void TestJudge::allAnswered()
{
    QFETCH(int, fill);
    QFETCH(int, q);
    QFETCH(int, status);
    QFETCH(bool, expected);
    DrillState st;
    // Facts are numbered from 1. The fill has to come first, or it would overwrite the status
    // given to q.
    for (int i = 1; i <= 81; ++i)
        st.status(i) = fill;
    st.status(q) = status;
    QCOMPARE(chk_AllAns(st), expected);
}

void TestJudge::typedAnswers_data()
{
    QTest::addColumn<int>("q");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("right");
    // An answer is complete when it has as many digits as the product, whatever its value: for 12,
    // "21" is complete but wrong, and "1" is incomplete.
    QTest::newRow("2x3 nothing typed") << 12 << QString() << false << false;
    QTest::newRow("2x3 right with 6") << 12 << QStringLiteral("6") << true << true;
    QTest::newRow("2x3 wrong with 0") << 12 << QStringLiteral("0") << true << false;
    QTest::newRow("2x3 wrong with 9") << 12 << QStringLiteral("9") << true << false;
    QTest::newRow("3x4 first digit only") << 22 << QStringLiteral("1") << false << false;
    QTest::newRow("3x4 right with 12") << 22 << QStringLiteral("12") << true << true;
    QTest::newRow("3x4 digits swapped") << 22 << QStringLiteral("21") << true << false;
    QTest::newRow("3x3 one digit") << 21 << QStringLiteral("9") << true << true;
    // The value of "09" equals 9, but two digits do not fit a one-digit product, so it is neither
    // complete nor right.
    QTest::newRow("3x3 leading zero is too long") << 21 << QStringLiteral("09") << false << false;
    QTest::newRow("2x5 first two-digit product") << 14 << QStringLiteral("10") << true << true;
    QTest::newRow("2x5 one digit is not enough") << 14 << QStringLiteral("1") << false << false;
    QTest::newRow("1x1") << 1 << QStringLiteral("1") << true << true;
    QTest::newRow("9x9") << 81 << QStringLiteral("81") << true << true;
    QTest::newRow("9x9 too many digits") << 81 << QStringLiteral("811") << false << false;
}

void TestJudge::typedAnswers()
{
    QFETCH(int, q);
    QFETCH(QString, typed);
    QFETCH(bool, complete);
    QFETCH(bool, right);
    QCOMPARE(answerComplete(typed, q), complete);
    // answerRight is called for incomplete input as well and has to return false there, without
    // relying on the caller to ask answerComplete first.
    QCOMPARE(answerRight(typed, q), right);
}

QTEST_GUILESS_MAIN(TestJudge)
#include "test_judge.moc"
