/*
 * Colours the 9 × 9 table by how many children of a class are weak on each fact. The cells are
 * made once, in the constructor, and setRows() then rewrites their text, colour, data and tooltip
 * for a new set of rows. Each cell's colour comes from shade(), which weighs its count against the
 * number of children whose journals could be read. The window's printout reads the finished cells,
 * so setRows() has to run before printing.
 */
#include "report/classmap.h"

#include "report/texts.h"

#include <QHeaderView>

namespace {
// Used both for the headers' sections and in sizeHint(); the two must agree or the table gets
// scroll bars or a gap.
constexpr int CellWidth = 66;
constexpr int CellHeight = 42;
} // namespace

ClassMap::ClassMap(QWidget *parent) : QTableWidget(9, 9, parent)
{
    setObjectName(QStringLiteral("classMap"));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    // As large as its cells and no larger; on a small screen it scrolls.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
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
            auto *cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setForeground(Qt::black);
            setItem(r, c, cell);
        }
    }
    // Makes the cells white with a full tooltip before any class is set.
    setRows({});
}

// With 30 children, 3 weak ones give s = 2 × 3 / 30 = 0.2, a fifth of the way to red, and 15 or
// more give the full red. The first test also keeps an empty class from dividing by zero.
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
        // A child whose journal can't be read tells nothing about weak facts, so it isn't counted;
        // otherwise it would make each colour paler.
        if (!r.ok())
            continue;
        ++children;
        for (const WeakFact &w : r.weak)
            names[std::size_t(factIndex(w.dan, w.kake))] << r.name;
    }
    for (int dan = 1; dan <= 9; ++dan) {
        for (int kake = 1; kake <= 9; ++kake) {
            const std::size_t i = std::size_t(factIndex(dan, kake));
            QTableWidgetItem *cell = item(dan - 1, kake - 1);
            cell->setText(counts[i] ? QStringLiteral("%1人").arg(counts[i]) : QString());
            cell->setBackground(shade(counts[i], children));
            cell->setData(CountRole, counts[i]);
            cell->setToolTip(counts[i] ? QStringLiteral("%1\nにがてな子 %2人：%3")
                                             .arg(ReportText::fact(dan, kake))
                                             .arg(counts[i])
                                             .arg(names[i].join(QStringLiteral("、")))
                                       : ReportText::fact(dan, kake) + QStringLiteral("\nにがてな子はいません"));
        }
    }
}

QSize ClassMap::sizeHint() const
{
    // The row header, nine cells and the frame on both sides. With the Maximum policy this is also
    // the upper limit of the table's size.
    return QSize(verticalHeader()->sizeHint().width() + 9 * CellWidth + 2 * frameWidth(),
                 horizontalHeader()->sizeHint().height() + 9 * CellHeight + 2 * frameWidth());
}
