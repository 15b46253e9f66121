// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Answering: the keypad and the keyboard, judging, marks and readings, the
// status of each fact, the sounds, auto mode, the focus after each action and
// the record log.
#include "fixture.h"

#include "drill/texts.h"

#include <QTemporaryDir>

using Plan = QMap<int, QString>;

class TestAnswering : public QObject {
    Q_OBJECT

    static QString stamp() { return dateTimeText(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 0))); }

    // One thing the child does (see inputDuringThePause); `ms` is the window
    // system's clock, on from one key to the next.
    static void act(Window &win, const QString &word, quint64 &ms)
    {
        if (word == QLatin1String("auto")) {
            win.click(win.toggle(10));
        } else if (word == QLatin1String("back")) {
            win.click(win.button(3));
        } else if (word.startsWith(QLatin1String("row"))) {
            win.click(win.toggle(word.mid(3).toInt()));
        } else if (word.startsWith(QLatin1Char('k'))) {
            const int n = word.mid(1).toInt();
            win.click(win.button(n == 0 ? 13 : n + 3)); // "１" is Button4, "０" Button13
        } else {
            const char c = word.at(0).toLatin1();
            const quint32 scanCode = c >= '1' && c <= '9' ? quint32(c - '1' + 10) : c == '0' ? 19 : quint32(100 + c);
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent e(type, 0, Qt::NoModifier, scanCode, 0, 0, word);
                e.setTimestamp(ms);
                ms += 70;
                QApplication::sendEvent(win.focus(), &e);
            }
        }
    }

private slots:
    void judgingByDigits_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mark"); // after the last digit; empty: not judged yet
        QTest::newRow("2x3 right at the first digit") << questionOf(2, 3) << "6" << "○";
        QTest::newRow("2x3 wrong: 0") << questionOf(2, 3) << "0" << "×";
        QTest::newRow("2x3 wrong: 9") << questionOf(2, 3) << "9" << "×";
        QTest::newRow("3x4 first digit only shown") << questionOf(3, 4) << "1" << "";
        QTest::newRow("3x4 right: 1 then 2") << questionOf(3, 4) << "12" << "○";
        QTest::newRow("3x4 wrong: 2 then 1") << questionOf(3, 4) << "21" << "×";
        QTest::newRow("9x9 right") << 81 << "81" << "○";
    }
    void judgingByDigits()
    {
        QFETCH(int, question);
        QFETCH(QString, typed);
        QFETCH(QString, mark);
        Window win;
        win.goTo(question);
        win.type(typed);
        if (mark.isEmpty()) {
            QCOMPARE(win.panel(5), typed);
            QCOMPARE(win.mark(), QString());
            QCOMPARE(win.log().size(), 1);
            QCOMPARE(win.sound.plays, 0);
            return;
        }
        const bool right = mark == QStringLiteral("○");
        QCOMPARE(win.mark(), mark);
        QCOMPARE(win.panel(5), typed); // the answer stays on show with its mark
        QCOMPARE(win.panel(2), right ? QString::fromUtf8(Kuku99[question].yomi3) : QString());
        QCOMPARE(win.sound.opened, QStringList{right ? "OK.WAV" : "NG.WAV"});
        QCOMPARE(win.sound.plays, 1);
        QCOMPARE(win.log().last(), QStringLiteral("1 : %1 * %2 = %3 -> %4")
                                       .arg(Kuku99[question].dan, Kuku99[question].kake, typed, mark));
        QCOMPARE(win.question(), question); // no auto mode: the question stays
    }

    void keypadAndKeyboardGiveTheSameJudgement()
    {
        Window win;
        win.goTo(questionOf(3, 1));
        win.click(win.button(6)); // "３"
        win.click(win.button(1));
        QTest::keyClick(win.focus(), Qt::Key_6, Qt::KeypadModifier, -1); // numeric keypad "6"
        win.click(win.button(1));
        win.click(win.button(13)); // "０": wrong for 3x3
        QCOMPARE(win.log().mid(1), QStringList({"1 : 3 * 1 = 3 -> ○", "2 : 3 * 2 = 6 -> ○", "3 : 3 * 3 = 0 -> ×"}));
    }

    void typingFromTheFirstQuestion()
    {
        // 1, +, 3, *, 2 on the keyboard from 1x1.
        Window win;
        win.type(QStringLiteral("1+3*2"));
        const QStringList log = win.log();
        QCOMPARE(log.size(), 5);
        QCOMPARE(log[0], stamp() + QStringLiteral(" [スタート]"));
        QCOMPARE(log[1], QStringLiteral("1 : 1 * 1 = 1 -> ○"));
        QCOMPARE(log[2], QStringLiteral("2 : 1 * 2 = 3 -> ×"));
        QCOMPARE(log[3], QStringLiteral("3 : 1 * 2 =  -> □"));
        QCOMPARE(log[4], QStringLiteral("4 : 1 * 2 = 2 -> ○"));
    }

    void shownAnswerKeepsTheTypedDigit()
    {
        Window win;
        win.goTo(questionOf(3, 4));
        win.type(QStringLiteral("1*"));
        QCOMPARE(win.panel(5), QStringLiteral("12"));
        QCOMPARE(win.panelControl(5)->textColor(), QColor(Qt::red));
        QCOMPARE(win.panel(1), QStringLiteral("さんし "));
        QCOMPARE(win.panel(2), QStringLiteral("じゅうに"));
        QCOMPARE(win.log().last(), QStringLiteral("1 : 3 * 4 = 1 -> □"));
        QCOMPARE(win.sound.plays, 0);
        win.type(QStringLiteral("2"));
        QCOMPARE(win.panelControl(5)->textColor(), QColor(Qt::black));
        QCOMPARE(win.log().last(), QStringLiteral("2 : 3 * 4 = 12 -> ○"));
    }

    // During a test the score grid shows what each outcome leaves.
    void outcomesInTheScoreGrid_data()
    {
        QTest::addColumn<QString>("typed"); // on 1x1
        QTest::addColumn<QColor>("colour");
        QTest::newRow("shown before any answer") << "*" << QColor(0xFF00FF);
        QTest::newRow("right stays right when shown") << "1*" << QColor(0x00FF00);
        QTest::newRow("wrong becomes shown") << "5*" << QColor(0xFF00FF);
        QTest::newRow("the first outcome counts") << "12" << QColor(0x00FF00);
        QTest::newRow("wrong, then right: fixed") << "21" << QColor(0xFFFF00);
    }
    void outcomesInTheScoreGrid()
    {
        QFETCH(QString, typed);
        QFETCH(QColor, colour);
        Window win;
        win.click(win.toggle(12));
        win.type(typed);
        QCOMPARE(win.cellColour(1, 1), colour);
        QCOMPARE(win.cellColour(2, 1), QColor(0x00FFFF));
        if (typed.endsWith(QLatin1Char('*')))
            QCOMPARE(win.mark(), QString());
    }

    void redoModeAnswersTheRedoList()
    {
        Window win;
        win.answerAll({{2, "5"}, {40, "00"}});
        QVERIFY(win.toggle(14)->isEnabled());
        win.click(win.toggle(14));
        QCOMPARE(win.question(), 2);
        win.type(QStringLiteral("52"));
        win.click(win.button(1));
        QCOMPARE(win.question(), 40);
        win.click(win.button(1)); // the end of the list: stays
        QCOMPARE(win.question(), 40);
        QCOMPARE(win.log().mid(win.log().size() - 2), QStringList({"82 : 1 * 2 = 5 -> ×", "83 : 1 * 2 = 2 -> ○"}));
    }

    void retypeClearsTheAnswerOnly()
    {
        Window win;
        win.type(QStringLiteral("5"));
        win.type(QStringLiteral("/"));
        QCOMPARE(win.mark(), QString());
        QCOMPARE(win.panel(5), QString());
        QCOMPARE(win.panel(2), QString());
        QCOMPARE(win.log().size(), 2);
        win.goTo(questionOf(3, 4));
        win.type(QStringLiteral("1/12"));
        QCOMPARE(win.log().last(), QStringLiteral("2 : 3 * 4 = 12 -> ○"));
    }

    void redoButtonEnabledByTheLastJudgement_data()
    {
        QTest::addColumn<Plan>("plan");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all right at once") << Plan{} << false;
        QTest::newRow("the last one wrong") << Plan{{81, "80"}} << true;
        QTest::newRow("an earlier one wrong") << Plan{{5, "4"}} << true;
        QTest::newRow("an earlier one shown") << Plan{{5, "*"}} << true;
        // Showing an answer does not decide; the next judgement does.
        QTest::newRow("the last one only shown") << Plan{{81, "*"}} << false;
    }
    void redoButtonEnabledByTheLastJudgement()
    {
        QFETCH(Plan, plan);
        QFETCH(bool, enabled);
        Window win;
        QVERIFY(!win.toggle(14)->isEnabled());
        win.answerAll(plan);
        QCOMPARE(win.toggle(14)->isEnabled(), enabled);
    }

    void autoModeMovesOn_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shownAfter");
        QTest::newRow("right: next question") << 1 << "1" << 2;
        QTest::newRow("wrong: same question again") << 1 << "2" << 1;
        QTest::newRow("right at the last position: stays") << 81 << "81" << 81;
        QTest::newRow("wrong in the middle") << 40 << "99" << 40;
    }
    void autoModeMovesOn()
    {
        QFETCH(int, question);
        QFETCH(QString, typed);
        QFETCH(int, shownAfter);
        Window win;
        win.goTo(question);
        win.click(win.toggle(10));
        QVERIFY(!win.button(1)->isEnabled());
        QCOMPARE(win.focus(), win.button(4));
        win.type(typed);
        // During the pause the judgement is on show, and painted.
        QCOMPARE(win.clock.pauses, QList<int>{1200});
        QCOMPARE(win.question(), question);
        const bool right = typed == QLatin1String(Kuku99[question].kotae);
        QCOMPARE(win.mark(), QString::fromUtf8(right ? "○" : "×"));
        QVERIFY(win.label(4)->grab().toImage().pixelColor(win.label(4)->rect().center()) != QColor());
        win.pauseEnds();
        QCOMPARE(win.question(), shownAfter);
        QCOMPARE(win.mark(), QString());
        QCOMPARE(win.panel(5), QString());
        // Showing the answer never moves on.
        win.type(QStringLiteral("*"));
        QCOMPARE(win.question(), shownAfter);
        QCOMPARE(win.clock.pauses.size(), 1);
        win.click(win.toggle(10));
        QVERIFY(win.button(1)->isEnabled());
    }

    void focusAfterEachAction_data()
    {
        QTest::addColumn<bool>("autoMode");
        QTest::addColumn<QString>("action"); // "click:ButtonN" or "key:c"
        QTest::addColumn<QString>("focusAfter");
        const char *digits = "0123456789";
        for (bool aut : {false, true}) {
            const QString mode = aut ? QStringLiteral("auto ") : QString();
            for (int i = 2; i <= 14; ++i) {
                const QString name = QStringLiteral("Button%1").arg(i);
                QTest::newRow(qPrintable(mode + "click " + name))
                    << aut << "click:" + name << (aut ? name : QStringLiteral("Button1"));
            }
            const QList<QPair<QString, QString>> keys = {{"-", "Button3"}, {"*", "Button2"}, {"/", "Button14"}};
            for (const auto &k : keys)
                QTest::newRow(qPrintable(mode + "key " + k.first))
                    << aut << "key:" + k.first << (aut ? k.second : QStringLiteral("Button1"));
            for (int d = 0; d <= 9; ++d) {
                const QString own = QStringLiteral("Button%1").arg(d == 0 ? 13 : 3 + d);
                QTest::newRow(qPrintable(mode + "key " + digits[d]))
                    << aut << "key:" + QString(QLatin1Char(digits[d])) << (aut ? own : QStringLiteral("Button1"));
            }
            // Keys that belong to no button leave the focus where it was in auto mode.
            for (const char *k : {"+", "a", " ", "."})
                QTest::newRow(qPrintable(mode + "key '" + k + "'"))
                    << aut << "key:" + QString::fromLatin1(k) << (aut ? QStringLiteral("Button7") : "Button1");
        }
    }
    void focusAfterEachAction()
    {
        QFETCH(bool, autoMode);
        QFETCH(QString, action);
        QFETCH(QString, focusAfter);
        Window win;
        win.goTo(questionOf(3, 4)); // a two-digit product: one digit is not judged
        if (autoMode)
            win.click(win.toggle(10));
        win.button(7)->setFocus(); // somewhere else than the expected place
        if (action.startsWith(QLatin1String("click:")))
            win.click(win.w<KeyButton>(qPrintable(action.mid(6))));
        else
            QTest::keyClick(win.focus(), action.at(4).toLatin1());
        QCOMPARE(win.focus()->objectName(), focusAfter);
    }

    void enterAndSpacePressTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterAndSpacePressTheFocusedButton()
    {
        QFETCH(int, key);
        Window win;
        QTest::keyClick(win.focus(), Qt::Key(key));
        QCOMPARE(win.question(), 2);
        QCOMPARE(win.focus(), win.button(1));
    }

    void keysThatDoNothing()
    {
        Window win;
        win.type(QStringLiteral("1")); // a judgement on show
        win.click(win.button(1));
        const QStringList before = win.log();
        // Every printable ASCII character but the keys, and control characters.
        for (int c = 1; c < 127; ++c) {
            if (QByteArray("-*/0123456789+\r ").contains(char(c)))
                continue;
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(win.focus(), &e);
        }
        // Full-width digits and signs, and an input method's text.
        for (const char *text : {"３", "＋", "－", "＊", "／", "にじゅう", "12"}) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(text));
            QApplication::sendEvent(win.focus(), &e);
        }
        QCOMPARE(win.log(), before);
        QCOMPARE(win.panel(5), QString());
        QCOMPARE(win.question(), 2);
        QCOMPARE(win.focus(), win.button(1));
    }

    // Where the program comes from, Ctrl, Alt or the Windows key with a key
    // type no character; Shift and the numeric keypad do.
    void keysWithModifiers_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("acts");
        QTest::newRow("Ctrl") << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt") << int(Qt::AltModifier) << false;
        QTest::newRow("Windows key") << int(Qt::MetaModifier) << false;
        QTest::newRow("Ctrl+Alt") << int(Qt::ControlModifier | Qt::AltModifier) << false;
        QTest::newRow("Shift") << int(Qt::ShiftModifier) << true;
        QTest::newRow("numeric keypad") << int(Qt::KeypadModifier) << true;
    }
    void keysWithModifiers()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, acts);
        Window win;
        win.click(win.toggle(10)); // auto mode: a key that acts moves the focus to its button
        for (const char *key : {"1", "+", "*"}) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::KeyboardModifiers(modifiers), QString::fromLatin1(key));
            QApplication::sendEvent(win.focus(), &e);
        }
        win.pauseEnds(); // "+" and "*" waited for the advance after the judgement of "1"
        QCOMPARE(win.log().size(), acts ? 3 : 1);
        QCOMPARE(win.focus(), acts ? win.button(2) : win.button(4));
    }

    // Auto mode off: a key with Ctrl, Alt or the Windows key types nothing,
    // and moves the focus to "つぎ" as a letter does.
    void keysWithModifiersTakeTheFocusStep_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a";
        QTest::newRow("Ctrl+A (X11: a control character)") << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01";
        QTest::newRow("Ctrl+A without a text") << int(Qt::Key_A) << int(Qt::ControlModifier) << "";
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << "1";
        QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier) << "x";
        QTest::newRow("Windows key+A") << int(Qt::Key_A) << int(Qt::MetaModifier) << "a";
    }
    void keysWithModifiersTakeTheFocusStep()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        Window win;
        for (QWidget *from : {static_cast<QWidget *>(win.button(5)), win.memo()}) {
            from->setFocus();
            QKeyEvent e(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
            QApplication::sendEvent(win.focus(), &e);
            QCOMPARE(win.focus(), win.button(1));
        }
        QCOMPARE(win.log().size(), 1);
        QCOMPARE(win.panel(5), QString());
    }

    void heldDownKeyRepeats()
    {
        Window win;
        win.goTo(questionOf(3, 4));
        for (int i = 0; i < 5; ++i) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), i > 0);
            QApplication::sendEvent(win.focus(), &e);
        }
        // 11 (wrong), 11 (wrong), then a 1 waiting for its second digit.
        QCOMPARE(win.log().size(), 3);
        QCOMPARE(win.panel(5), QStringLiteral("1"));
    }

    // In auto mode each judgement pauses 1.2 s, while the held key goes on
    // repeating; the repeats made meanwhile count as one. The X server sends a
    // repeat as a release and a press with one time stamp; Qt marks the pair
    // as a repeat only when the press is already in its queue, which on a busy
    // computer it often is not. On Wayland Qt makes the repeats itself.
    void heldDownKeyInAutoMode_data()
    {
        QTest::addColumn<bool>("releases"); // each repeat comes with a release first
        QTest::addColumn<bool>("marked");   // Qt marks the repeats as such
        QTest::addColumn<int>("heldFor");
        QTest::addColumn<int>("judgements");
        QTest::newRow("held 3 s, repeats marked (X11, idle)") << true << true << 3000 << 4;
        QTest::newRow("held 3 s, repeats unmarked (X11, busy)") << true << false << 3000 << 4;
        QTest::newRow("held 3 s, presses only (Wayland)") << false << true << 3000 << 4;
        QTest::newRow("held 3 s, presses only, unmarked (X11, detectable repeats)") << false << false << 3000 << 4;
        QTest::newRow("held 0.4 s: no repeat at all") << true << false << 400 << 1;
        QTest::newRow("held 10 s, repeats unmarked") << true << false << 10000 << 10;
    }
    void heldDownKeyInAutoMode()
    {
        QFETCH(bool, releases);
        QFETCH(bool, marked);
        QFETCH(int, heldFor);
        QFETCH(int, judgements);
        Window win;
        win.click(win.toggle(10));
        // Events in the order they are made, ms after the first press; each
        // pause ends 1.2 s after it began.
        qint64 pauseFrom = -1;
        auto timeGoesTo = [&](qint64 t) {
            while (win.clock.pausing() && pauseFrom + 1200 <= t) {
                const qint64 end = pauseFrom + 1200;
                win.pauseEnds();
                pauseFrom = win.clock.pausing() ? end : -1;
            }
        };
        auto send = [&](QEvent::Type type, qint64 t, bool repeat) {
            timeGoesTo(t);
            QKeyEvent e(type, Qt::Key_5, Qt::NoModifier, 0x0e, 0x35, 0, QStringLiteral("5"), repeat && marked);
            e.setTimestamp(quint64(100000 + t));
            QApplication::sendEvent(win.focus(), &e);
            if (win.clock.pausing() && pauseFrom < 0)
                pauseFrom = t;
        };
        send(QEvent::KeyPress, 0, false);
        for (qint64 t = 500; t < heldFor; t += 40) {
            if (releases)
                send(QEvent::KeyRelease, t, true);
            send(QEvent::KeyPress, t, true);
        }
        send(QEvent::KeyRelease, heldFor, false);
        timeGoesTo(heldFor + 60000);
        QCOMPARE(win.log().size(), 1 + judgements);
        for (const QString &line : win.log().mid(1))
            QVERIFY2(line.endsWith(QStringLiteral(" : 1 * 1 = 5 -> ×")), qPrintable(line));
    }

    // What the child does in auto mode's pause is handled after it, in its
    // order and exactly as done, against the question then shown. Words: a
    // key typed (pressed and let go, each with its own time stamps as the
    // X server gives them), "kN" the keypad key N, "auto" the オート toggle,
    // "rowN" a row button, "back" もどる.
    void inputDuringThePause_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<QStringList>("answer");  // judged, and the pause begins
        QTest::addColumn<QStringList>("during");  // during the pause
        QTest::addColumn<QStringList>("judged");  // the record log's judgements, in the end
        QTest::addColumn<int>("shown");           // the question on show in the end
        QTest::addColumn<QString>("box");         // the answer box in the end
        QTest::addColumn<bool>("autoMode");
        QTest::newRow("4 4 is 44, a wrong answer; 8 waits for its second digit")
            << questionOf(6, 7) << QStringList{"4", "2"} << QStringList{"4", "4", "8"}
            << QStringList{"1 : 6 * 7 = 42 -> ○", "2 : 6 * 8 = 44 -> ×"} << questionOf(6, 8) << "8" << true;
        QTest::newRow("1 2 1 5: two answers ahead")
            << questionOf(3, 3) << QStringList{"9"} << QStringList{"1", "2", "1", "5"}
            << QStringList{"1 : 3 * 3 = 9 -> ○", "2 : 3 * 4 = 12 -> ○", "3 : 3 * 5 = 15 -> ○"} << questionOf(3, 6)
            << "" << true;
        QTest::newRow("6 6 after 3x1: 6 for 3x2, 6 for 3x3")
            << questionOf(3, 1) << QStringList{"3"} << QStringList{"6", "6"}
            << QStringList{"1 : 3 * 1 = 3 -> ○", "2 : 3 * 2 = 6 -> ○", "3 : 3 * 3 = 6 -> ×"} << questionOf(3, 3) << ""
            << true;
        QTest::newRow("4 4 after 7x1: 44 for 7x2")
            << questionOf(7, 1) << QStringList{"7"} << QStringList{"4", "4"}
            << QStringList{"1 : 7 * 1 = 7 -> ○", "2 : 7 * 2 = 44 -> ×"} << questionOf(7, 2) << "" << true;
        QTest::newRow("one key pressed five times: five answers")
            << 1 << QStringList{"1"} << QStringList{"5", "5", "5", "5", "5"}
            << QStringList{"1 : 1 * 1 = 1 -> ○", "2 : 1 * 2 = 5 -> ×", "3 : 1 * 2 = 5 -> ×", "4 : 1 * 2 = 5 -> ×",
                           "5 : 1 * 2 = 5 -> ×", "6 : 1 * 2 = 5 -> ×"}
            << 2 << "" << true;
        QTest::newRow("keypad 1 then 2 is 12; 4 waits")
            << questionOf(2, 6) << QStringList{"k1", "k2"} << QStringList{"k1", "k2", "k4"}
            << QStringList{"1 : 2 * 6 = 12 -> ○", "2 : 2 * 7 = 12 -> ×"} << questionOf(2, 7) << "4" << true;
        QTest::newRow("keypad 4 then オート: auto mode ends")
            << 1 << QStringList{"1"} << QStringList{"k4", "auto"}
            << QStringList{"1 : 1 * 1 = 1 -> ○", "2 : 1 * 2 = 4 -> ×"} << 2 << "" << false;
        QTest::newRow("keypad 4 then a row button")
            << 1 << QStringList{"1"} << QStringList{"k4", "row5"}
            << QStringList{"1 : 1 * 1 = 1 -> ○", "2 : 1 * 2 = 4 -> ×"} << questionOf(5, 1) << "" << true;
        QTest::newRow("keypad 4 then もどる")
            << 1 << QStringList{"1"} << QStringList{"k4", "back"}
            << QStringList{"1 : 1 * 1 = 1 -> ○", "2 : 1 * 2 = 4 -> ×"} << 1 << "" << true;
    }
    void inputDuringThePause()
    {
        QFETCH(int, question);
        QFETCH(QStringList, answer);
        QFETCH(QStringList, during);
        QFETCH(QStringList, judged);
        QFETCH(int, shown);
        QFETCH(QString, box);
        QFETCH(bool, autoMode);
        Window win;
        win.goTo(question);
        win.click(win.toggle(10));
        quint64 ms = 100000;
        for (const QString &word : answer)
            act(win, word, ms);
        QVERIFY(win.clock.pausing());
        for (const QString &word : during)
            act(win, word, ms);
        QCOMPARE(win.log().size(), 1 + 1); // nothing handled during the pause
        win.pausesEnd();
        QCOMPARE(win.log().mid(1), judged);
        QCOMPARE(win.question(), shown);
        QCOMPARE(win.panel(5), box);
        QCOMPARE(win.toggle(10)->isChecked(), autoMode);
    }

    // An answer typed during the pause was typed before its question was on
    // show: it has no time. Once the child types on the question shown, the
    // time counts again.
    void answersTypedDuringThePauseHaveNoTime()
    {
        Window win;
        QVERIFY(QTest::qWaitForWindowActive(win.form.get())); // time counts while the window is active
        win.goTo(questionOf(3, 1));
        win.click(win.toggle(10));
        win.clock.t = win.clock.t.addMSecs(2000);
        win.type(QStringLiteral("3"));
        win.type(QStringLiteral("6")); // for 3x2, during the pause
        win.pausesEnd();
        win.clock.t = win.clock.t.addMSecs(1500);
        win.type(QStringLiteral("9")); // 3x3, on show for 1.5 s
        QCOMPARE(win.log().mid(1), QStringList({"1 : 3 * 1 = 3 -> ○", "2 : 3 * 2 = 6 -> ○", "3 : 3 * 3 = 9 -> ○"}));
        QCOMPARE(win.answerTimes.ms, QList<qint64>({2000, -1, 1500}));
    }

    // A child pounds a key of the keypad in auto mode, then closes the
    // window: the close is asked as soon as the pause on show is over, before
    // the clicks that wait; each click is the child's and is handled after it,
    // unless the child closes the window.
    void poundedKeypadInAutoMode_data()
    {
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("judgements");
        QTest::newRow("the close answered いいえ: every click judged") << false << 40;
        QTest::newRow("the close answered はい: the clicks that wait go") << true << 1;
    }
    void poundedKeypadInAutoMode()
    {
        QFETCH(bool, closes);
        QFETCH(int, judgements);
        QTemporaryDir dir;
        Window win(dir.filePath(QStringLiteral("RecLog.txt")));
        win.dialogs.answers = {closes};
        win.click(win.toggle(10));
        for (int i = 0; i < 40; ++i)
            win.click(win.button(6)); // "３", wrong for 1x1
        QCOMPARE(win.log().size(), 1 + 1);
        QVERIFY(!win.form->close()); // waits for the end of the pause
        QCOMPARE(win.dialogs.asked, QStringList());
        win.pauseEnds();
        QCOMPARE(win.dialogs.asked, QStringList{"おわりますか？"});
        QCOMPARE(win.log().size(), closes ? 1 + 1 + 1 : 1 + 2); // the end line, or the next click's judgement
        win.pausesEnd();
        QCOMPARE(win.dialogs.asked.size(), 1);
        QCOMPARE(win.log().filter(QStringLiteral(" : 1 * 1 = 3 -> ×")).size(), judgements);
        QCOMPARE(win.form->isVisible(), !closes);
    }

    // The next digit takes the last judgement's mark away, from the keyboard
    // and from the keypad alike.
    void theNextDigitTakesTheMarkAway_data()
    {
        QTest::addColumn<bool>("keypad");
        QTest::newRow("keyboard") << false;
        QTest::newRow("keypad") << true;
    }
    void theNextDigitTakesTheMarkAway()
    {
        QFETCH(bool, keypad);
        Window win;
        win.goTo(questionOf(3, 4));
        win.type(QStringLiteral("13"));
        QCOMPARE(win.mark(), QStringLiteral("×"));
        if (keypad)
            win.click(win.button(4)); // "１"
        else
            QTest::keyClick(win.focus(), '1');
        QCOMPARE(win.panel(5), QStringLiteral("1"));
        QCOMPARE(win.mark(), QString());
    }

    void keysInTheLogActLikeAnyOther()
    {
        Window win;
        win.memo()->setFocus();
        const QStringList text = win.log();
        QTest::keyClick(win.memo(), '+');
        QCOMPARE(win.question(), 2);
        QCOMPARE(win.focus(), win.button(1));
        win.memo()->setFocus();
        QTest::keyClick(win.memo(), 'x');
        QCOMPARE(win.focus(), win.button(1));
        QCOMPARE(win.log(), text);
        // Tab moves on from the log to "つぎ", or to the score grid while it shows.
        win.memo()->setFocus();
        QTest::keyClick(win.memo(), Qt::Key_Tab);
        QCOMPARE(win.focus(), win.button(1));
        win.click(win.toggle(12));
        win.memo()->setFocus();
        QTest::keyClick(win.memo(), Qt::Key_Tab);
        QCOMPARE(win.focus(), win.grid());
        QTest::keyClick(win.grid(), Qt::Key_Tab);
        QCOMPARE(win.focus(), win.button(1));
    }

    void keysInTheScoreGridReachNothing()
    {
        Window win;
        win.click(win.toggle(12)); // a test shows the grid
        win.grid()->setFocus();
        QCOMPARE(win.focus(), win.grid());
        win.type(QStringLiteral("1+*/-"));
        QCOMPARE(win.log().size(), 2); // start and run begin only
        QCOMPARE(win.question(), 1);
        QTest::keyClick(win.grid(), Qt::Key_Right);
        QCOMPARE(win.grid()->currentCol(), 2);
    }

    void aSoundThatCannotBeOpenedStillCompletesTheJudgement()
    {
        Window win;
        win.sound.failure = QStringLiteral("サウンド NG.WAV を開けません（ファイルが見つかりません）");
        win.click(win.toggle(12)); // the score grid shows the status
        win.click(win.toggle(10)); // auto mode: the advance must still come
        // The box shows once the judgement is complete.
        QStringList logAtError;
        QString markAtError;
        win.dialogs.onError = [&] {
            logAtError = win.log();
            markAtError = win.mark();
        };
        win.type(QStringLiteral("7"));
        QCOMPARE(win.dialogs.errors, QStringList()); // not during the pause
        win.pauseEnds();
        QCOMPARE(win.dialogs.errors, QStringList{win.sound.failure});
        QCOMPARE(win.sound.plays, 0);
        QCOMPARE(logAtError.last(), QStringLiteral("1 : 1 * 1 = 7 -> ×"));
        QCOMPARE(markAtError, QString()); // the advance has come: the same question, fresh
        QCOMPARE(win.cellColour(1, 1), QColor(0xFF0000));
        QCOMPARE(win.clock.pauses, QList<int>{1200});
        QCOMPARE(win.question(), 1);
        QCOMPARE(win.focus(), win.button(10)); // the focus step of the key "7"
        win.sound.failure.clear();
        win.type(QStringLiteral("1"));
        QCOMPARE(win.log().last(), QStringLiteral("2 : 1 * 1 = 1 -> ○"));
    }

    // The answer history fails while the child is typing: the box waits
    // until no answer is being typed, and never during auto mode's pause.
    void anErrorWaitsUntilNoAnswerIsBeingTyped()
    {
        Window win;
        const QString text = QStringLiteral("きろくを書きこめません");
        win.goTo(questionOf(3, 4));
        win.type(QStringLiteral("1"));
        win.form->reportError(text);
        QCoreApplication::processEvents();
        QCOMPARE(win.dialogs.errors, QStringList()); // between the digits of 12
        win.type(QStringLiteral("2"));
        QCOMPARE(win.dialogs.errors, QStringList{text});
        win.click(win.toggle(10));
        win.type(QStringLiteral("13"));
        QVERIFY(win.clock.pausing());
        win.form->reportError(text);
        QCoreApplication::processEvents();
        QCOMPARE(win.dialogs.errors.size(), 1); // the pause
        win.pauseEnds();
        QCOMPARE(win.dialogs.errors.size(), 2);
    }

    // The box came up as the child typed: the digits and keys typed into it
    // were meant for the answer, and reach it once the box is closed.
    void keysTypedIntoAnErrorBoxReachTheDrill()
    {
        Window win;
        QWidget box; // stands for the error box on the screen
        win.dialogs.onError = [&box] {
            box.show();
            QTest::keyClick(&box, '+');
            QTest::keyClick(&box, '3');
            QTest::keyClick(&box, 'x'); // not a key of the drill: the box's own
            box.hide();
        };
        win.form->reportError(QStringLiteral("きろくを書きこめません"));
        QCoreApplication::processEvents();
        QCOMPARE(win.dialogs.errors.size(), 1);
        QCOMPARE(win.log().mid(1), QStringList{"1 : 1 * 2 = 3 -> ×"});
    }

    // The window and the error box agree on the drill's keys: a key that the
    // window acts on, typed into the box, is kept from the box and does the
    // same once the box is closed; every other key is the box's own. Every
    // printable character with each modifier, from a wrong answer on show,
    // where each command changes what the child sees.
    void anErrorBoxKeepsTheKeysTheWindowActsOn_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("no modifier") << int(Qt::NoModifier);
        QTest::newRow("Shift") << int(Qt::ShiftModifier);
        QTest::newRow("numeric keypad") << int(Qt::KeypadModifier);
        QTest::newRow("Ctrl") << int(Qt::ControlModifier);
        QTest::newRow("Alt") << int(Qt::AltModifier);
        QTest::newRow("Windows key") << int(Qt::MetaModifier);
    }
    void anErrorBoxKeepsTheKeysTheWindowActsOn()
    {
        QFETCH(int, modifiers);
        struct Box : QWidget {
            QStringList seen;
            void keyPressEvent(QKeyEvent *e) override { seen << e->text(); }
        };
        // What the child sees of the drill.
        const auto shown = [](Window &win) {
            return QStringList{QString::number(win.question()), win.panel(5), win.panel(2), win.mark()} + win.log();
        };
        const auto press = [modifiers](QWidget *to, int key, const QString &text) {
            QKeyEvent e(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
            QApplication::sendEvent(to, &e);
        };
        QList<QPair<int, QString>> keys; // Qt's key and the character typed
        for (int c = 33; c < 127; ++c)
            keys.append({QChar(c).toUpper().unicode(), QString(QChar(c))});
        for (const char *text : {"３", "＋", "／", "にじゅう", "12"})
            keys.append({0, QString::fromUtf8(text)});
        // One window takes the keys directly, the other through the box; each
        // key from the same wrong answer on show.
        Window direct, viaBox;
        Box box;
        QPair<int, QString> typing;
        viaBox.dialogs.onError = [&] {
            box.show();
            press(&box, typing.first, typing.second);
            box.hide();
        };
        const auto fromAWrongAnswer = [](Window &win) {
            win.goTo(questionOf(3, 4));
            win.type(QStringLiteral("11"));
        };
        QStringList disagree;
        for (const auto &key : keys) {
            typing = key;
            fromAWrongAnswer(direct);
            const QStringList before = shown(direct);
            press(direct.focus(), key.first, key.second);
            const QStringList after = shown(direct);
            const bool acts = after != before;

            fromAWrongAnswer(viaBox);
            box.seen.clear();
            viaBox.form->reportError(QStringLiteral("きろくを書きこめません"));
            QCoreApplication::processEvents();
            const bool kept = box.seen.isEmpty();
            const bool same = shown(viaBox) == after;
            if (acts != kept || !same)
                disagree << QStringLiteral("%1: the window %2, the box %3%4")
                                .arg(key.second, acts ? QStringLiteral("acts") : QStringLiteral("does nothing"),
                                     kept ? QStringLiteral("keeps it") : QStringLiteral("has it"),
                                     same ? QString() : QStringLiteral(", and after the box it differs"));
        }
        QCOMPARE(viaBox.dialogs.errors.size(), keys.size());
        QCOMPARE(disagree, QStringList());
    }

    void aSoundThatThrowsStillCompletesTheJudgement()
    {
        Window win;
        win.sound.throws = true;
        win.type(QStringLiteral("1"));
        QCOMPARE(win.dialogs.errors.size(), 1);
        QCOMPARE(win.mark(), QStringLiteral("○"));
        QCOMPARE(win.panel(2), QStringLiteral("いち"));
        QCOMPARE(win.log().last(), QStringLiteral("1 : 1 * 1 = 1 -> ○"));
        QCOMPARE(win.focus(), win.button(1));
    }

    void judgingSelectsTheCellInTheVisibleGrid()
    {
        Window win;
        win.click(win.toggle(12));
        win.goTo(questionOf(3, 7));
        win.type(QStringLiteral("21"));
        QCOMPARE(win.grid()->selection(), QRect(7, 3, 1, 1));
        win.click(win.button(1));
        win.type(QStringLiteral("*"));
        QCOMPARE(win.grid()->selection(), QRect(8, 3, 1, 1));
        QCOMPARE(win.focus(), win.button(1));
    }
};

QTEST_MAIN(TestAnswering)
#include "test_answering.moc"
