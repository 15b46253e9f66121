#include "report/factgrid.h"

#include "report/texts.h"

FactGrid::FactGrid(QWidget *parent) : FactTable(parent)
{
    setObjectName(QStringLiteral("grid"));
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSummary(Summary{});
}

void FactGrid::setSummary(const Summary &summary)
{
    for (int dan = 1; dan <= 9; ++dan) {
        for (int kake = 1; kake <= 9; ++kake) {
            const Tally &t = summary.facts[std::size_t(factIndex(dan, kake))];
            const Level level = levelOf(t, summary.rule);
            QTableWidgetItem *cell = this->cell(dan, kake);
            cell->setText(ReportText::cell(t, summary.rule));
            cell->setBackground(ReportText::levelColor(level));
            cell->setToolTip(ReportText::factToolTip(dan, kake, t, summary.rule));
            cell->setData(LevelRole, int(level));
        }
    }
}
