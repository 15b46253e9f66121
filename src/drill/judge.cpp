// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/judge.h"

int32_t nextStatus(int32_t old, int32_t result, bool redo)
{
    if (old == stNone)
        return result;
    if (redo) {
        if (result == stOK)
            return old == stRtyNG ? stRtyFixed : stRtyOK;
        return stRtyNG;
    }
    // Outside a redo the first outcome counts; only a wrong fact can still move.
    if (old == stNG) {
        if (result == stOK)
            return stFixed;
        if (result == stHint)
            return stHint;
    }
    return old;
}

bool chk_AllAns(const DrillState &st)
{
    bool someImperfect = false;
    for (int q = 1; q <= 81; ++q) {
        const int32_t s = st.status(q);
        if (s == stNone)
            return false;
        if (s != stOK)
            someImperfect = true;
    }
    return someImperfect;
}

bool answerComplete(const QString &typed, int q)
{
    return typed.size() == static_cast<int>(qstrlen(Kuku99[q].kotae));
}

bool answerRight(const QString &typed, int q)
{
    return typed == QLatin1String(Kuku99[q].kotae);
}
