// The wrong-answer redo: going once more through the facts that went wrong,
// checking and folding the redo statuses, and the practice sheet of the facts
// that are still weak.
#pragma once

#include "drill/drill.h"

#include <optional>

// True when no fact is at stRtyFixed or stRtyNG (judged before folding). With
// fold, stRtyOK/stRtyFixed/stRtyNG become stOK/stFixed/stNG.
bool Chk_RtyMTX(DrillState &st, bool fold);

// Appends one line "%d) %s × %s ＝" + CR LF per weak fact, in question order,
// to sheet and returns their number.
int Get_WrgQMTX(const DrillState &st, QString &sheet);

// Caption of the practice sheet for n weak facts.
QString practiceSheetCaption(int n);

// Starts a redo over the facts above stOK, in question order: the redo line,
// position 1 of the redo list. With no such fact (a run cleared every status
// since) nothing starts or is logged, and the result is empty. Otherwise it is
// the question on show.
std::optional<int> beginRedo(Drill &drill);

// At the end of a redo: did some fact go wrong again, so the child is asked to
// go once more?
bool redoGoesAgain(const DrillState &st);

// The child goes once more: the redo statuses fold back, and a new redo starts
// over what is still weak (never empty, since something went wrong again).
// Returns the question on show.
int redoAgain(Drill &drill);

struct PracticeSheet {
    int count = 0;
    QString text;
    QString caption;
};

// The redo is over: what is still weak, for the practice sheet. The caller
// ends the run next (endRun).
PracticeSheet endRedo(Drill &drill);
