// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The 9 × 9 table of facts, 1の段 to 9の段 down and ×1 to ×9 across, each
// cell coloured by how well the fact is known and showing how many of its
// last answers were right and their median time. Reached with Tab; the
// arrow keys go from cell to cell, each read in words by a screen reader.
#pragma once

#include "report/facttable.h"
#include "report/stats.h"

class FactGrid : public FactTable {
    Q_OBJECT
public:
    // The role under which each cell keeps its Level (as int), for the tests
    // and for printing.
    static constexpr int LevelRole = Qt::UserRole + 1;

    explicit FactGrid(QWidget *parent = nullptr);
    // Each fact by its tally in `picture` (summarizeRecent).
    void setSummary(const Summary &picture);
};
