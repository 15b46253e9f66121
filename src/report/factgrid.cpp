// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/factgrid.h"

#include "report/speech.h"
#include "report/texts.h"

FactGrid::FactGrid(QWidget *parent) : FactTable(parent)
{
    setObjectName(QStringLiteral("grid"));
    // Reached with Tab and read cell by cell with the arrow keys, as the
    // drill's score grid is.
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setAccessibleName(QStringLiteral("くくの ひょう"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCurrentCell(0, 0);
    setSummary(Summary{});
}

void FactGrid::setSummary(const Summary &summary)
{
    for (int dan = 1; dan <= 9; ++dan) {
        for (int kake = 1; kake <= 9; ++kake) {
            const Tally &t = summary.facts[std::size_t(factIndex(dan, kake))];
            const Level level = levelOf(t);
            QTableWidgetItem *cell = this->cell(dan, kake);
            cell->setText(ReportText::factCell(t));
            cell->setBackground(ReportText::levelColor(level));
            cell->setToolTip(ReportText::factToolTip(dan, kake, t));
            cell->setData(LevelRole, int(level));
            cell->setData(Qt::AccessibleTextRole, ReportSpeech::factCell(dan, kake, t));
        }
    }
}
