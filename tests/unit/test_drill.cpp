// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The drill's flow without a window: what a child's actions put into the
// record log, the statuses they leave, the question then on show, the redo
// from its start to the practice sheet, and what the answer history is told.
//
// A case is a script of actions, each a word:
//   a digit   typed on the keypad        +  "つぎ"      -  "もどる"
//   *         "おしえて"                   /  "やりなおし"
//   rowN      row button N               rev / unrev  the reverse toggle
//   test, random   a run begins          endrun       the run ends
//   redo      "×なおし" pressed            again        the child goes once more
//   endredo   "×なおし" released and declined: the sheet, then the run ends
//   auto      the auto-mode advance after the last judgement
//   wait:N    N ms pass on the clock
//   away, back   the window loses and regains the child's attention
//                (another window active, or a box open)
//   ^word     the word typed during auto mode's pause, handled after it
#include "drill/drill.h"
#include "drill/texts.h"
#include "modes/redo.h"
#include "modes/runs.h"

#include <QRegularExpression>
#include <QTest>

using Statuses = QMap<int, int>; // question -> status

namespace {

// Time moves only when a test moves it. Child::act adds to steady for wait:N, while t stays fixed,
// so each stamp in one log is the same text and Child::log can replace it.
class FakeClock : public Clock {
public:
    QDateTime t{QDate(2026, 12, 15), QTime(9, 30, 0)};
    qint64 steady = 1000;
    QDateTime now() override { return t; }
    qint64 steadyMs() override { return steady; }
    // Drops the callback, so nothing scheduled through this clock ever runs. The script performs
    // the automatic advance itself with the word auto.
    void after(int, QObject *, std::function<void()>) override {}
};

// Turns each event into one string, in order of arrival, so that a whole history can be compared
// with a plain list. The time stamps passed in are left out.
class Recorder : public DrillEvents {
public:
    QStringList seen;
    void sessionStarted(const QDateTime &) override { seen << "session"; }
    void sessionEnded(const QDateTime &) override { seen << "end"; }
    void answered(const Answer &a) override
    {
        // These tables are indexed by the integer value of the enums, so their order must follow
        // the enumerators. A new enumerator needs an entry here, or the lookup reads past the end.
        static const char *const outcomes[] = {"right", "wrong", "shown"};
        static const char *const runs[] = {"free", "test", "random"};
        // A redo takes precedence over the kind of run in the last word. A finished answer reads,
        // for example, "right 1x2 '2' 1500ms free".
        seen << QStringLiteral("%1 %2x%3 '%4' %5ms %6").arg(outcomes[int(a.outcome)]).arg(danOf(a.q)).arg(kakeOf(a.q))
                    .arg(a.typed).arg(a.msOnScreen).arg(a.modes.redo ? "redo" : runs[int(a.modes.run)]);
    }
    void runBegan(const QDateTime &, RunKind kind) override { seen << (kind == RunKind::Random ? "random" : "test"); }
    void runEnded(const QDateTime &) override { seen << "endrun"; }
    void redoBegan(const QDateTime &) override { seen << "redo"; }
    void redoEnded(const QDateTime &) override { seen << "endredo"; }
};

// The drill with the modes that the window's toggles would be in.
struct Child {
    FakeClock clock;
    Recorder events;
    // Built from clock and events, so both must stay declared above it: members are initialised in
    // order of declaration and destroyed in reverse.
    Drill drill{clock, &events};
    Modes modes;
    int shown = 0;          // the question on show
    bool lastRight = false; // of the last judgement
    PracticeSheet sheet;    // the last one shown
    bool asked = false;     // whether to go once more, at the last release of "×なおし"

    // Starting here means that each log opens with the start entry and each event list with
    // "session", even before a script has run.
    Child() { shown = drill.start(); }

    // Performs one word and then reports it through childActed. Passing time and changes of
    // attention return early, because they are not actions of the child.
    void act(const QString &word)
    {
        if (word.startsWith(QLatin1Char('^'))) {
            drill.typedAhead(); // as the window tells it of input that waited
            // The recursive call handles the rest of the word and its childActed report, so
            // returning afterwards keeps the action from being reported twice.
            act(word.mid(1));
            return;
        }
        // Only a single digit is a key press. An answer such as 12 is scripted as "1 2"; the word
        // "12" would match no branch and fail as unknown.
        if (word.size() == 1 && word.at(0).isDigit()) {
            // The judgement is complete only once enough digits are in. For 3x4 the 1 leaves
            // lastRight as it was, and the 2 then settles it.
            const Judgement j = drill.Hantei(word.at(0), modes);
            if (j.complete)
                lastRight = j.right;
        } else if (word == QLatin1String("+")) {
            shown = drill.next(modes);
        } else if (word == QLatin1String("-")) {
            shown = drill.back(modes);
        } else if (word == QLatin1String("*")) {
            shown = drill.showAnswer(modes);
        } else if (word == QLatin1String("/")) {
            drill.retype();
        } else if (word.startsWith(QLatin1String("row"))) {
            shown = drill.row(word.mid(3).toInt(), modes);
        } else if (word == QLatin1String("rev") || word == QLatin1String("unrev")) {
            shown = drill.reverse(word == QLatin1String("rev"));
        } else if (word == QLatin1String("test") || word == QLatin1String("random")) {
            modes.run = word == QLatin1String("test") ? RunKind::Test : RunKind::Random;
            shown = beginRun(drill, modes.run);
        } else if (word == QLatin1String("endrun")) {
            modes.run = RunKind::None;
            shown = endRun(drill);
        } else if (word == QLatin1String("redo")) {
            toggleRedo(true, false);
        } else if (word == QLatin1String("again")) {
            toggleRedo(false, true);
            QVERIFY(asked); // something went wrong again, so the child was asked
        } else if (word == QLatin1String("endredo")) {
            toggleRedo(false, false);
        } else if (word == QLatin1String("auto")) {
            // Relies on lastRight from the latest complete judgement: after "1" on 1x1 it moves to
            // question 2, while a wrong answer keeps the same question on show.
            shown = drill.advance(lastRight, modes);
        } else if (word.startsWith(QLatin1String("wait:"))) {
            clock.steady += word.mid(5).toInt();
            return;
        } else if (word == QLatin1String("away") || word == QLatin1String("back")) {
            drill.setAttending(word == QLatin1String("back"));
            return;
        } else {
            QFAIL(qPrintable("unknown action " + word));
        }
        drill.childActed(); // as the window tells it once an action is done
    }
    // The "×なおし" toggle pressed (down) or released; asked whether to go
    // once more, the child answers `yes`. The modes follow what the window's
    // toggles then show.
    void toggleRedo(bool down, bool yes)
    {
        // Cleared on each toggle, so that the check after "again" cannot pass on a question asked
        // by an earlier one.
        asked = false;
        RedoPrompts prompts;
        prompts.goAgain = [this, yes] {
            asked = true;
            return yes;
        };
        prompts.showSheet = [this](const PracticeSheet &s) { sheet = s; };
        // The leading :: selects the free function. Without it the name would resolve to this
        // method, which takes different arguments.
        const RedoStep step = ::toggleRedo(drill, down, prompts);
        // Taken from the result and not from down, since a press with nothing to redo comes
        // straight back up, and a release may lead into another redo.
        modes.redo = step.redo;
        if (step.runEnded)
            modes.run = RunKind::None;
        // The step may carry no question, in which case the one already on show stays.
        if (step.shown)
            shown = *step.shown;
    }
    void run(const QString &script)
    {
        for (const QString &word : script.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            act(word);
    }
    // Every fact answered right at once, but for these.
    void answeredAll(const Statuses &others)
    {
        // Sets the statuses directly instead of playing answers, so the log holds no answer lines
        // from the preparation. Questions are numbered row by row: 12 is 2x3, 40 is 5x4 and 81 is
        // 9x9.
        for (int q = 1; q <= 81; ++q)
            drill.state().status(q) = others.value(q, stOK);
    }
    // The log with every time stamp written as "@".
    QStringList log() const
    {
        const QString stamp = dateTimeText(clock.t);
        QStringList lines = drill.log().lines();
        // Only marker lines, a stamp followed by " [", are changed. Answer lines begin with their
        // record number and pass through untouched.
        for (QString &l : lines)
            if (l.startsWith(stamp + QLatin1String(" [")))
                l.replace(0, stamp.size(), QStringLiteral("@"));
        return lines;
    }
};

} // namespace

// Each slot ending in _data fills the table for the slot it is named after, which Qt Test then
// calls once per row. Every call builds its own Child, so no state carries over between rows.
class TestDrill : public QObject {
    Q_OBJECT
private slots:
    void recordLog_data();
    void recordLog();
    void navigation_data();
    void navigation();
    void redoFlow_data();
    void redoFlow();
    void nothingToRedo();
    void historyIsTold_data();
    void historyIsTold();
    void closeEndsTheLog();
};

// A question not listed in the statuses column is expected to be stNone, so a row lists only the
// questions it leaves marked.
void TestDrill::recordLog_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<Statuses>("statuses");

    // The last answer to 1x2 is right, yet its status stays stHint because the answer had been
    // shown before.
    QTest::newRow("right, wrong, shown, right again")
        << "1 + 3 * 2"
        << QStringList{"@ [スタート]", "1 : 1 * 1 = 1 -> ○", "2 : 1 * 2 = 3 -> ×", "3 : 1 * 2 =  -> □",
                       "4 : 1 * 2 = 2 -> ○"}
        << Statuses{{1, stOK}, {2, stHint}};
    // The half-typed 1 is logged with the shown answer and is still kept, so the single digit 2
    // completes 12.
    QTest::newRow("two digits: the first alone is only typed")
        << "row3 + + + 1 * 2"
        << QStringList{"@ [スタート]", "1 : 3 * 4 = 1 -> □", "2 : 3 * 4 = 12 -> ○"} << Statuses{{22, stHint}};
    QTest::newRow("a wrong answer logs the digits typed")
        << "row7 + + + + + + + 5 4" << QStringList{"@ [スタート]", "1 : 7 * 8 = 54 -> ×"} << Statuses{{62, stNG}};
    QTest::newRow("retype drops the digits, logs nothing")
        << "row2 + + + + 1 / 1 0" << QStringList{"@ [スタート]", "1 : 2 * 5 = 10 -> ○"} << Statuses{{14, stOK}};
    // Were the first 1 kept, the next digit would complete 11 and be judged wrong for 2x6.
    QTest::newRow("next drops a half-typed answer")
        << "row2 + + + + 1 + 1 2" << QStringList{"@ [スタート]", "1 : 2 * 6 = 12 -> ○"} << Statuses{{15, stOK}};
    // 1x1 stays stOK despite the later wrong answer, and 1x2 becomes stFixed rather than stOK
    // because its first try was wrong.
    QTest::newRow("the first outcome counts outside a redo")
        << "1 2 + 3 2" << QStringList{"@ [スタート]", "1 : 1 * 1 = 1 -> ○", "2 : 1 * 1 = 2 -> ×",
                                      "3 : 1 * 2 = 3 -> ×", "4 : 1 * 2 = 2 -> ○"}
        << Statuses{{1, stOK}, {2, stFixed}};
    // The wrong 2 after the run leaves 1x1 at stOK, which also shows that ending a run does not
    // clear the statuses gained in it.
    QTest::newRow("record numbers run on across runs")
        << "1 test 1 endrun 2"
        << QStringList{"@ [スタート]", "1 : 1 * 1 = 1 -> ○", "@ [テ開始]", "2 : 1 * 1 = 1 -> ○", "@ [テ終了]",
                       "3 : 1 * 1 = 2 -> ×"}
        << Statuses{{1, stOK}};
    QTest::newRow("a run clears every status")
        << "1 + 3 test" << QStringList{"@ [スタート]", "1 : 1 * 1 = 1 -> ○", "2 : 1 * 2 = 3 -> ×", "@ [テ開始]"}
        << Statuses{};
    // The 1 is typed on 3x9. The test then opens at 9x9, the head of the reversed order, where the
    // 8 makes 18, judged against 81.
    QTest::newRow("digits typed before a run count in it")
        << "rev row3 1 test 8" << QStringList{"@ [スタート]", "@ [テ開始]", "1 : 9 * 9 = 18 -> ×"}
        << Statuses{{81, stNG}};
    // The 1 typed on 3x4 is carried to 1x1, whose answer has one digit. The next 1 makes two
    // digits, so there is neither a log line nor a status.
    QTest::newRow("too many digits are never judged")
        << "row3 + + + 1 test 1" << QStringList{"@ [スタート]", "@ [テ開始]"} << Statuses{};
}

void TestDrill::recordLog()
{
    QFETCH(QString, script);
    QFETCH(QStringList, log);
    QFETCH(Statuses, statuses);
    Child child;
    child.run(script);
    QCOMPARE(child.log(), log);
    // Goes through all 81 questions, so a status changed on a question the row does not name also
    // fails.
    for (int q = 1; q <= 81; ++q)
        QCOMPARE(child.drill.state().status(q), statuses.value(q, stNone));
}

// shown is a question number and position its place in the current order. They agree in the normal
// order; reversed, the position is 82 minus the question, so 3x9, question 27, is at 55.
void TestDrill::navigation_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("position");

    QTest::newRow("back at the first position stays") << "- -" << 1 << 1;
    // Row 9 opens at 73, so eight steps reach 81 and the further ones must change nothing.
    QTest::newRow("next at the last position stays") << "row9 + + + + + + + + + +" << 81 << 81;
    QTest::newRow("row 3 in the normal order: 3x1") << "row3" << 19 << 19;
    QTest::newRow("row 3 in the reverse order: 3x9") << "rev row3" << 27 << 55;
    QTest::newRow("row 9 in the reverse order") << "rev row9" << 81 << 1;
    // Switching the order gives up the place in row 5 and starts at the head of the new order.
    QTest::newRow("reverse shows 9x9, then 9x8") << "row5 rev +" << 80 << 2;
    QTest::newRow("raising reverse shows 1x1") << "rev + + unrev" << 1 << 1;
    QTest::newRow("auto: right moves on") << "1 auto" << 2 << 2;
    // Row 4 opens at 28 and one step leads to 29, which is 4x2. The 7 is wrong, so the advance
    // stays there.
    QTest::newRow("auto: wrong shows the same again") << "row4 + 7 auto" << 29 << 29;
    QTest::newRow("auto: wrong at the first position") << "5 auto" << 1 << 1;
    QTest::newRow("auto: right at the last position stays") << "row9 + + + + + + + + 8 1 auto" << 81 << 81;
    QTest::newRow("a test keeps the reverse order") << "rev test +" << 80 << 2;
    QTest::newRow("the end of a run goes back to the order") << "rev test + + endrun" << 81 << 1;
}

void TestDrill::navigation()
{
    QFETCH(QString, script);
    QFETCH(int, shown);
    QFETCH(int, position);
    Child child;
    child.run(script);
    QCOMPARE(child.shown, shown);
    QCOMPARE(child.drill.state().NowNo, position);
}

// Questions not listed in before start as stOK, and those not listed in after must end as stOK.
void TestDrill::redoFlow_data()
{
    QTest::addColumn<Statuses>("before");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<Statuses>("after");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("shown");

    QTest::newRow("all right at the first try: no sheet")
        << Statuses{{12, stNG}, {40, stHint}} << "redo 6 + 2 0 endredo"
        << QStringList{"@ [×なおし]", "1 : 2 * 3 = 6 -> ○", "2 : 5 * 4 = 20 -> ○", "@ [テ終了]"}
        << Statuses{{12, stRtyOK}, {40, stRtyOK}} << "" << 1;
    // Question 2 comes up first although the reverse order would begin with 81.
    QTest::newRow("the list is in question order, even reversed")
        << Statuses{{81, stNG}, {2, stFixed}} << "rev redo" << QStringList{"@ [×なおし]"}
        << Statuses{{81, stNG}, {2, stFixed}} << "" << 2;
    QTest::newRow("next stops at the end of the list")
        << Statuses{{3, stNG}, {4, stNG}} << "redo + + +" << QStringList{"@ [×なおし]"}
        << Statuses{{3, stNG}, {4, stNG}} << "" << 4;
    // Getting it right at the second try gives stRtyFixed, not stRtyOK, and that still puts the
    // fact on the sheet.
    QTest::newRow("wrong then right: fixed in the redo, on the sheet")
        << Statuses{{12, stNG}} << "redo 5 6 endredo"
        << QStringList{"@ [×なおし]", "1 : 2 * 3 = 5 -> ×", "2 : 2 * 3 = 6 -> ○", "@ [テ終了]"}
        << Statuses{{12, stRtyFixed}} << "1) 2 × 3 ＝\r\n" << 1;
    QTest::newRow("shown in the redo, then right")
        << Statuses{{12, stOK}, {13, stHint}} << "redo * 8" << QStringList{"@ [×なおし]", "1 : 2 * 4 =  -> □",
                                                                              "2 : 2 * 4 = 8 -> ○"}
        << Statuses{{13, stRtyFixed}} << "" << 13;
    // 2x3 was put right at once and leaves the sheet. The other two keep the statuses they came
    // with, and the sheet numbers them from 1.
    QTest::newRow("left early: the rest stay weak on the sheet")
        << Statuses{{12, stNG}, {40, stHint}, {81, stFixed}} << "redo 6 endredo"
        << QStringList{"@ [×なおし]", "1 : 2 * 3 = 6 -> ○", "@ [テ終了]"}
        << Statuses{{12, stRtyOK}, {40, stHint}, {81, stFixed}} << "1) 5 × 4 ＝\r\n2) 9 × 9 ＝\r\n" << 1;
    // Going again turns redo results back into ordinary statuses: 2x3, wrong this time, is stNG,
    // 5x4 is stOK, and question 50, never reached, keeps stHint. The new redo opens at 12.
    QTest::newRow("once more: what is still weak, folded")
        << Statuses{{12, stNG}, {40, stNG}, {50, stHint}} << "redo 7 + 2 0 again"
        << QStringList{"@ [×なおし]", "1 : 2 * 3 = 7 -> ×", "2 : 5 * 4 = 20 -> ○", "@ [×なおし]"}
        << Statuses{{12, stNG}, {40, stOK}, {50, stHint}} << "" << 12;
}

void TestDrill::redoFlow()
{
    QFETCH(Statuses, before);
    QFETCH(QString, script);
    QFETCH(QStringList, log);
    QFETCH(Statuses, after);
    QFETCH(QString, sheet);
    QFETCH(int, shown);
    Child child;
    child.answeredAll(before);
    child.run(script);
    // Skips the start entry that the constructor of Child put in the log.
    QCOMPARE(child.log().mid(1), log);
    for (int q = 1; q <= 81; ++q)
        QCOMPARE(child.drill.state().status(q), after.value(q, stOK));
    QCOMPARE(child.sheet.text, sheet);
    // Each fact on the sheet ends with a line break, so the breaks in the expected text give the
    // expected count.
    QCOMPARE(child.sheet.count, int(sheet.count(QLatin1Char('\n'))));
    QCOMPARE(child.shown, shown);
}

void TestDrill::nothingToRedo()
{
    // A run cleared every status after "×なおし" was enabled.
    Child child;
    child.answeredAll({{5, stNG}});
    // Beginning the test wipes the stNG of question 5, so the press finds no weak question left.
    child.run(QStringLiteral("test endrun redo"));
    QVERIFY(!child.modes.redo);
    // A press that finds nothing must not write a redo marker to the log either.
    QCOMPARE(child.log().mid(1), QStringList({"@ [テ開始]", "@ [テ終了]"}));
    QCOMPARE(child.shown, 1);
}

// The expected strings are in the form Recorder writes. A time of -1 stands for an answer whose
// time on show could not be told.
void TestDrill::historyIsTold_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("time on show runs from the question, the last try or a retype")
        << "+ wait:1500 2 wait:700 3 + wait:300 1 / wait:900 3"
        << QStringList{"session", "right 1x2 '2' 1500ms free", "wrong 1x2 '3' 700ms free",
                       "wrong 1x3 '1' 300ms free", "right 1x3 '3' 900ms free"};
    // On screen since start-up, maybe long before the child sat down.
    QTest::newRow("the first question answered first: no time, then from that answer")
        << "wait:8690 1 wait:700 2" << QStringList{"session", "right 1x1 '1' -1ms free", "wrong 1x1 '2' 700ms free"};
    // The retype is the child's first action, so the 8690 ms before it are dropped and only the
    // 400 ms after it count.
    QTest::newRow("the first question after another first action: from that action")
        << "wait:8690 / wait:400 1" << QStringList{"session", "right 1x1 '1' 400ms free"};
    // 300 ms before leaving and 200 ms after coming back make 500. The second answer follows 900
    // ms that were all spent away, hence 0.
    QTest::newRow("time away from the window does not count")
        << "+ wait:300 away wait:5000 back wait:200 2 away wait:900 back 3"
        << QStringList{"session", "right 1x2 '2' 500ms free", "wrong 1x2 '3' 0ms free"};
    // Only the digit that completes the answer is told as an event, with 400 + 600 ms.
    QTest::newRow("a half-typed answer is timed to its end")
        << "row3 + + + wait:400 1 wait:600 2" << QStringList{"session", "right 3x4 '12' 1000ms free"};
    // Typed before the question was on show: the time up to it says nothing.
    QTest::newRow("typed during the pause: no time, then from that answer")
        << "+ wait:1000 2 auto ^4 wait:900 3"
        << QStringList{"session", "right 1x2 '2' 1000ms free", "wrong 1x3 '4' -1ms free", "right 1x3 '3' 900ms free"};
    // The 800 ms before the second digit are not reported, because the first digit was already in
    // before the question was on show.
    QTest::newRow("one digit of two typed during the pause: no time")
        << "row3 + + + ^1 wait:800 2" << QStringList{"session", "right 3x4 '12' -1ms free"};
    QTest::newRow("a retype after it: from the retype")
        << "row3 + + + ^1 / wait:500 1 2" << QStringList{"session", "right 3x4 '12' 500ms free"};
    QTest::newRow("the answer shown during the pause: no time")
        << "+ ^*" << QStringList{"session", "shown 1x2 '' -1ms free"};
    // The waiting input is the step itself, so 1x2 appears only after it and its 300 ms are a true
    // time.
    QTest::newRow("the next question asked for during the pause: timed as shown")
        << "^+ wait:300 2" << QStringList{"session", "right 1x2 '2' 300ms free"};
    QTest::newRow("shown answers and modes")
        << "test wait:50 * endrun random * endrun"
        << QStringList{"session", "test", "shown 1x1 '' 50ms test", "endrun", "random", "shown %1 '' 0ms random",
                       "endrun"};
    // Going again is told to the history as the end of one redo and the start of another. The
    // final release also ends the run, so "endrun" follows "endredo".
    QTest::newRow("a redo and once more")
        << "redo 3 again 2 endredo"
        << QStringList{"session", "redo", "wrong 1x2 '3' 0ms redo", "endredo", "redo", "right 1x2 '2' 0ms redo",
                       "endredo", "endrun"};
}

void TestDrill::historyIsTold()
{
    QFETCH(QString, script);
    QFETCH(QStringList, events);
    Child child;
    // A redo needs a weak question to open. With 1x2 as the only one, the expected events are
    // fixed; other scripts start with no statuses set.
    if (script.contains(QLatin1String("redo")))
        child.answeredAll({{2, stNG}});
    child.run(script);
    // The random run's first question is whatever the order drew: "%1".
    QCOMPARE(child.events.seen.size(), events.size());
    // The sizes were compared first, which keeps the index within both lists.
    for (int i = 0; i < events.size(); ++i) {
        // Splitting before escaping keeps the literal parts literal while the pattern for a
        // question, joined in below, still works as a pattern.
        QStringList parts = events[i].split(QStringLiteral("%1"));
        for (QString &p : parts)
            p = QRegularExpression::escape(p);
        // Anchored to the whole string, so extra text before or after an event counts as a
        // mismatch.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(parts.join(QStringLiteral("\\d+x\\d+"))));
        QVERIFY2(pattern.match(child.events.seen[i]).hasMatch(), qPrintable(child.events.seen[i] + " / " + events[i]));
    }
}

// Ending the log and ending the session in the history are separate steps: each end() writes an
// end entry, but the history hears of it only from closed().
void TestDrill::closeEndsTheLog()
{
    Child child;
    child.drill.end();
    child.drill.end(); // a close that failed to write, then another
    QCOMPARE(child.log(), QStringList({"@ [スタート]", "@ [エンド]", "@ [エンド]"}));
    QCOMPARE(child.events.seen, QStringList{"session"});
    child.drill.closed();
    QCOMPARE(child.events.seen, QStringList({"session", "end"}));
}

// The class with Q_OBJECT lives in this source file, so the code moc generates for it has to be
// included here, after its definition.
QTEST_MAIN(TestDrill)
#include "test_drill.moc"
