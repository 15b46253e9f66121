// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a child who cannot see the screen meets while a screen reader runs:
// what is said as it happens (each new question, each judgement, the answer
// shown, the begin and end of a run and of a redo, once each and nothing for
// the clocks), how it reaches the screen reader (a notification appearing in
// an empty status bar), the toggles and row buttons in the Tab order and
// pressed with Space or Enter, and the practice sheet closed from the keys.
//
// Qt tells the program that a screen reader came or went through
// QAccessible::setActive(), as its bridge to the accessibility bus does; on
// the offscreen platform no event leaves the program, so what the screen
// reader hears is checked here as the program says it, and end to end with
// Orca (tests/e2e/orca.sh).
#include "fixture.h"

#include "drill/spoken.h"
#include "ui/accessible.h"
#include "ui/announcer.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

void screenReader(bool on)
{
    screenReaderActive(); // starts following Qt's word on it
    QAccessible::setActive(on);
}

// A window with a screen reader: everything it says after the first question.
struct Heard {
    Window win;
    QStringList said;
    QString first;

    Heard()
    {
        QObject::connect(announcer(), &Announcer::said, announcer(), [this](const QString &text) { said << text; });
        QVERIFY(QTest::qWaitForWindowActive(win.form.get()));
        QTRY_COMPARE(said.size(), 1);
        first = said.takeFirst();
    }
    Announcer *announcer() { return win.w<Announcer>(QStringLiteral("Announcer")); }
    // Lets what an action has to say go out.
    QStringList settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return said;
    }
};

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT

    // Runs one step of a script: "type KEYS", "toggle N", "row D", "key N"
    // (a keypad button), "later SECONDS" (the clock moves on),
    // "pause" (auto mode's pause ends).
    static void step(Window &win, const QString &s)
    {
        const QString what = s.section(QLatin1Char(' '), 0, 0);
        const QString arg = s.section(QLatin1Char(' '), 1);
        if (what == QLatin1String("type"))
            win.type(arg);
        else if (what == QLatin1String("toggle"))
            win.click(win.toggle(arg.toInt()));
        else if (what == QLatin1String("row"))
            win.click(win.toggle(arg.toInt()));
        else if (what == QLatin1String("key"))
            win.click(win.button(arg.toInt()));
        else if (what == QLatin1String("later"))
            win.clock.t = win.clock.t.addSecs(arg.toInt());
        else if (what == QLatin1String("pause"))
            win.pauseEnds();
        else
            QFAIL(qPrintable(QStringLiteral("no such step: ") + s));
    }

    static QStringList tabOrder(Window &win, int steps)
    {
        QStringList order;
        for (int i = 0; i < steps; ++i) {
            order << win.focus()->objectName();
            QTest::keyClick(win.focus(), Qt::Key_Tab);
        }
        return order;
    }

    static QStringList keypadAndLog()
    {
        QStringList order;
        for (int i = 1; i <= 14; ++i)
            order << QStringLiteral("Button%1").arg(i);
        return order << QStringLiteral("Memo1");
    }

private slots:
    void initTestCase()
    {
        installAccessibility();
        screenReader(true);
    }

    void theFirstQuestionIsSaidOnceTheWindowShows()
    {
        Heard h;
        QCOMPARE(h.first, QStringLiteral("1 かける 1。 いんいちが"));
        QCOMPARE(h.settle(), QStringList());
    }

    void eachHappeningIsSaidOnce_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("said"); // "*" stands for any text
        QTest::newRow("right: まる and the product's reading") << QStringList{"type 1"} << QStringList{"まる、いち"};
        QTest::newRow("wrong twice: ばつ each time") << QStringList{"type 3", "type 5"}
                                                     << QStringList{"ばつ", "ばつ"};
        QTest::newRow("つぎ: the next question") << QStringList{"type 1", "key 1"}
                                                << QStringList{"まる、いち", "1 かける 2。 いんにが"};
        QTest::newRow("+ typed: the next question") << QStringList{"type +"} << QStringList{"1 かける 2。 いんにが"};
        QTest::newRow("もどる at the first: said again") << QStringList{"type -"}
                                                        << QStringList{"1 かける 1。 いんいちが"};
        QTest::newRow("おしえて: the answer") << QStringList{"type *"} << QStringList{"こたえ、1。 いんいちが いち"};
        QTest::newRow("やりなおし: nothing new") << QStringList{"type 3", "type /"} << QStringList{"ばつ"};
        QTest::newRow("readings hidden: the question alone") << QStringList{"toggle 16", "type +"}
                                                             << QStringList{"1 かける 2"};
        QTest::newRow("a row: its first question") << QStringList{"row 7"} << QStringList{"7 かける 1。 しちいちが"};
        QTest::newRow("逆: the last question") << QStringList{"toggle 15"} << QStringList{"9 かける 9。 くく"};
        QTest::newRow("a test run: its begin, then its first question")
            << QStringList{"row 3", "toggle 12"} << QStringList{"3 かける 1。 さんいちが", "テスト はじめ。 1 かける 1。 いんいちが"};
        QTest::newRow("a random run") << QStringList{"toggle 13"} << QStringList{"ランダム テスト はじめ。 * かける *"};
        QTest::newRow("in a test, a right answer once")
            << QStringList{"toggle 12", "type 1"} << QStringList{"テスト はじめ。 1 かける 1。 いんいちが", "まる、いち"};
        QTest::newRow("a run's end with its time")
            << QStringList{"toggle 12", "later 65", "toggle 12"}
            << QStringList{"テスト はじめ。 1 かける 1。 いんいちが", "テスト おわり、1 ぷん 5 びょう。 1 かける 1。 いんいちが"};
        QTest::newRow("auto: the judgement, then the next question")
            << QStringList{"toggle 10", "type 1", "pause"} << QStringList{"まる、いち", "1 かける 2。 いんにが"};
        QTest::newRow("auto, wrong: the same question again")
            << QStringList{"toggle 10", "type 4", "pause"} << QStringList{"ばつ", "1 かける 1。 いんいちが"};
    }
    void eachHappeningIsSaidOnce()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, said);
        Heard h;
        for (const QString &s : steps) {
            step(h.win, s);
            h.settle();
        }
        QCOMPARE(h.said.size(), said.size());
        for (int i = 0; i < said.size(); ++i)
            QVERIFY2(QRegularExpression::fromWildcard(said[i]).match(h.said[i]).hasMatch(),
                     qPrintable(h.said.join(QStringLiteral(" | "))));
    }

    void theClocksSayNothing()
    {
        Heard h;
        h.win.click(h.win.toggle(12));
        h.settle();
        h.said.clear();
        for (int i = 0; i < 3; ++i) {
            h.win.clock.t = h.win.clock.t.addSecs(1);
            QTest::qWait(300); // a tick or more of the clocks
        }
        QCOMPARE(h.settle(), QStringList());
    }

    void theRedoBeginsWithItsFirstQuestion()
    {
        Heard h;
        h.win.answerAll({{2, QStringLiteral("00")}, {50, QStringLiteral("*")}});
        h.settle();
        h.said.clear();
        h.win.click(h.win.toggle(14));
        QCOMPARE(h.settle(), QStringList{"ばつなおし はじめ。 1 かける 2。 いんにが"});
    }

    // A mark is said with the question it judged: a question judged before
    // it was said (keys typed ahead in auto mode) comes first, then its mark;
    // the mark of a question said before comes ahead of the next question.
    void aMarkGoesWithTheQuestionItJudged()
    {
        Heard h;
        Announcer *a = h.announcer();
        a->questionShown(12);
        a->judged(12, true);
        QCOMPARE(h.settle(), QStringList{"2 かける 3。 にさんが。 まる、ろく"});
        a->judged(12, false);
        a->questionShown(13);
        QCOMPARE(h.settle(), (QStringList{"2 かける 3。 にさんが。 まる、ろく", "ばつ。 2 かける 4。 にしが"}));
    }

    // After a random run with no answer there is nothing to go through
    // again: the toggle comes up and goes grey, and the child hears why.
    void aRedoWithNothingToGoThroughSaysWhy()
    {
        Heard h;
        h.win.answerAll({{2, QStringLiteral("00")}});
        h.win.click(h.win.toggle(13)); // ランダム, and off again at once
        h.win.click(h.win.toggle(13));
        QVERIFY(h.win.toggle(14)->isEnabled());
        h.settle();
        h.said.clear();
        h.win.click(h.win.toggle(14));
        QVERIFY(!h.win.toggle(14)->isEnabled());
        QCOMPARE(h.settle(), QStringList{spokenNothingToRedo()});
    }

    // Each utterance is a notification that appears in the window's status
    // bar, the only one showing, so that the status bar holds what was said last.
    void anUtteranceIsANotificationInTheStatusBar()
    {
        Heard h;
        auto *bar = h.announcer();
        QAccessibleInterface *barIface = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(barIface->role(), QAccessible::StatusBar);
        QCOMPARE(barIface->parent(), QAccessible::queryAccessibleInterface(h.win.form.get()));
        QStringList shown;
        for (const QString &keys : {QStringLiteral("1"), QStringLiteral("+"), QStringLiteral("5"), QStringLiteral("*")}) {
            h.win.type(keys);
            h.settle();
            QList<QAccessibleInterface *> showing;
            for (int i = 0; i < barIface->childCount(); ++i)
                if (!barIface->child(i)->state().invisible)
                    showing << barIface->child(i);
            QCOMPARE(showing.size(), 1);
            QCOMPARE(showing[0]->role(), QAccessible::Notification);
            QCOMPARE(showing[0]->text(QAccessible::Name), h.said.last());
            shown << showing[0]->object()->objectName();
        }
        // They take turns, so the screen reader still finds each one's text
        // when it comes to read it.
        QCOMPARE(QSet<QString>(shown.begin(), shown.begin() + 3).size(), 3);
        // Nothing to see.
        QCOMPARE(bar->size(), QSize(0, 0));
    }

    void withoutAScreenReaderNothingIsSaid()
    {
        screenReader(false);
        const auto restore = qScopeGuard([] { screenReader(true); });
        Window win;
        QStringList said;
        auto *announcer = win.w<Announcer>(QStringLiteral("Announcer"));
        connect(announcer, &Announcer::said, announcer, [&](const QString &text) { said << text; });
        QVERIFY(QTest::qWaitForWindowActive(win.form.get()));
        win.goTo(5);
        win.type(QStringLiteral("5"));
        win.click(win.toggle(12));
        QTest::qWait(50);
        QCOMPARE(said, QStringList());
        // A screen reader started now hears the question on show.
        screenReader(true);
        QTRY_COMPARE(said, QStringList{"1 かける 1。 いんいちが"});
    }

    // ---- Every control reachable from the keyboard ----------------------

    void tabReachesTheTogglesAndRowsAfterTheDesignedControls_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("after"); // after the keypad and the log
        const QStringList rows{"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5",
                               "SpeedButton6", "SpeedButton7", "SpeedButton8", "SpeedButton9"};
        QTest::newRow("free practice: ×なおし waits for answers")
            << QStringList{} << QStringList{"SpeedButton10", "SpeedButton11", "SpeedButton16", "SpeedButton15",
                                            "SpeedButton12", "SpeedButton13"} + rows;
        QTest::newRow("a test run: the grid, then what can be pressed")
            << QStringList{"toggle 12"}
            << QStringList{"StringGrid1", "SpeedButton10", "SpeedButton16", "SpeedButton12"} + rows;
        QTest::newRow("a random run: no rows to choose")
            << QStringList{"toggle 13"} << QStringList{"StringGrid1", "SpeedButton10", "SpeedButton16", "SpeedButton13"};
    }
    void tabReachesTheTogglesAndRowsAfterTheDesignedControls()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, after);
        Heard h;
        for (const QString &s : steps)
            step(h.win, s);
        h.win.button(1)->setFocus();
        const QStringList round = keypadAndLog() + after + QStringList{"Button1"};
        QCOMPARE(tabOrder(h.win, int(round.size())), round);
        // Each is read with whether it is down.
        QAccessibleInterface *test = QAccessible::queryAccessibleInterface(h.win.toggle(12));
        QVERIFY(test->state().focusable);
        QCOMPARE(bool(test->state().checked), h.win.toggle(12)->isChecked());
    }

    void withoutAScreenReaderTheDesignedTabOrderStands()
    {
        Heard h;
        screenReader(false);
        auto restore = qScopeGuard([] { screenReader(true); });
        h.win.button(1)->setFocus();
        QCOMPARE(tabOrder(h.win, 16), keypadAndLog() + QStringList{"Button1"});
        QVERIFY(!QAccessible::queryAccessibleInterface(h.win.toggle(12))->state().focusable);
        restore.dismiss();
        screenReader(true);
        h.win.button(1)->setFocus();
        QCOMPARE(tabOrder(h.win, 17), keypadAndLog() + QStringList({"SpeedButton10", "SpeedButton11"}));
    }

    void spaceOrEnterPressesTheFocusedToggle_data()
    {
        QTest::addColumn<int>("toggle");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("said");
        QTest::newRow("テスト with Space") << 12 << int(Qt::Key_Space) << "テスト はじめ。 1 かける 1。 いんいちが";
        QTest::newRow("三の段 with Enter") << 3 << int(Qt::Key_Return) << "3 かける 1。 さんいちが";
        QTest::newRow("読みをけす with the keypad's Enter") << 16 << int(Qt::Key_Enter) << "";
    }
    void spaceOrEnterPressesTheFocusedToggle()
    {
        QFETCH(int, toggle);
        QFETCH(int, key);
        QFETCH(QString, said);
        Heard h;
        SpeedButton *button = h.win.toggle(toggle);
        button->setFocus(Qt::TabFocusReason);
        QCOMPARE(h.win.focus(), button);
        QTest::keyClick(button, Qt::Key(key));
        QVERIFY(button->isChecked());
        // The focus stays, so the screen reader tells the new state.
        QCOMPARE(h.win.focus(), button);
        QCOMPARE(h.settle(), said.isEmpty() ? QStringList() : QStringList{said});
    }

    void keysTypedOnAToggleActAsOnTheKeypad()
    {
        Heard h;
        SpeedButton *row = h.win.toggle(3);
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Space);
        h.settle();
        QTest::keyClick(row, '3');
        QCOMPARE(h.win.mark(), QStringLiteral("○"));
        QCOMPARE(h.win.focus(), h.win.button(1));
        QCOMPARE(h.settle(), (QStringList{"3 かける 1。 さんいちが", "まる、さん"}));
    }

    // ---- The practice sheet -----------------------------------------------

    void thePracticeSheetClosesFromTheKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("Space on とじる") << "Button1" << int(Qt::Key_Space);
        QTest::newRow("Enter on とじる") << "Button1" << int(Qt::Key_Return);
        QTest::newRow("Esc on とじる") << "Button1" << int(Qt::Key_Escape);
        QTest::newRow("Enter in the list") << "Memo1" << int(Qt::Key_Return);
        QTest::newRow("the keypad's Enter in the list") << "Memo1" << int(Qt::Key_Enter);
        QTest::newRow("Esc in the list") << "Memo1" << int(Qt::Key_Escape);
    }
    void thePracticeSheetClosesFromTheKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        TForm2 sheet;
        sheet.Memo1->setPlainText(QStringLiteral("1) 4 × 7 ＝\r\n"));
        bool closed = false;
        QTimer::singleShot(0, &sheet, [&] {
            QWidget *target = sheet.findChild<QWidget *>(focus);
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key));
            closed = !sheet.isVisible();
            if (!closed)
                sheet.reject();
        });
        sheet.exec();
        QVERIFY(closed);
    }

    void otherKeysLeaveThePracticeSheetOpen()
    {
        TForm2 sheet;
        bool open = false;
        QTimer::singleShot(0, &sheet, [&] {
            sheet.Memo1->setFocus();
            QTest::keyClick(sheet.Memo1, Qt::Key_Space);
            QTest::keyClick(sheet.Memo1, 'x');
            QTest::keyClick(sheet.Memo1, Qt::Key_Down);
            open = sheet.isVisible();
            sheet.reject();
        });
        sheet.exec();
        QVERIFY(open);
    }
};

QTEST_MAIN(TestScreenReader)
#include "test_screenreader.moc"
