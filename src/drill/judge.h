// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Judging typed answers and the status of each fact.
#pragma once

#include "drill/drillstate.h"

// The new status of a fact whose status is `old`, after `result` (stOK for a
// right answer, stHint for a shown one, stNG for a wrong one), with or without
// a redo going on.
int32_t nextStatus(int32_t old, int32_t result, bool redo);

// True when every question has a status and some status is not stOK.
bool chk_AllAns(const DrillState &st);

// Is the typed answer complete for question q (as many characters as the product)?
bool answerComplete(const QString &typed, int q);
// Is the typed answer right for question q (compared as texts)?
bool answerRight(const QString &typed, int q);
