// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Drawing the 3-D edges of panels, buttons and the grid, as the window's
// classic look has them.
#pragma once

#include <QPainter>
#include <QRect>

enum Bevel { bvNone = 0, bvLowered = 1, bvRaised = 2 };

// One-pixel edge inside r; returns r shrunk by one pixel on every side.
QRect drawBevel(QPainter &p, QRect r, Bevel bevel);
// Two-pixel edge of a raised button or a sunken box.
QRect drawButtonEdge(QPainter &p, QRect r, bool sunken);
