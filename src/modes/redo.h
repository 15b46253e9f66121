// The wrong-answer redo: checking and folding the redo statuses, and the
// practice sheet of the facts that are still weak.
#pragma once

#include "drill/drillstate.h"

// True when no fact is at stRtyFixed or stRtyNG (judged before folding). With
// fold, stRtyOK/stRtyFixed/stRtyNG become stOK/stFixed/stNG.
bool Chk_RtyMTX(DrillState &st, bool fold);

// Appends one line "%d) %s × %s ＝" + CR LF per weak fact, in question order,
// to sheet and returns their number.
int Get_WrgQMTX(const DrillState &st, QString &sheet);

// Caption of the practice sheet for n weak facts.
QString practiceSheetCaption(int n);
