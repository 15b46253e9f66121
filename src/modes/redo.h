// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wrong-answer redo: going once more through the facts that went wrong,
// checking and folding the redo statuses, and the practice sheet of the facts
// that are still weak.
#pragma once

#include "drill/drill.h"

#include <functional>
#include <optional>

// True when no fact is at stRtyFixed or stRtyNG (judged before folding). With
// fold, stRtyOK/stRtyFixed/stRtyNG become stOK/stFixed/stNG.
bool Chk_RtyMTX(DrillState &st, bool fold);

// Appends one line "%d) %s × %s ＝" + CR LF per weak fact, in question order,
// to sheet and returns their number.
int Get_WrgQMTX(const DrillState &st, QString &sheet);

// Caption of the practice sheet for n weak facts.
QString practiceSheetCaption(int n);

struct PracticeSheet {
    int count = 0;
    QString text;
    QString caption;
    QList<int> facts; // the facts of the lines, by number
};

// What the window asks and shows in the middle of ending a redo.
struct RedoPrompts {
    // "もういちど、『×なおし』をしよう！" in the confirmation box: true for Yes.
    std::function<bool()> goAgain;
    // The practice sheet, shown until the child closes it.
    std::function<void(const PracticeSheet &)> showSheet;
};

// What the window shows after the "×なおし" toggle was pressed or released.
struct RedoStep {
    bool redo = false;          // a redo is on: the toggle is down
    bool toggleEnabled = false; // the toggle can be clicked
    bool runEnded = false;      // the run (if one was going on) has ended: its toggles come up
    std::optional<int> shown;   // the question now on show; none when nothing new is shown
};

// The "×なおし" toggle is now down (a redo starts) or up (it ends).
//
// Down: a redo goes through the facts above stOK, in question order. With no
// such fact (a run cleared every status since the toggle was enabled) nothing
// starts: the toggle comes up and waits for answers.
// Up: when some fact went wrong again, the child is asked to go once more; on
// Yes the redo statuses fold back and a new redo starts over what is still
// weak. Otherwise the practice sheet lists what is still weak (when
// anything is), and the run ends, also when none was going on.
RedoStep toggleRedo(Drill &drill, bool down, const RedoPrompts &prompts);
