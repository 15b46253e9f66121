// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/frozencolumnview.h"

#include <QHeaderView>
#include <QScrollBar>

// Lays a second table, frozen_, over the left edge of this one so that column 0 stays put while
// the rest scrolls sideways. Both views share one model and one selection model, and signals
// between their headers and scroll bars keep widths, row heights, sort marks and vertical position
// equal. placeFrozen() computes the overlay's rectangle and runs again after a resize, a geometry
// update or a change of column 0's width. Keyboard moves and scrollTo() are adjusted for the strip
// that the overlay covers.
FrozenColumnView::FrozenColumnView(QWidget *parent) : QTableView(parent), frozen_(new QTableView(this))
{
    frozen_->setObjectName(QStringLiteral("frozenColumn"));
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->horizontalHeader()->setSortIndicatorShown(true);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setEditTriggers(NoEditTriggers);
    frozen_->setVerticalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    // The viewport and the overlay are sibling children, so the stacking order decides which one
    // is seen; the overlay must be on top.
    viewport()->stackUnder(frozen_);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical == 0) {
            frozen_->setColumnWidth(0, size);
            placeFrozen();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { frozen_->setRowHeight(logical, size); });
    // The two connections do not chase each other for ever: a scroll bar emits valueChanged only
    // when its value really changes.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
    // The name's header sorts the table as the other headers do.
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        QHeaderView *h = horizontalHeader();
        // A click on the column already sorted ascending turns it descending; any other click
        // starts ascending. The indicator is set on the table's own header, and the connection
        // below copies it back to the overlay.
        const Qt::SortOrder order = h->sortIndicatorSection() == logical && h->sortIndicatorOrder() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
        h->setSortIndicator(logical, order);
    });
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int logical, Qt::SortOrder order) {
        frozen_->horizontalHeader()->setSortIndicator(logical, order);
    });
    connect(frozen_, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
}

void FrozenColumnView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    frozen_->setModel(model);
    // This must follow frozen_->setModel(), which gives the overlay a new selection model of its
    // own.
    frozen_->setSelectionModel(selectionModel());
    const auto hideOthers = [this] {
        for (int c = 1; c < frozen_->model()->columnCount(); ++c)
            frozen_->setColumnHidden(c, true);
        frozen_->setColumnWidth(0, columnWidth(0));
    };
    hideOthers();
    // A reset or an insertion brings new header sections that are not hidden, so the overlay would
    // show more than column 0 without another pass.
    connect(model, &QAbstractItemModel::modelReset, this, hideOthers);
    connect(model, &QAbstractItemModel::columnsInserted, this, hideOthers);
    placeFrozen();
}

void FrozenColumnView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeFrozen();
}

void FrozenColumnView::updateGeometries()
{
    // The base class settles the header sizes first; placeFrozen() reads them.
    QTableView::updateGeometries();
    placeFrozen();
}

QModelIndex FrozenColumnView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // A cell moved to with the keys is not left hidden under the names.
    if (cursorAction == MoveLeft && current.column() > 0
        && visualRect(current).topLeft().x() < frozen_->columnWidth(0)) {
        // x is negative here: a cell at 40 under a 100 wide overlay gives -60, and scrolling back
        // by 60 puts the cell at 100, just clear of it. This relies on horizontal scrolling per
        // pixel.
        const int x = visualRect(current).topLeft().x() - frozen_->columnWidth(0);
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x);
    }
    return current;
}

void FrozenColumnView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Column 0 is on show in the overlay at any sideways position, so it asks for no scrolling.
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
}

void FrozenColumnView::placeFrozen()
{
    // Resizes and geometry updates can arrive before setModel() has given the overlay its model.
    if (!frozen_->model())
        return;
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The overlay starts right of the row header and inside the frame, and covers the column
    // header as well as the cells: a 24 high header over a 300 high viewport gives 324.
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
}
