// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Question orders and positions.
#pragma once

#include "drill/drillstate.h"

#include <vector>

// Order modes of init_NowTry.
enum OrderMode { omNormal = 0, omReverse = 1, omRandom = 2, omRedo = 3 };

// Fill NowTry (modes 0..2) or RtyTry (mode 3). Other modes change nothing.
void init_NowTry(DrillState &st, int mode);

// Random permutation of 1..n into dest[1..n]: re-seeds from the clock, draws a
// key 0..999 per value and sorts by orderByKeys.
void RandomOrder(DrillState &st, int n, int32_t *dest);

// The values 1..n sorted by (key ascending; among equal keys the decimal text
// of the value ascending as text). keys[i-1] is the key of value i.
std::vector<int> orderByKeys(const std::vector<int> &keys);

// Question number at position p of the active order (the redo list when redo is on).
int Set_QP(const DrillState &st, int p, bool redo);

// First position of a row; top is the row's start in the normal order.
int DanTopNo(bool reverse, int top);

// Row 1..9 named by the first character of a row button caption ("三の段" -> 3);
// a caption starting with anything else selects row 1.
int rowOfCaption(const QString &caption);
