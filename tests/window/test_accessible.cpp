// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader is told of the main window: each control's role, the
// text the child sees on it and its state, the score grid as a table of facts
// and their statuses, the practice sheet; and that its actions act as clicks
// do. Asked through Qt's accessibility interfaces, the ones its AT-SPI bridge
// serves to Orca.
// (The notices of changes go out only with a bridge running: the end-to-end
// test screen_reader checks them on the real accessibility bus.)
#include "fixture.h"

#include "drill/spoken.h"
#include "drill/texts.h"
#include "ui/accessible.h"

#include <QAccessible>

// Drives a real window through clicks and keys, then compares what the accessibility interfaces
// report with literal Japanese strings, roles and state flags. The static helpers turn a widget
// into its interface, its name or its table, and the tests build on them. Each test makes its own
// window or sheet, so no score, toggle or log line carries over from one to the next. The one
// shared step is initTestCase, which has to come before the first query. Two tests are
// table-driven: Qt Test runs the slot once for each row of its _data partner.
class TestAccessible : public QObject {
    Q_OBJECT

    static QAccessibleInterface *iface(QWidget *w)
    {
        // The interface belongs to Qt's accessibility cache, so callers use the pointer and don't
        // delete it.
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
        if (!i)
            qFatal("no accessible interface for %s", qPrintable(w->objectName()));
        // The null case has ended the program in qFatal, so callers can chain calls on the result
        // without a check of their own.
        return i;
    }
    static QString name(QWidget *w) { return iface(w)->text(QAccessible::Name); }
    static QWidget *control(Window &win, const QString &name) { return win.w(qPrintable(name)); }

    // Switches the test toggle on. A second call on the same window would click it again, so each
    // test calls this once.
    static void startTestRun(Window &win) { win.click(win.w<SpeedButton>("SpeedButton12")); }

    static QAccessibleTableInterface *grid(Window &win) { return iface(win.w("StringGrid1"))->tableInterface(); }

private slots:
    // Qt Test runs this slot once, ahead of the other tests. Qt keeps the interface it has made
    // for a widget, so the installation has to precede the first query.
    void initTestCase() { installAccessibility(); }

    void everyKindOfControlHasItsRoleAndVisibleText_data()
    {
        // The "text" column is compared only in rows whose role is StaticText. An empty text in a
        // button, grid or frame row is therefore a filler and says nothing about that control.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("text"); // as drawn
        QTest::addColumn<QString>("said"); // its name: kana and ASCII, which a voice says
        // The clock row passes only while this moment equals the one at which the fixture's clock
        // starts; change both together.
        const QString date = dateTimeText(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 0)));
        QTest::newRow("window: its title") << "Form1" << int(QAccessible::Window) << "" << "くくの きそ：RIMPO V0.4b (Qt)";
        QTest::newRow("reading") << "Panel1" << int(QAccessible::StaticText) << "い ん い ち  が" << "い ん い ち  が";
        QTest::newRow("reading of the product, empty") << "Panel2" << int(QAccessible::StaticText) << "" << "";
        QTest::newRow("multiplicand") << "Panel3" << int(QAccessible::StaticText) << "1" << "1";
        QTest::newRow("times sign") << "Label2" << int(QAccessible::StaticText) << "×" << "かける";
        QTest::newRow("multiplier") << "Panel4" << int(QAccessible::StaticText) << "1" << "1";
        QTest::newRow("equals sign") << "Label3" << int(QAccessible::StaticText) << "＝" << "は";
        QTest::newRow("answer, empty") << "Panel5" << int(QAccessible::StaticText) << "" << "";
        QTest::newRow("hidden mark: nothing") << "Label4" << int(QAccessible::StaticText) << "" << "";
        QTest::newRow("date-time clock") << "Panel7" << int(QAccessible::StaticText) << date << date;
        // Drawn and said differ here: the kanji for hours, minutes and seconds are drawn, while
        // the name spells them in kana.
        QTest::newRow("elapsed clock") << "Label6" << int(QAccessible::StaticText) << "0 時間 0 分 0 秒"
                                       << "0 じかん 0 ふん 0 びょう";
        QTest::newRow("run clock, disabled") << "Label9" << int(QAccessible::StaticText) << "0 時間 0 分 0 秒"
                                             << "0 じかん 0 ふん 0 びょう";
        QTest::newRow("title") << "Label1" << int(QAccessible::StaticText) << "九九をおぼえよう！" << "くくを おぼえよう！";
        QTest::newRow("frame of the keypad") << "Panel6" << int(QAccessible::Pane) << "" << "";
        QTest::newRow("frame of the figures") << "Panel9" << int(QAccessible::Pane) << "" << "";
        QTest::newRow("toggle") << "SpeedButton12" << int(QAccessible::CheckBox) << "" << "テスト";
        QTest::newRow("toggle in kanji") << "SpeedButton15" << int(QAccessible::CheckBox) << "" << "ぎゃく";
        QTest::newRow("toggle with a mark") << "SpeedButton14" << int(QAccessible::CheckBox) << "" << "ばつなおし";
        QTest::newRow("row button") << "SpeedButton3" << int(QAccessible::RadioButton) << "" << "さんの だん";
        QTest::newRow("row button 4") << "SpeedButton4" << int(QAccessible::RadioButton) << "" << "しの だん";
        // Keypad names are offset from their digits: Button4 is "1", and Button13 is "0".
        QTest::newRow("key") << "Button4" << int(QAccessible::PushButton) << "" << "1";
        QTest::newRow("key 0") << "Button13" << int(QAccessible::PushButton) << "" << "0";
        QTest::newRow("row chooser") << "GroupBox1" << int(QAccessible::Grouping) << "" << "だんを えらぶ";
        QTest::newRow("score grid: its name") << "StringGrid1" << int(QAccessible::Table) << "" << "テストの けっか";
        QTest::newRow("record log: its name") << "Memo1" << int(QAccessible::EditableText) << "" << "きろく";
    }
    void everyKindOfControlHasItsRoleAndVisibleText()
    {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, text);
        QFETCH(QString, said);
        Window win;
        // The form is the window itself, so it is taken directly and not looked up by name. The
        // class name in front of control() is needed because the fetched QString of the same name
        // hides the function here.
        QWidget *w = control == QLatin1String("Form1") ? win.form.get() : TestAccessible::control(win, control);
        QVERIFY(w);
        QCOMPARE(int(iface(w)->role()), role);
        QCOMPARE(name(w), said);
        // A drawn caption is also readable as text, as drawn, as a screen
        // reader's review of the window reads it.
        if (role == QAccessible::StaticText) {
            // The offsets run from 0 to characterCount(), which asks for the whole caption. For an
            // empty caption that is text(0, 0), and the interface itself must still exist.
            QAccessibleTextInterface *t = iface(w)->textInterface();
            QVERIFY(t);
            QCOMPARE(t->text(0, t->characterCount()), text);
        }
    }

    void statesFollowTheControls()
    {
        Window win;
        // A widget holds the keyboard focus only while its window is active, so without this wait
        // the check of Button1 below could fail by chance.
        QVERIFY(QTest::qWaitForWindowActive(win.form.get()));
        // Asks afresh at each call, because a state is a snapshot: one taken before the run began
        // would not show what the run changed.
        auto state = [&](const char *name) { return iface(win.w(name))->state(); };
        QVERIFY(state("SpeedButton1").checked); // 一の段 chosen
        QVERIFY(!state("SpeedButton2").checked);
        QVERIFY(state("SpeedButton14").disabled); // ×なおし waits for answers
        QVERIFY(state("Label9").disabled);        // no run yet
        QVERIFY(state("Button1").focused);        // つぎ has the focus
        QVERIFY(state("Label4").invisible);
        QVERIFY(state("StringGrid1").invisible);

        startTestRun(win);
        QVERIFY(state("SpeedButton12").checked);
        QVERIFY(state("SpeedButton13").disabled); // ランダム
        QVERIFY(!state("Label9").disabled);
        QVERIFY(!state("StringGrid1").invisible);
        QVERIFY(state("Panel9").invisible); // the figures give way to the grid
    }

    void theMarkSaysRightOrWrongOnlyWhileShown()
    {
        Window win;
        // 1 x 1 has a one-digit product, so this single key is judged at once and the mark is
        // there for the next line.
        win.type(QStringLiteral("1"));
        QCOMPARE(name(win.w("Label4")), QStringLiteral("まる"));
        QVERIFY(!iface(win.w("Label4"))->state().invisible);
        QCOMPARE(name(win.w("Panel2")), QStringLiteral("いち"));
        // "+" moves on to 1 x 2, then 3 is judged against 2.
        win.type(QStringLiteral("+3")); // 1 x 2, wrong
        QCOMPARE(name(win.w("Label4")), QStringLiteral("ばつ"));
        // Moving on to the next question takes the mark away. The name must become empty as well
        // as the state invisible, or a reader could still speak the old judgement.
        win.type(QStringLiteral("+"));
        QCOMPARE(name(win.w("Label4")), QString());
        QVERIFY(iface(win.w("Label4"))->state().invisible);
    }

    void hiddenReadingsAreNotRead()
    {
        Window win;
        // The first click hides the readings and the same click further down brings them back,
        // with the question unchanged in between. The last check can therefore expect the opening
        // text again.
        win.click(win.w<SpeedButton>("SpeedButton16")); // 読みをけす
        QCOMPARE(name(win.w("Panel1")), QString());
        QVERIFY(iface(win.w("Panel1"))->state().invisible);
        win.click(win.w<SpeedButton>("SpeedButton16"));
        QCOMPARE(name(win.w("Panel1")), QStringLiteral("い ん い ち  が"));
    }

    void scoreGridIsATableOfMarksWithHeaders()
    {
        Window win;
        QAccessibleTableInterface *table = grid(win);
        QVERIFY(table);
        // Headers are not counted as rows or columns. Table indexes thus start at 0 for the fact
        // with factor 1: 7 x 8 is cellAt(6, 7).
        QCOMPARE(table->rowCount(), 9);
        QCOMPARE(table->columnCount(), 9);
        // The cell can be asked for while the grid is hidden, but it has no name until a run shows
        // the grid.
        QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QString()); // hidden outside a run

        startTestRun(win);
        for (int k = 1; k <= 9; ++k) {
            QCOMPARE(table->columnDescription(k - 1), QStringLiteral("x %1").arg(k));
            // Headers are reached from a cell, as well as by the table's own description, and both
            // routes must give the same words.
            QAccessibleTableCellInterface *cell = table->cellAt(0, k - 1)->tableCellInterface();
            QCOMPARE(cell->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("x %1").arg(k));
            QCOMPARE(cell->columnHeaderCells().value(0)->role(), QAccessible::ColumnHeader);
        }
        for (int d = 1; d <= 9; ++d) {
            // Drawn "３ の段"; said with an ASCII digit and in kana.
            const QString header = QStringLiteral("%1 のだん").arg(d);
            QCOMPARE(table->rowDescription(d - 1), header);
            QAccessibleInterface *rowHeader = table->cellAt(d - 1, 0)->tableCellInterface()->rowHeaderCells().value(0);
            QCOMPARE(rowHeader->text(QAccessible::Name), header);
            QCOMPARE(rowHeader->role(), QAccessible::RowHeader);
        }

        // 1x1 right, 1x2 wrong, 1x3 shown: each cell says its fact and its
        // status in words a voice can say, an open one "まだ".
        win.type(QStringLiteral("1+3+*"));
        // Both lists are filled row by row, so fact d x k sits at index (d - 1) * 9 + (k - 1). All
        // cells start as open, then the three that were played are replaced by literals.
        QStringList cells, expected;
        for (int d = 1; d <= 9; ++d)
            for (int k = 1; k <= 9; ++k) {
                cells << table->cellAt(d - 1, k - 1)->text(QAccessible::Name);
                expected << spokenCell(questionOf(d, k), stNone);
            }
        expected[0] = QStringLiteral("いんいちが いち　にじゅうまる");
        expected[1] = QStringLiteral("いんにが に　ばつ");
        expected[2] = QStringLiteral("いんさんが さん　しかく");
        // Index 61 is 6 * 9 + 7, which is 7 x 8 = 56. The other open cells take their expected
        // text from spokenCell itself, so this literal is what pins its wording.
        QCOMPARE(expected[61], QStringLiteral("しちは ごじゅうろく　まだ"));
        QCOMPARE(cells, expected);

        // The cell judged last is the grid's current, selected cell; the
        // focus went back to つぎ.
        QAccessibleInterface *current = table->cellAt(0, 2);
        // The third fact, 1 x 3, was the last one handled, so its cell at row 0, column 2 is the
        // current one.
        QVERIFY(current->state().selected);
        QVERIFY(!current->state().focused);
        // Compares pointers, so the grid has to hand out the same interface object each time it is
        // asked for the same cell.
        QCOMPARE(table->selectedCells(), QList<QAccessibleInterface *>{current});
        QVERIFY(!table->cellAt(0, 1)->state().selected);
        // cellRect takes the column first and counts the header as 0, so (3, 1) is the cell that
        // cellAt(0, 2) names. Only sizes are compared, because the accessible rectangle is in
        // screen coordinates and this one is in the grid's own.
        const QRect r = win.w<ScoreGrid>("StringGrid1")->cellRect(3, 1);
        QCOMPARE(current->rect().size(), r.size());
        // childAt expects screen coordinates, the same system as rect(), so the centre can be
        // passed on unconverted and must lead back to the cell.
        QCOMPARE(iface(win.w("StringGrid1"))->childAt(current->rect().center().x(), current->rect().center().y()),
                 current);
    }

    void scoreGridChildrenAreInReadingOrder()
    {
        Window win;
        startTestRun(win);
        QAccessibleInterface *g = iface(win.w("StringGrid1"));
        QAccessibleTableInterface *table = g->tableInterface();
        // 9 column headers, then 9 rows of one row header and 9 cells: 9 + 90 = 99 children.
        QCOMPARE(g->childCount(), 9 + 9 * 10);
        QStringList firstRows;
        for (int i = 0; i < 9 + 10; ++i)
            firstRows << g->child(i)->text(QAccessible::Name);
        // Children 0 to 8 are the column headers and child 9 is the header of the first row, which
        // shows that a row's header comes before its cells.
        QCOMPARE(firstRows.mid(0, 10), (QStringList{"x 1", "x 2", "x 3", "x 4", "x 5", "x 6", "x 7", "x 8", "x 9",
                                                    "1 のだん"}));
        for (int d = 0; d < 9; ++d)
            for (int k = 0; k < 9; ++k) {
                QAccessibleInterface *cell = table->cellAt(d, k);
                // Goes from cell to index and back. A screen reader walks the tree both ways, so
                // indexOfChild and child must undo each other for all 81 cells.
                const int index = g->indexOfChild(cell);
                QCOMPARE(g->child(index), cell);
                QCOMPARE(cell->parent(), g);
                QCOMPARE(cell->tableCellInterface()->rowIndex(), d);
                QCOMPARE(cell->tableCellInterface()->columnIndex(), k);
            }
    }

    void aScreenReaderTogglesLikeAClick_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
        // Press is not among the advertised actions, as the check of actionNames shows, yet it
        // must have the same effect as toggle.
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    }
    void aScreenReaderTogglesLikeAClick()
    {
        QFETCH(QString, action);
        Window win;
        QAccessibleInterface *test = iface(win.w("SpeedButton12"));
        QVERIFY(test->actionInterface());
        QCOMPARE(test->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
        // The effect may come after doAction has returned, so the check that follows polls for the
        // grid. The later checks rely on that wait.
        test->actionInterface()->doAction(action);
        // The run begins as on a click: the log line, the grid, the run clock.
        QTRY_VERIFY(win.w("StringGrid1")->isVisible());
        QVERIFY(test->state().checked);
        QVERIFY(win.w("Label9")->isEnabled());
        QCOMPARE(win.log().last(), dateTimeText(win.clock.t) + QStringLiteral(" [テ開始]"));
        // A disabled toggle offers nothing and does nothing.
        QAccessibleInterface *random = iface(win.w("SpeedButton13"));
        // The run started above is what disables this toggle.
        QVERIFY(random->actionInterface()->actionNames().isEmpty());
        random->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // Gives a delayed click time to arrive; checked at once, the toggle would look unchanged
        // even if a click were on its way.
        QTest::qWait(300);
        QVERIFY(!win.w<SpeedButton>("SpeedButton13")->isChecked());
    }

    void practiceSheetReadsItsHeadingAndList()
    {
        TForm2 sheet;
        // Looked up inside the sheet, because the main window uses object names such as Memo1,
        // Label1 and Button1 too.
        auto *list = sheet.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        list->setPlainText(QStringLiteral("1) 4 × 7 ＝\r\n2) 9 × 9 ＝\r\n"));
        sheet.show();
        auto *heading = sheet.findChild<Label *>(QStringLiteral("Label1"));
        QCOMPARE(iface(&sheet)->role(), QAccessible::Dialog);
        QCOMPARE(iface(heading)->role(), QAccessible::StaticText);
        QCOMPARE(name(heading), QStringLiteral("したの　けいさん を ノート にうつして れんしゅうしよう！"));
        QCOMPARE(iface(sheet.findChild<Panel *>(QStringLiteral("Panel1")))->role(), QAccessible::Pane);
        QCOMPARE(name(sheet.findChild<QPushButton *>(QStringLiteral("Button1"))), QStringLiteral("とじる"));
        QAccessibleTextInterface *text = iface(list)->textInterface();
        QVERIFY(text);
        // The list was set with "\r\n", but the text document keeps one line break for each pair,
        // so a reader gets "\n".
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("1) 4 × 7 ＝\n2) 9 × 9 ＝\n"));
        // The list as a voice says it: how many, and each fact in words.
        sheet.sayOnOpening(spokenSheet({questionOf(4, 7), questionOf(9, 9)}));
        QCOMPARE(name(list), QStringLiteral("れんしゅうする くく"));
        // The name stays a short title, while the count and the numbered facts go into the
        // description: two facts give "2つ", then 1 and 2 in the order passed in.
        QCOMPARE(iface(list)->text(QAccessible::Description),
                 QStringLiteral("れんしゅうする くくは 2つ。 1、4 かける 7。 2、9 かける 9"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAccessible)
#include "test_accessible.moc"
