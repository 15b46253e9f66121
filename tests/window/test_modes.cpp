// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Test and random runs with their clocks and score grid, and the wrong-answer
// redo with its practice sheet.
#include "fixture.h"

#include "drill/texts.h"

#include <QImage>

// Drives the window through free practice, test runs, random runs and redos, and checks what the
// user would see. Ten control states are gathered into one value, so a single comparison tells
// which mode the window is in. The tests build their own Window and act by clicks and typed keys.
// Time moves when a test writes win.clock.t, while ticks and blinking still come from the window's
// running timer. A handler for a modal sheet has to be registered before the click that opens the
// sheet.
struct Controls {
    // The order matters: the constants below and controls() fill these by position, and since all
    // are bool a swapped pair would still compile.
    bool testEnabled, testDown, randomEnabled, randomDown, rowsVisible, reverseEnabled, hideFiguresEnabled,
        figuresVisible, gridVisible, runLabel;
    bool operator==(const Controls &o) const
    {
        // A new field has to be added to both ties, or a difference in it would go unnoticed.
        return std::tie(testEnabled, testDown, randomEnabled, randomDown, rowsVisible, reverseEnabled,
                        hideFiguresEnabled, figuresVisible, gridVisible, runLabel)
            == std::tie(o.testEnabled, o.testDown, o.randomEnabled, o.randomDown, o.rowsVisible, o.reverseEnabled,
                        o.hideFiguresEnabled, o.figuresVisible, o.gridVisible, o.runLabel);
    }
};
// Lets a Controls travel in a QVariant, which the "during" column and its QFETCH need. It has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Controls)
namespace QTest {
// QCOMPARE calls this to print both sides when they differ. QTest frees the result with delete[],
// so it must come from qstrdup and not point into a temporary.
template <> char *toString(const Controls &c)
{
    return qstrdup(QStringLiteral("test %1/%2 random %3/%4 rows %5 rev %6 hide %7 figures %8 grid %9 run %10")
                       .arg(c.testEnabled).arg(c.testDown).arg(c.randomEnabled).arg(c.randomDown)
                       .arg(c.rowsVisible).arg(c.reverseEnabled).arg(c.hideFiguresEnabled).arg(c.figuresVisible)
                       .arg(c.gridVisible).arg(c.runLabel).toUtf8().constData());
}
} // namespace QTest

// Holds only while toggle 11 is up; with the figures hidden by the user, figuresVisible would be
// false here too.
static const Controls FreePractice{true, false, true, false, true, true, true, true, false, false};
// The row buttons stay visible in a test run, unlike in a random run, and the run's own toggle
// stays enabled because it also ends the run.
static const Controls TestRun{true, true, false, false, true, false, false, false, true, true};
static const Controls RandomRun{false, false, true, true, false, false, false, false, true, true};

class TestModes : public QObject {
    Q_OBJECT

    static Controls controls(Window &win)
    {
        // Same order as the fields of Controls. isVisible() is also false when a parent is hidden,
        // so this describes the window only once it is on screen.
        return {win.toggle(12)->isEnabled(), win.toggle(12)->isChecked(), win.toggle(13)->isEnabled(),
                win.toggle(13)->isChecked(), win.w<QGroupBox>(QStringLiteral("GroupBox1"))->isVisible(),
                win.toggle(15)->isEnabled(), win.toggle(11)->isEnabled(), win.panelControl(9)->isVisible(),
                win.grid()->isVisible(), win.label(9)->isEnabled()};
    }

    // Close the practice sheet with "とじる" as soon as it shows, keeping what it showed.
    struct Sheet {
        QString caption, text;
        // Tells "no sheet came" from "a sheet came with empty text".
        bool shown = false;
    };
    // Call this before the click that opens the sheet, and keep *sheet alive until then, as the
    // handler writes through the pointer. A failed check inside returns from the handler only, so
    // callers test sheet.shown themselves.
    static void closeSheetWhenShown(Window &win, Sheet *sheet)
    {
        onNextModal(win.form.get(), [sheet](QWidget *modal) {
            auto *form2 = qobject_cast<TForm2 *>(modal);
            QVERIFY(form2);
            sheet->shown = true;
            sheet->caption = form2->windowTitle();
            sheet->text = form2->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText();
            QTest::mouseClick(form2->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        });
    }

private slots:
    void runsBeginAndEnd_data()
    {
        // The number of the toggle that both begins and ends the run.
        QTest::addColumn<int>("toggle");
        QTest::addColumn<Controls>("during");
        QTest::newRow("test run") << 12 << TestRun;
        QTest::newRow("random run") << 13 << RandomRun;
    }
    void runsBeginAndEnd()
    {
        QFETCH(int, toggle);
        QFETCH(Controls, during);
        Window win;
        QCOMPARE(controls(win), FreePractice);
        // Question 30 is 4 x 3 = 12, so "00" is a wrong answer. It leaves a status that the
        // beginning of the run has to clear.
        win.goTo(30);
        win.type(QStringLiteral("00"));
        win.click(win.toggle(toggle));
        QCOMPARE(controls(win), during);
        // Every status cleared: the grid shows 81 plain cells.
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c)
                QCOMPARE(win.cellColour(c, r), QColor(0x00FFFF));
        QCOMPARE(win.log().last(), dateTimeText(win.clock.t) + QStringLiteral(" [テ開始]"));
        // Only the test run has a predictable first question; a random run may start anywhere.
        if (toggle == 12)
            QCOMPARE(win.question(), 1); // the order in effect
        // The answer is looked up from the question on screen, so the same step works in both
        // kinds of run.
        win.type(QString::fromLatin1(Kuku99[win.question()].kotae));
        // Gives the end line a time stamp different from the one on the begin line.
        win.clock.t = win.clock.t.addSecs(65);
        win.click(win.toggle(toggle));
        QCOMPARE(controls(win), FreePractice);
        QCOMPARE(win.log().last(), dateTimeText(win.clock.t) + QStringLiteral(" [テ終了]"));
        // Back in the normal order.
        for (int q = 1; q <= 12; ++q) {
            // Twelve steps cross from row 1 into row 2 (question 10 is 2 x 1), and a leftover
            // random order would hardly match them all.
            QCOMPARE(win.question(), q);
            win.click(win.button(1));
        }
    }

    void endingARandomRunRestoresTheReverseOrder()
    {
        Window win;
        // With the reverse order on, the first question is 9 x 9, number 81. Falling back to the
        // normal order after the run would show question 1 instead.
        win.click(win.toggle(15));
        win.click(win.toggle(13));
        win.click(win.toggle(13));
        QCOMPARE(win.question(), 81);
        QVERIFY(win.toggle(9)->isChecked());
    }

    void hiddenFiguresStayHiddenAfterARun()
    {
        Window win;
        win.click(win.toggle(11));
        win.click(win.toggle(12));
        // The end of a run takes the grid away, but must bring the figures back only if toggle 11
        // is up.
        win.click(win.toggle(12));
        QVERIFY(!win.panelControl(9)->isVisible());
        QVERIFY(!win.grid()->isVisible());
    }

    void typedDigitsSurviveTheBeginOfARun()
    {
        Window win;
        win.click(win.toggle(15)); // 9x9 comes first
        win.type(QStringLiteral("8"));
        win.click(win.toggle(12));
        // Only the display is emptied; the "8" still counts as the first digit. The "1" typed
        // below therefore completes 81, logged as answer number 1.
        QCOMPARE(win.panel(5), QString());
        QCOMPARE(win.question(), 81);
        win.type(QStringLiteral("1"));
        QCOMPARE(win.log().last(), QStringLiteral("1 : 9 * 9 = 81 -> ○"));
    }

    void scoreGridShowsEachStatusInItsCell()
    {
        Window win;
        win.click(win.toggle(12));
        ScoreGrid *grid = win.grid();
        QCOMPARE(grid->size(), QSize(424, 174));
        QCOMPARE(grid->cellRect(9, 9).bottomRight(), QPoint(420, 170)); // ends one line before the border
        // The arguments are column, then row. Column 0 and row 0 hold the headings, so the
        // questions occupy 1 to 9 both ways.
        QCOMPARE(grid->cell(0, 3), QStringLiteral(" ３ の段"));
        QCOMPARE(grid->cell(7, 0), QStringLiteral("   x 7"));
        QCOMPARE(grid->cell(0, 0), QString());
        win.goTo(questionOf(3, 7));
        win.type(QStringLiteral("21"));
        win.click(win.button(1));
        win.type(QStringLiteral("00")); // 3x8 wrong
        win.click(win.button(1));
        win.type(QStringLiteral("*")); // 3x9 shown
        // Reads the painted pixels rather than the stored statuses, so the drawing itself is
        // tested.
        const QImage image = grid->grab().toImage();
        // The left edge of each cell, below the mark, shows its colour.
        auto colour = [&](int col, int row) {
            const QRect r = grid->cellRect(col, row);
            return QColor(image.pixel(r.left() + 1, r.bottom()));
        };
        QCOMPARE(colour(7, 3), QColor(0x00FF00)); // right: lime, in row 3 column 7
        // 7 x 3 is 21 as well, so only the position can show that rows and columns were not
        // exchanged.
        QCOMPARE(colour(3, 7), QColor(0x00FFFF)); // not row 7 column 3
        QCOMPARE(colour(8, 3), QColor(0xFF0000));
        QCOMPARE(colour(9, 3), QColor(0xFF00FF));
        QCOMPARE(colour(1, 1), QColor(0x00FFFF));
        // The mark is drawn in black in the middle of its cell.
        const QRect r = grid->cellRect(7, 3);
        // Lime has a qGray of 255 * 16 / 32 = 127, well above the limit of 60, so the background
        // is not counted, only the strokes of the mark.
        int dark = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 60)
                    ++dark;
        QVERIFY(dark > 10);
    }

    void clocks_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        // Parts of a second are cut off, not rounded: 59.999 s stays at 59.
        QTest::newRow("59.999 s") << qint64(59999) << "0 時間 0 分 59 秒";
        // Hours start again at 0 after 24, so 24 h 5 s reads as 5 seconds and 25 h 2 min as 1 hour
        // 2 minutes.
        QTest::newRow("24 h 5 s") << qint64(24 * 3600000 + 5000) << "0 時間 0 分 5 秒";
        QTest::newRow("25 h 2 min") << qint64(25 * 3600000 + 120000) << "1 時間 2 分 0 秒";
        // A negative span is shown by its size: -90 s gives 1 minute 30 seconds.
        QTest::newRow("clock set back 90 s") << qint64(-90000) << "0 時間 1 分 30 秒";
    }
    void clocks()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        Window win;
        // Label 6 counts from the moment the window opened, so the clock is read before it is
        // moved.
        const QDateTime start = win.clock.t;
        win.clock.t = start.addMSecs(ms);
        // The clocks show it at the timer's next tick.
        QTRY_COMPARE_WITH_TIMEOUT(win.label(6)->text(), text, 2000);
        // Compared without waiting: the tick that changes label 6 has to bring panel 7 up to date
        // as well.
        QCOMPARE(win.panel(7), dateTimeText(win.clock.t));
        QCOMPARE(win.label(9)->text(), QStringLiteral("0 時間 0 分 0 秒")); // no run
    }

    void testClockAndBlinkingLabel()
    {
        Window win;
        win.click(win.toggle(12));
        QVERIFY(win.label(8)->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!win.label(8)->isEnabled(), 2000); // the first tick greys it
        QTRY_VERIFY_WITH_TIMEOUT(win.label(8)->isEnabled(), 2000);  // and the next shows it again
        // The run began at the unmoved clock time, so 61 s later its clock reads 1 minute 1
        // second.
        win.clock.t = win.clock.t.addSecs(61);
        QTRY_COMPARE_WITH_TIMEOUT(win.label(9)->text(), QStringLiteral("0 時間 1 分 1 秒"), 2000);
        win.click(win.toggle(12));
        win.clock.t = win.clock.t.addSecs(100);
        // 61 + 100 = 161 s, or 2 minutes 41 seconds. Waiting for this proves that a tick has
        // passed since the run ended, so the checks below show that the run clock really stands
        // still.
        QTRY_COMPARE_WITH_TIMEOUT(win.label(6)->text(), QStringLiteral("0 時間 2 分 41 秒"), 2000);
        QCOMPARE(win.label(9)->text(), QStringLiteral("0 時間 1 分 1 秒")); // keeps its last text
        QVERIFY(!win.label(8)->isEnabled());
        QVERIFY(!win.label(9)->isEnabled());
    }

    void redoOfARandomRunWithAllRightAtOnce()
    {
        Window win;
        win.click(win.toggle(13));
        // As many keys as the product has digits complete an answer: one for 2 x 3 = 6, two for 7
        // x 8 = 56. Both are wrong here and go on the redo list.
        win.answerAll({{questionOf(2, 3), "0"}, {questionOf(7, 8), "00"}});
        QVERIFY(win.toggle(14)->isEnabled());
        win.click(win.toggle(14));
        QCOMPARE(win.log().last(), dateTimeText(win.clock.t) + QStringLiteral(" [×なおし]"));
        QVERIFY(!win.toggle(12)->isEnabled());
        // Even the toggle of the current run is locked during a redo; the run ends through toggle
        // 14 below.
        QVERIFY(!win.toggle(13)->isEnabled());
        QVERIFY(!win.toggle(15)->isEnabled());
        QVERIFY(!win.w<QGroupBox>(QStringLiteral("GroupBox1"))->isVisible());
        QVERIFY(win.grid()->isVisible()); // the run goes on
        // The redo goes through its own list, here 2 x 3 and then 7 x 8, not through the run's
        // random order.
        QCOMPARE(win.question(), questionOf(2, 3));
        win.type(QStringLiteral("6"));
        QCOMPARE(win.cellColour(3, 2), QColor(0xFFFF00)); // a redo status
        win.click(win.button(1));
        QCOMPARE(win.question(), questionOf(7, 8));
        win.type(QStringLiteral("56"));
        win.click(win.button(1)); // the end of the list: stays
        QCOMPARE(win.question(), questionOf(7, 8));
        Sheet sheet;
        // Registered although no sheet is expected, so that sheet.shown would reveal one.
        closeSheetWhenShown(win, &sheet);
        win.click(win.toggle(14));
        QCOMPARE(win.dialogs.asked, QStringList()); // nothing went wrong again
        QVERIFY(!sheet.shown);                       // and nothing is weak
        QApplication::processEvents();
        QCOMPARE(controls(win), FreePractice);
        QVERIFY(!win.toggle(14)->isEnabled());
        QCOMPARE(win.log().last(), dateTimeText(win.clock.t) + QStringLiteral(" [テ終了]"));
    }

    void redoLeftEarlyListsWhatIsStillWeak()
    {
        Window win;
        // 2x3 wrong, 4x4 shown, 7x8 wrong and then right.
        win.answerAll({{questionOf(2, 3), "5"}, {questionOf(4, 4), "*"}, {questionOf(7, 8), "5556"}});
        win.click(win.toggle(14));
        win.type(QStringLiteral("6")); // 2x3 right at once: drops out
        win.click(win.button(1));
        win.type(QStringLiteral("0")); // 4x4 wrong: not yet complete
        win.type(QStringLiteral("0"));
        // The reply to the question whether to go round once more. No leads to the practice sheet,
        // yes to another redo.
        win.dialogs.answers = {false};
        Sheet sheet;
        closeSheetWhenShown(win, &sheet);
        const int linesBefore = win.log().size();
        win.click(win.toggle(14));
        QCOMPARE(win.dialogs.asked, QStringList{QStringLiteral("もういちど、『×なおし』をしよう！")});
        QVERIFY(sheet.shown);
        QCOMPARE(sheet.caption, QStringLiteral("Rimpo: まちがいなおし　： [ 2 ]こありました。"));
        // 4 x 4 went wrong in the redo and 7 x 8 was never reached, so both are listed; 2 x 3 was
        // answered right and is gone.
        QCOMPARE(sheet.text, QStringLiteral("1) 4 × 4 ＝\n2) 7 × 8 ＝\n"));
        // Exactly one line is added, the end line; neither the question nor the sheet is logged.
        QCOMPARE(win.log().size(), linesBefore + 1);
        QVERIFY(win.log().last().endsWith(QStringLiteral(" [テ終了]")));
        QCOMPARE(controls(win), FreePractice);
        QVERIFY(!win.toggle(14)->isEnabled());
    }

    void yesStartsANewRedoOverWhatIsStillWeak()
    {
        Window win;
        win.click(win.toggle(12));
        win.answerAll({{questionOf(2, 3), "5"}, {questionOf(5, 5), "24"}, {questionOf(9, 1), "8"}});
        win.click(win.toggle(14));
        win.type(QStringLiteral("6"));  // 2x3 right: done with
        win.click(win.button(1));
        win.type(QStringLiteral("24")); // 5x5 wrong again
        win.dialogs.answers = {true};
        win.click(win.toggle(14));
        QCOMPARE(win.dialogs.asked.size(), 1);
        QVERIFY(win.toggle(14)->isChecked());
        // The new list: 5x5, then 9x1 (not answered in the first redo), and no more.
        QCOMPARE(win.question(), questionOf(5, 5));
        win.click(win.button(1));
        QCOMPARE(win.question(), questionOf(9, 1));
        win.click(win.button(1));
        // "つぎ" no longer moves on, which proves that the new list ends after two questions.
        QCOMPARE(win.question(), questionOf(9, 1));
        QVERIFY(!win.toggle(12)->isEnabled());
        QVERIFY(!win.w<QGroupBox>(QStringLiteral("GroupBox1"))->isVisible());
        QVERIFY(win.grid()->isVisible()); // the test run goes on
        QVERIFY(win.toggle(12)->isChecked());
        // The yellow redo status has become a plain one again: lime for 2 x 3, red for 5 x 5.
        QCOMPARE(win.cellColour(3, 2), QColor(0x00FF00)); // folded back: right
        QCOMPARE(win.cellColour(5, 5), QColor(0xFF0000)); // folded back: wrong
        const QStringList log = win.log();
        QVERIFY(log[log.size() - 1].endsWith(QStringLiteral(" [×なおし]")));
        // Saying yes must not pass through the end of the run, or this line would be in the log.
        QVERIFY(!log.join(QLatin1Char('\n')).contains(QStringLiteral("[テ終了]")));
    }

    void endingARedoEndsTheRunAndItsToggleComesUp()
    {
        Window win;
        win.click(win.toggle(12));
        win.answerAll({{1, "5"}});
        win.click(win.toggle(14));
        Sheet sheet;
        closeSheetWhenShown(win, &sheet);
        // Leaving without an answer keeps the question on the list, so the sheet counts one.
        win.click(win.toggle(14)); // left at once: 1x1 still weak
        QVERIFY(sheet.shown);
        QCOMPARE(sheet.caption, QStringLiteral("Rimpo: まちがいなおし　： [ 1 ]こありました。"));
        QApplication::processEvents();
        QCOMPARE(controls(win), FreePractice);
        QVERIFY(win.log().last().endsWith(QStringLiteral(" [テ終了]")));
    }

    void redoWithNothingToRedoShowsNoQuestion()
    {
        // Enabled by the last answer, then a new run clears every status.
        Window win;
        // Question 40 is 5 x 4 = 20, so "00" is wrong and enables the redo toggle.
        win.answerAll({{40, "00"}});
        QVERIFY(win.toggle(14)->isEnabled());
        win.click(win.toggle(12));
        QVERIFY(win.toggle(14)->isEnabled()); // a run's begin leaves it as it was
        const int lines = win.log().size();
        win.click(win.toggle(14));
        // With an empty list the toggle springs back and is disabled. No redo line is logged, and
        // the test run carries on at its first question.
        QVERIFY(!win.toggle(14)->isChecked());
        QVERIFY(!win.toggle(14)->isEnabled());
        QCOMPARE(win.log().size(), lines);
        QCOMPARE(win.question(), 1);
        QCOMPARE(win.panel(3), QStringLiteral("1"));
        QCOMPARE(controls(win), TestRun);
    }

    void clocksRunWhileTheSheetIsOpen()
    {
        Window win;
        win.answerAll({{1, "5"}});
        win.click(win.toggle(14));
        win.clock.t = win.clock.t.addSecs(7);
        onNextModal(win.form.get(), [&win](QWidget *modal) {
            // Waits with the sheet still open, so the timer has to keep ticking under a modal
            // window.
            QTRY_COMPARE_WITH_TIMEOUT(win.label(6)->text(), QStringLiteral("0 時間 0 分 7 秒"), 2000);
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        });
        win.click(win.toggle(14));
        QCOMPARE(win.label(6)->text(), QStringLiteral("0 時間 0 分 7 秒"));
    }
};

// Creates the application object and runs the private slots as tests; a slot whose name ends in
// _data only supplies rows for its namesake.
QTEST_MAIN(TestModes)
#include "test_modes.moc"
