// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The class on the 9 × 9 table: for each fact, how many children are still
// weak on it in the chosen period, the cell the deeper red the larger their
// share of the class, so that the teacher sees what to go over tomorrow.
#pragma once

#include "classroom/classtable.h"
#include "report/facttable.h"

class ClassMap : public FactTable {
    Q_OBJECT
public:
    // The number of children weak on a cell's fact (int).
    static constexpr int CountRole = Qt::UserRole + 3;

    explicit ClassMap(QWidget *parent = nullptr);
    void setRows(const std::vector<ClassRow> &rows);
    // The cell's colour for `count` of `children` (white for none).
    static QColor shade(int count, int children);
};
