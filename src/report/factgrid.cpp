#include "report/factgrid.h"

#include "report/texts.h"

#include <QHeaderView>

namespace {
constexpr int CellWidth = 66;
constexpr int CellHeight = 42;
} // namespace

FactGrid::FactGrid(QWidget *parent) : QTableWidget(9, 9, parent)
{
    setObjectName(QStringLiteral("grid"));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList across, down;
    for (int i = 1; i <= 9; ++i) {
        across << QStringLiteral("×%1").arg(i);
        down << ReportText::rowName(i);
    }
    setHorizontalHeaderLabels(across);
    setVerticalHeaderLabels(down);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(CellWidth);
    verticalHeader()->setDefaultSectionSize(CellHeight);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            setItem(r, c, item);
        }
    }
    setSummary(Summary{});
}

void FactGrid::setSummary(const Summary &summary)
{
    for (int dan = 1; dan <= 9; ++dan) {
        for (int kake = 1; kake <= 9; ++kake) {
            const Tally &t = summary.facts[std::size_t(factIndex(dan, kake))];
            const Level level = levelOf(t, summary.rule);
            QTableWidgetItem *cell = item(dan - 1, kake - 1);
            cell->setText(ReportText::cell(t, summary.rule));
            cell->setBackground(ReportText::levelColor(level));
            cell->setForeground(Qt::black);
            cell->setToolTip(ReportText::factToolTip(dan, kake, t, summary.rule));
            cell->setData(LevelRole, int(level));
        }
    }
}

QSize FactGrid::sizeHint() const
{
    return QSize(verticalHeader()->sizeHint().width() + 9 * CellWidth + 2 * frameWidth(),
                 horizontalHeader()->sizeHint().height() + 9 * CellHeight + 2 * frameWidth());
}
