// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modes/redo.h"

#include "drill/order.h"
#include "drill/texts.h"
#include "modes/runs.h"

bool Chk_RtyMTX(DrillState &st, bool fold)
{
    bool result = true;
    for (int q = 1; q <= 81; ++q) {
        int32_t &s = st.status(q);
        // Judged before the fold below because s is a reference: a stRtyNG already turned into
        // stNG would no longer count as wrong again.
        if (s > stRtyOK)
            result = false;
        if (fold) {
            if (s == stRtyOK)
                s = stOK;
            else if (s == stRtyFixed)
                s = stFixed;
            else if (s == stRtyNG)
                s = stNG;
        }
    }
    return result;
}

// stRtyOK is left out, so a fact put right in the redo drops off the practice sheet, while stHint
// keeps one on it.
static bool isWeak(int32_t s)
{
    return s == stFixed || s == stHint || s == stNG || s == stRtyFixed || s == stRtyNG;
}

int Get_WrgQMTX(const DrillState &st, QString &sheet)
{
    int count = 0;
    for (int q = 1; q <= 81; ++q) {
        if (!isWeak(st.status(q)))
            continue;
        // Numbers the lines, not the facts: if only questions 12 and 40 are weak, they appear as
        // 1) and 2).
        ++count;
        sheet += QStringLiteral("%1) %2 × %3 ＝\r\n")
                     .arg(count)
                     .arg(QLatin1String(Kuku99[q].dan), QLatin1String(Kuku99[q].kake));
    }
    return count;
}

QString practiceSheetCaption(int n)
{
    return QStringLiteral("Rimpo: まちがいなおし　： [ %1 ]こありました。").arg(n);
}

// Starts a redo over the facts above stOK: the redo line, position 1 of the
// redo list; empty when no fact qualifies.
static std::optional<int> beginRedo(Drill &drill)
{
    drill.init_NowTry(omRedo);
    const Modes redo{true, RunKind::None};
    // Needs the redo order built just above; a 0 leaves before anything is logged or reported as
    // begun.
    if (drill.Set_QP(1, redo) == 0)
        return std::nullopt;
    drill.addStampedLine(redoLine);
    drill.events().redoBegan(drill.clock().now());
    return drill.FirstDisp(1, redo);
}

RedoStep toggleRedo(Drill &drill, bool down, const RedoPrompts &prompts)
{
    RedoStep step;
    if (down) {
        step.shown = beginRedo(drill);
        step.redo = step.toggleEnabled = step.shown.has_value();
        return step;
    }
    DrillState &st = drill.state();
    drill.events().redoEnded(drill.clock().now());
    // Checked without folding, so after a No the sheet still reads the redo statuses, which isWeak
    // accepts; && asks the child only after a new mistake.
    if (!Chk_RtyMTX(st, false) && prompts.goAgain()) {
        // Once more: never empty, since something went wrong again.
        (void)Chk_RtyMTX(st, true); // folds; whether anything went wrong is known already
        // The fold has turned stRtyOK into stOK, so facts answered right this time stay out of the
        // new list.
        step.shown = beginRedo(drill);
        step.redo = step.toggleEnabled = true;
        return step;
    }
    PracticeSheet sheet;
    sheet.count = Get_WrgQMTX(st, sheet.text);
    sheet.caption = practiceSheetCaption(sheet.count);
    for (int q = 1; q <= 81; ++q)
        if (isWeak(st.status(q)))
            sheet.facts << q;
    if (sheet.count > 0)
        prompts.showSheet(sheet);
    // redo and toggleEnabled keep their false defaults here.
    step.runEnded = true;
    step.shown = endRun(drill);
    return step;
}
