// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/facttable.h"

#include "report/speech.h"
#include "report/texts.h"

#include <QHeaderView>

// Builds the fixed 9 × 9 frame that FactGrid fills: spoken headers, sections of one size and an
// empty item in each cell. The items are made here once, so cell() has one to hand back for each
// fact and the filling code only changes its text and colours.
FactTable::FactTable(QWidget *parent) : QTableWidget(9, 9, parent)
{
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    QStringList across, down;
    for (int i = 1; i <= 9; ++i) {
        across << QStringLiteral("×%1").arg(i);
        down << ReportText::rowName(i);
    }
    setHorizontalHeaderLabels(across);
    setVerticalHeaderLabels(down);
    // Read by a screen reader in words it can say: "かける 3", "7 のだん".
    for (int i = 1; i <= 9; ++i) {
        horizontalHeaderItem(i - 1)->setData(Qt::AccessibleTextRole, ReportSpeech::columnName(i));
        verticalHeaderItem(i - 1)->setData(Qt::AccessibleTextRole, ReportSpeech::rowName(i));
    }
    // Fixed sections cannot be dragged or stretched, so the sizes that sizeHint() counts with stay
    // true.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(CellWidth);
    verticalHeader()->setDefaultSectionSize(CellHeight);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(Qt::black);
            setItem(r, c, item);
        }
    }
}

QSize FactTable::sizeHint() const
{
    // The cells take 9 × 66 = 594 by 9 × 42 = 378; the headers and the frame on both sides come on
    // top.
    return QSize(verticalHeader()->sizeHint().width() + 9 * CellWidth + 2 * frameWidth(),
                 horizontalHeader()->sizeHint().height() + 9 * CellHeight + 2 * frameWidth());
}
