// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/scoregrid.h"

#include "ui/accessible.h"
#include "ui/bevel.h"
#include "ui/colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

static constexpr int Border = 2; // single sunken border
static constexpr int Line = 1;   // grid line between cells

ScoreGrid::ScoreGrid(QWidget *parent) : QWidget(parent)
{
    for (int &w : m_colWidth)
        w = 40;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScoreGrid::setColWidth(int col, int width)
{
    m_colWidth[col] = width;
    update();
}

void ScoreGrid::setCell(int col, int row, const QString &text)
{
    m_text[row][col] = text;
    updateCells(col, row);
}

QString ScoreGrid::cellText(int col, int row) const
{
    if (col > 0 && row > 0 && m_cellText)
        return m_cellText(col, row);
    return m_text[row][col];
}

QRect ScoreGrid::cellRect(int col, int row) const
{
    int x = Border;
    for (int c = 0; c < col; ++c)
        x += m_colWidth[c] + Line;
    const int y = Border + row * (m_rowHeight + Line);
    return QRect(x, y, m_colWidth[col], m_rowHeight);
}

void ScoreGrid::updateCells(int col, int row)
{
    update(cellRect(col, row).adjusted(-1, -1, 1, 1));
}

void ScoreGrid::updateRect(const QRect &cells)
{
    for (int r = cells.top(); r <= cells.bottom(); ++r)
        for (int c = cells.left(); c <= cells.right(); ++c)
            updateCells(c, r);
}

void ScoreGrid::selectCell(int col, int row)
{
    // Only the old and the new cell need painting again.
    updateRect(m_selection);
    updateCells(m_col, m_row);
    m_col = col;
    m_row = row;
    m_selection = QRect(col, row, 1, 1);
    updateCells(col, row);
    notifyCurrentCell(this);
}

void ScoreGrid::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.fillRect(rect(), Colors::rgb(Colors::clBtnFace));
    drawButtonEdge(p, rect(), true);
    // Grid lines show through the gaps between the cells.
    const QRect inside = rect().adjusted(Border, Border, -Border, -Border);
    p.fillRect(inside, QColor(0xC0, 0xC0, 0xC0));
    p.setFont(font());
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            const QRect cr = cellRect(c, r);
            if (!e->rect().intersects(cr.adjusted(-1, -1, 1, 1)))
                continue;
            p.save();
            p.setClipRect(cr);
            if (r == 0 || c == 0) {
                p.fillRect(cr, Colors::rgb(Colors::clBtnFace));
                drawBevel(p, cr, bvRaised);
                p.setPen(Colors::rgb(Colors::clActiveCaption));
                p.drawText(cr.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_text[r][c]);
            } else {
                const bool selected = m_selection.contains(c, r);
                p.fillRect(cr, Colors::rgb(selected ? Colors::clHighlight : Colors::clAqua));
                if (m_drawCell)
                    m_drawCell(c, r, cr, p);
                if (hasFocus() && c == m_col && r == m_row) {
                    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(cr.adjusted(0, 0, -1, -1));
                }
            }
            p.restore();
        }
    }
}

void ScoreGrid::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    for (int r = 1; r < Rows; ++r)
        for (int c = 1; c < Cols; ++c)
            if (cellRect(c, r).contains(e->position().toPoint())) {
                selectCell(c, r);
                m_dragging = true;
                return;
            }
}

// The data cell under `at`; over a header, a grid line or outside the grid,
// the nearest one, so a drag past the edge selects up to the edge.
QPoint ScoreGrid::nearestCell(const QPoint &at) const
{
    int col = Cols - 1, row = Rows - 1;
    for (int c = 1; c < Cols; ++c)
        if (at.x() <= cellRect(c, 0).right()) {
            col = c;
            break;
        }
    for (int r = 1; r < Rows; ++r)
        if (at.y() <= cellRect(0, r).bottom()) {
            row = r;
            break;
        }
    return QPoint(col, row);
}

void ScoreGrid::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragging || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint to = nearestCell(e->position().toPoint());
    const QRect range(QPoint(qMin(m_col, to.x()), qMin(m_row, to.y())), QPoint(qMax(m_col, to.x()), qMax(m_row, to.y())));
    if (range == m_selection)
        return;
    updateRect(m_selection);
    m_selection = range;
    updateRect(m_selection);
}

void ScoreGrid::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_dragging = false;
}

void ScoreGrid::keyPressEvent(QKeyEvent *e)
{
    int c = m_col, r = m_row;
    switch (e->key()) {
    case Qt::Key_Left: c = qMax(1, c - 1); break;
    case Qt::Key_Right: c = qMin(Cols - 1, c + 1); break;
    case Qt::Key_Up: r = qMax(1, r - 1); break;
    case Qt::Key_Down: r = qMin(Rows - 1, r + 1); break;
    case Qt::Key_Home: c = 1; break;
    case Qt::Key_End: c = Cols - 1; break;
    default:
        // Typed characters reach nothing here; Tab still moves the focus on.
        e->ignore();
        return;
    }
    selectCell(c, r);
}

void ScoreGrid::focusInEvent(QFocusEvent *)
{
    updateCells(m_col, m_row);
    // A screen reader hears of the grid taking the focus first, and then of
    // the cell the focus is on, which it reads out. The focus that only
    // passes through, as a judgement selects its cell, is gone by then.
    QMetaObject::invokeMethod(
        this, [this] {
            if (hasFocus())
                notifyCurrentCell(this);
        },
        Qt::QueuedConnection);
}

void ScoreGrid::focusOutEvent(QFocusEvent *)
{
    updateCells(m_col, m_row);
}
