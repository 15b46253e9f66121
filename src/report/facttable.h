// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The 9 × 9 table of the facts as the report draws it: 1の段 to 9の段 down
// and ×1 to ×9 across, cells of one size with their text in the middle, as
// large as its cells. The child's grid and the class map fill it in.
#pragma once

#include <QTableWidget>

class FactTable : public QTableWidget {
    Q_OBJECT
public:
    explicit FactTable(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    // The cell of the fact dan × kake.
    QTableWidgetItem *cell(int dan, int kake) const { return item(dan - 1, kake - 1); }

    static constexpr int CellWidth = 66;
    static constexpr int CellHeight = 42;
};
