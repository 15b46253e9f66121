// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The question 「だれがれんしゅうする？」 on the offscreen platform: one real push
// button per name, named for a screen reader, reached with Tab and the arrow
// keys, chosen with Enter, Space or a click; Escape chooses no one.
#include "ui/childchooser.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

// Gives n distinct names numbered from 1, so names(3) is せいと1, せいと2, せいと3; the name at index i
// carries the number i + 1.
QStringList names(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("せいと%1").arg(i + 1);
    return out;
}

// Turns the application's focus into an index into buttons(). The result is -1 when nothing has
// the focus or when the focused widget is not one of the name buttons, so a lost focus shows up as
// a failed comparison.
int focusedIndex(const ChildChooser &c)
{
    return int(c.buttons().indexOf(qobject_cast<QPushButton *>(QApplication::focusWidget())));
}

} // namespace

// Qt Test runs each private slot as a test; arrows() and choose() run once per row of the _data
// slot that bears their name, with a new chooser each time.
class TestChildChooser : public QObject {
    Q_OBJECT
private slots:
    void buttonsForScreenReaderAndKeyboard();
    void arrows_data();
    void arrows();
    void choose_data();
    void choose();
};

void TestChildChooser::buttonsForScreenReaderAndKeyboard()
{
    const QString longName = QStringLiteral("とてもとてもながいなまえのこどもさんですよこれはほんとうに");
    ChildChooser c({QStringLiteral("たろう"), QStringLiteral("はなこ"), longName}, 1);
    c.show();
    // Keyboard focus exists only in an active window; before this, focusWidget() could be null and
    // the key clicks below would have no target.
    QVERIFY(QTest::qWaitForWindowActive(&c));
    QCOMPARE(c.windowTitle(), QStringLiteral("だれがれんしゅうする？"));
    QCOMPARE(c.buttons().size(), 3);
    QStringList accessible;
    for (QPushButton *b : c.buttons()) {
        accessible << b->accessibleName();
        QCOMPARE(b->focusPolicy(), Qt::StrongFocus);
        QVERIFY(b->height() >= 64);
    }
    QCOMPARE(accessible, (QStringList{QStringLiteral("たろう"), QStringLiteral("はなこ"), longName}));
    QCOMPARE(c.buttons()[0]->text(), QStringLiteral("たろう"));
    // A name too long for its button is cut on screen, never for a screen reader.
    QVERIFY(c.buttons()[2]->text() != longName);
    QVERIFY(c.buttons()[2]->text().endsWith(QChar(0x2026)));
    // The one who practised last has the focus; Tab goes round the names.
    QCOMPARE(focusedIndex(c), 1);
    // The focused widget is asked for again before each key, because the Tab before it has moved
    // the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedIndex(c), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedIndex(c), 0);
}

void TestChildChooser::arrows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("one column: down") << 3 << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("one column: up") << 3 << 2 << int(Qt::Key_Up) << 1;
    QTest::newRow("one column: up at the top stays") << 3 << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("one column: down at the bottom stays") << 3 << 2 << int(Qt::Key_Down) << 2;
    QTest::newRow("one column: right") << 3 << 0 << int(Qt::Key_Right) << 1;
    QTest::newRow("one column: left") << 3 << 1 << int(Qt::Key_Left) << 0;
    QTest::newRow("end") << 3 << 0 << int(Qt::Key_End) << 2;
    QTest::newRow("home") << 3 << 2 << int(Qt::Key_Home) << 0;
    // Buttons are numbered row by row, so with two columns Down adds 2 to the index: 1 becomes 3.
    QTest::newRow("two columns: down") << 8 << 1 << int(Qt::Key_Down) << 3;
    QTest::newRow("two columns: up") << 8 << 5 << int(Qt::Key_Up) << 3;
    QTest::newRow("two columns: right") << 8 << 4 << int(Qt::Key_Right) << 5;
    // Four columns would lead from 27 to 31, but the last of 30 names has index 29, so the focus
    // lands there.
    QTest::newRow("four columns: down past the end") << 30 << 27 << int(Qt::Key_Down) << 29;
}

void TestChildChooser::arrows()
{
    QFETCH(int, count);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    ChildChooser c(names(count), from);
    c.show();
    QVERIFY(QTest::qWaitForWindowActive(&c));
    // Checks the starting point first, so that a row expecting no movement cannot pass merely
    // because the focus began elsewhere.
    QCOMPARE(focusedIndex(c), from);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(focusedIndex(c), to);
    QVERIFY(c.isVisible());
}

void TestChildChooser::choose_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("chosen");
    QTest::newRow("Enter") << "enter" << 1;
    QTest::newRow("Return") << "return" << 1;
    QTest::newRow("Space") << "space" << 1;
    // The focus is on index 1 while the click goes to index 2, so this row tells the clicked
    // button from the focused one.
    QTest::newRow("a click on the third") << "click" << 2;
    QTest::newRow("Escape: no one") << "escape" << -1;
}

void TestChildChooser::choose()
{
    QFETCH(QString, how);
    QFETCH(int, chosen);
    ChildChooser c(names(3), 1);
    // open() returns at once, whereas exec() would block here before any key could be sent.
    c.open();
    QVERIFY(QTest::qWaitForWindowActive(&c));
    QWidget *focused = QApplication::focusWidget();
    if (how == QLatin1String("enter"))
        QTest::keyClick(focused, Qt::Key_Enter);
    else if (how == QLatin1String("return"))
        QTest::keyClick(focused, Qt::Key_Return);
    else if (how == QLatin1String("space"))
        QTest::keyClick(focused, Qt::Key_Space);
    else if (how == QLatin1String("click"))
        QTest::mouseClick(c.buttons()[2], Qt::LeftButton);
    else
        QTest::keyClick(focused, Qt::Key_Escape);
    // Keeps the event loop running until the dialog has closed; chosen() and result() are read
    // only after that.
    QTRY_VERIFY(!c.isVisible());
    QCOMPARE(c.chosen(), chosen);
    QCOMPARE(c.result(), chosen >= 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

QTEST_MAIN(TestChildChooser)
#include "test_childchooser.moc"
