// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/classmap.h"

#include "report/texts.h"

// Shows on each of the 81 cells how many children are weak on that fact, as a number, a colour and
// a tooltip with their names. setRows() works all of it out afresh from the rows it is given and
// takes the colours from shade(). The constructor calls it with no rows, so the cells are blank
// and white, with their tooltips, before the first child is known.
ClassMap::ClassMap(QWidget *parent) : FactTable(parent)
{
    setObjectName(QStringLiteral("classMap"));
    // As large as its cells and no larger; on a small screen it scrolls.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    setRows({});
}

QColor ClassMap::shade(int count, int children)
{
    if (count <= 0 || children <= 0)
        return Qt::white;
    // From a pale pink for one child to the grid's red for half the class
    // or more.
    const double s = qMin(1.0, 2.0 * count / children);
    const QColor pale(0xfd, 0xe4, 0xe1), full = ReportText::levelColor(Level::NotKnown).darker(115);
    return QColor::fromRgbF(pale.redF() + s * (full.redF() - pale.redF()), pale.greenF() + s * (full.greenF() - pale.greenF()),
                            pale.blueF() + s * (full.blueF() - pale.blueF()));
}

void ClassMap::setRows(const std::vector<ClassRow> &rows)
{
    const std::array<int, 81> counts = weakCounts(rows);
    std::array<QStringList, 81> names;
    int children = 0;
    for (const ClassRow &r : rows) {
        // Rows without usable figures do not count as children, or the others' share would look
        // smaller than it is.
        if (!r.ok())
            continue;
        ++children;
        for (const WeakFact &w : r.weak)
            names[std::size_t(factIndex(w.dan, w.kake))] << r.name;
    }
    for (int dan = 1; dan <= 9; ++dan) {
        for (int kake = 1; kake <= 9; ++kake) {
            const std::size_t i = std::size_t(factIndex(dan, kake));
            QTableWidgetItem *cell = this->cell(dan, kake);
            cell->setText(counts[i] ? QStringLiteral("%1人").arg(counts[i]) : QString());
            cell->setBackground(shade(counts[i], children));
            cell->setData(CountRole, counts[i]);
            // The names come in the order of `rows`.
            cell->setToolTip(counts[i] ? QStringLiteral("%1\nにがてな子 %2人：%3")
                                             .arg(ReportText::fact(dan, kake))
                                             .arg(counts[i])
                                             .arg(names[i].join(QStringLiteral("、")))
                                       : ReportText::fact(dan, kake) + QStringLiteral("\nにがてな子はいません"));
        }
    }
}
