// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modes/runs.h"

#include "drill/order.h"
#include "drill/texts.h"

int beginRun(Drill &drill, RunKind kind)
{
    DrillState &st = drill.state();
    if (kind == RunKind::Random)
        drill.init_NowTry(omRandom);
    st.TestStart = drill.clock().now();
    // The begin line carries the very instant the test clock counts from.
    drill.addLine(runBeginLine(dateTimeText(st.TestStart)));
    for (int q = 1; q <= 81; ++q)
        st.status(q) = stNone;
    drill.events().runBegan(st.TestStart, kind);
    return drill.FirstDisp(1, Modes{false, kind});
}

int endRun(Drill &drill)
{
    drill.addStampedLine(runEndLine);
    drill.events().runEnded(drill.clock().now());
    drill.init_NowTry(drill.state().RevMode ? omReverse : omNormal);
    return drill.FirstDisp(1, Modes());
}

int toggleRun(Drill &drill, bool down, RunKind kind)
{
    return down ? beginRun(drill, kind) : endRun(drill);
}
