// Answering: the keypad and the keyboard, judging, marks and readings, the
// status of each fact, the sounds, auto mode, the focus after each action and
// the record log.
#include "fixture.h"

#include "drill/texts.h"

class TestAnswering : public QObject {
    Q_OBJECT

    static QString stamp() { return dateTimeText(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 0))); }

private slots:
    void judgingByDigits_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status"); // after the last digit; -1: not judged yet
        QTest::newRow("2x3 right at the first digit") << questionOf(2, 3) << "6" << int(stOK);
        QTest::newRow("2x3 wrong: 0") << questionOf(2, 3) << "0" << int(stNG);
        QTest::newRow("2x3 wrong: 9") << questionOf(2, 3) << "9" << int(stNG);
        QTest::newRow("3x4 first digit only shown") << questionOf(3, 4) << "1" << -1;
        QTest::newRow("3x4 right: 1 then 2") << questionOf(3, 4) << "12" << int(stOK);
        QTest::newRow("3x4 wrong: 2 then 1") << questionOf(3, 4) << "21" << int(stNG);
        QTest::newRow("9x9 right") << 81 << "81" << int(stOK);
    }
    void judgingByDigits()
    {
        QFETCH(int, question);
        QFETCH(QString, typed);
        QFETCH(int, status);
        Window win;
        win.goTo(question);
        win.type(typed);
        if (status < 0) {
            QCOMPARE(win.panel(5), typed);
            QCOMPARE(win.st().InKotae, typed);
            QVERIFY(!win.form->Label4->isVisible());
            QCOMPARE(win.st().status(question), int(stNone));
            QCOMPARE(win.log().size(), 1);
            return;
        }
        const bool right = status == stOK;
        QCOMPARE(win.st().status(question), status);
        QVERIFY(win.form->Label4->isVisible());
        QCOMPARE(win.form->Label4->text(), QString::fromUtf8(right ? "○" : "×"));
        QCOMPARE(win.panel(5), typed); // the answer stays on show with its mark
        QCOMPARE(win.panel(2), right ? QString::fromUtf8(Kuku99[question].yomi3) : QString());
        QCOMPARE(win.sound.opened, QStringList{right ? "OK.WAV" : "NG.WAV"});
        QCOMPARE(win.sound.plays, 1);
        QCOMPARE(win.st().InKotae, QString());
        QCOMPARE(win.log().last(), QStringLiteral("1 : %1 * %2 = %3 -> %4")
                                       .arg(Kuku99[question].dan, Kuku99[question].kake, typed,
                                            QString::fromUtf8(right ? "○" : "×")));
        QCOMPARE(win.question(), question); // no auto mode: the question stays
    }

    void keypadAndKeyboardGiveTheSameJudgement()
    {
        Window win;
        win.goTo(questionOf(3, 1));
        win.click(win.button(6)); // "３"
        QCOMPARE(win.st().status(questionOf(3, 1)), int(stOK));
        win.click(win.button(1));
        QTest::keyClick(win.focus(), Qt::Key_6, Qt::KeypadModifier, -1); // numeric keypad "6"
        QCOMPARE(win.st().status(questionOf(3, 2)), int(stOK));
        win.click(win.button(1));
        win.click(win.button(13)); // "０": wrong for 3x3
        QCOMPARE(win.st().status(questionOf(3, 3)), int(stNG));
        QCOMPARE(win.log().size(), 4);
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
        QCOMPARE(win.st().status(2), int(stHint)); // wrong, then shown
    }

    void shownAnswerKeepsTheTypedDigit()
    {
        Window win;
        win.goTo(questionOf(3, 4));
        win.type(QStringLiteral("1*"));
        QCOMPARE(win.panel(5), QStringLiteral("12"));
        QCOMPARE(win.form->Panel5->textColor(), QColor(Qt::red));
        QCOMPARE(win.panel(1), QStringLiteral("さんし "));
        QCOMPARE(win.panel(2), QStringLiteral("じゅうに"));
        QCOMPARE(win.log().last(), QStringLiteral("1 : 3 * 4 = 1 -> □"));
        QCOMPARE(win.sound.plays, 0);
        win.type(QStringLiteral("2"));
        QCOMPARE(win.form->Panel5->textColor(), QColor(Qt::black));
        QCOMPARE(win.log().last(), QStringLiteral("2 : 3 * 4 = 12 -> ○"));
        QCOMPARE(win.st().status(questionOf(3, 4)), int(stHint));
    }

    void shownAnswerStatus_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("unanswered") << int(stNone) << int(stHint);
        QTest::newRow("right stays right") << int(stOK) << int(stOK);
        QTest::newRow("wrong becomes shown") << int(stNG) << int(stHint);
    }
    void shownAnswerStatus()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        Window win;
        win.st().status(1) = before;
        win.click(win.button(2));
        QCOMPARE(win.st().status(1), after);
        QVERIFY(!win.form->Label4->isVisible());
    }

    void answeringAgainOutsideARedo()
    {
        Window win;
        win.type(QStringLiteral("1"));
        win.type(QStringLiteral("2"));
        QCOMPARE(win.st().status(1), int(stOK)); // the first outcome counts
        win.click(win.button(1));
        win.type(QStringLiteral("3"));
        win.type(QStringLiteral("2"));
        QCOMPARE(win.st().status(2), int(stFixed));
        QCOMPARE(win.log().size(), 5);
    }

    void redoModeChangesTheTransitions()
    {
        Window win;
        win.st().status(1) = stOK;
        win.st().status(2) = stNG;
        win.toggle(14)->setChecked(true); // redo mode, set from code
        win.form->init_NowTry(3);
        win.form->FirstDisp(1);
        QCOMPARE(win.question(), 2);
        win.type(QStringLiteral("5"));
        QCOMPARE(win.st().status(2), int(stRtyNG));
        win.type(QStringLiteral("2"));
        QCOMPARE(win.st().status(2), int(stRtyFixed));
    }

    void retypeClearsTheAnswerOnly()
    {
        Window win;
        win.type(QStringLiteral("5"));
        win.type(QStringLiteral("/"));
        QVERIFY(!win.form->Label4->isVisible());
        QCOMPARE(win.panel(5), QString());
        QCOMPARE(win.panel(2), QString());
        QCOMPARE(win.st().InKotae, QString());
        QCOMPARE(win.st().status(1), int(stNG));
        QCOMPARE(win.log().size(), 2);
    }

    void redoButtonEnabledByTheLastJudgement_data()
    {
        QTest::addColumn<int>("others");
        QTest::addColumn<QString>("lastAnswer");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all right") << int(stOK) << "9" << false;
        QTest::newRow("last one wrong") << int(stOK) << "8" << true;
        QTest::newRow("an earlier one wrong") << int(stNG) << "9" << true;
    }
    void redoButtonEnabledByTheLastJudgement()
    {
        QFETCH(int, others);
        QFETCH(QString, lastAnswer);
        QFETCH(bool, enabled);
        Window win;
        win.setAll(stOK);
        win.st().status(5) = others;
        win.st().status(9) = stNone;
        win.goTo(9);
        win.click(win.button(2)); // showing the answer does not decide
        QVERIFY(!win.toggle(14)->isEnabled());
        win.st().status(9) = stNone;
        win.type(lastAnswer);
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
        QCOMPARE(win.clock.sleeps, QList<int>{1200});
        QCOMPARE(win.question(), shownAfter);
        QVERIFY(!win.form->Label4->isVisible());
        QCOMPARE(win.panel(5), QString());
        QCOMPARE(win.st().InKotae, QString());
        // Showing the answer never moves on.
        win.type(QStringLiteral("*"));
        QCOMPARE(win.question(), shownAfter);
        QCOMPARE(win.clock.sleeps.size(), 1);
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
        QCOMPARE(win.st().InKotae, QString());
        QCOMPARE(win.question(), 2);
        QCOMPARE(win.focus(), win.button(1));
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
        QCOMPARE(win.st().InKotae, QStringLiteral("1"));
    }

    void keysInTheLogActLikeAnyOther()
    {
        Window win;
        win.form->Memo1->setFocus();
        const QString text = win.form->Memo1->toPlainText();
        QTest::keyClick(win.form->Memo1, '+');
        QCOMPARE(win.question(), 2);
        QCOMPARE(win.focus(), win.button(1));
        win.form->Memo1->setFocus();
        QTest::keyClick(win.form->Memo1, 'x');
        QCOMPARE(win.focus(), win.button(1));
        QCOMPARE(win.form->Memo1->toPlainText(), text);
        QVERIFY(win.form->Memo1->isReadOnly());
    }

    void keysInTheScoreGridReachNothing()
    {
        Window win;
        win.click(win.toggle(12)); // a test shows the grid
        win.form->StringGrid1->setFocus();
        QCOMPARE(win.focus(), win.form->StringGrid1);
        win.type(win.form->StringGrid1, QStringLiteral("1+*/-"));
        QCOMPARE(win.log().size(), 2); // start and run begin only
        QCOMPARE(win.question(), 1);
        QTest::keyClick(win.form->StringGrid1, Qt::Key_Right);
        QCOMPARE(win.form->StringGrid1->currentCol(), 2);
    }

    void aSoundThatCannotBeOpenedStillCompletesTheJudgement()
    {
        Window win;
        win.sound.failure = QStringLiteral("サウンド NG.WAV を開けません（ファイルが見つかりません）");
        win.click(win.toggle(10)); // auto mode: the advance must still come
        win.type(QStringLiteral("7"));
        QCOMPARE(win.dialogs.errors, QStringList{win.sound.failure});
        QCOMPARE(win.sound.plays, 0);
        QCOMPARE(win.st().status(1), int(stNG));
        QCOMPARE(win.log().last(), QStringLiteral("1 : 1 * 1 = 7 -> ×"));
        QCOMPARE(win.st().InKotae, QString());
        QCOMPARE(win.clock.sleeps, QList<int>{1200});
        QCOMPARE(win.question(), 1);
        QCOMPARE(win.focus(), win.w<KeyButton>("Button10")); // the focus step of the key "7"
    }

    void judgingSelectsTheCellInTheVisibleGrid()
    {
        Window win;
        win.click(win.toggle(12));
        win.goTo(questionOf(3, 7));
        win.type(QStringLiteral("21"));
        QCOMPARE(win.form->StringGrid1->selection(), QRect(7, 3, 1, 1));
        win.click(win.button(1));
        win.type(QStringLiteral("*"));
        QCOMPARE(win.form->StringGrid1->selection(), QRect(8, 3, 1, 1));
        QCOMPARE(win.focus(), win.button(1));
    }
};

QTEST_MAIN(TestAnswering)
#include "test_answering.moc"
