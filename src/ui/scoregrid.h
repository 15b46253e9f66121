// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The 9 × 9 score grid: a header row and column and 81 cells that the window
// draws from the status of each fact. It keeps only its headers, a current
// cell and a selection; the mouse and the arrow keys move the current cell,
// and dragging the mouse selects a range of cells from the one pressed,
// which stays the current cell. Nothing else reacts to any of it.
#pragma once

#include <QWidget>
#include <functional>

class ScoreGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int Cols = 10;
    static constexpr int Rows = 10;

    explicit ScoreGrid(QWidget *parent = nullptr);

    void setColWidth(int col, int width);
    int colWidth(int col) const { return m_colWidth[col]; }
    int rowHeight() const { return m_rowHeight; }
    void setCell(int col, int row, const QString &text);
    QString cell(int col, int row) const { return m_text[row][col]; }

    // Select the single cell (col, row) and make it the current cell.
    void selectCell(int col, int row);
    QRect selection() const { return m_selection; } // left/top = col/row
    int currentCol() const { return m_col; }
    int currentRow() const { return m_row; }

    QRect cellRect(int col, int row) const;

    // Draws a data cell after the standard drawing.
    using DrawCell = std::function<void(int col, int row, const QRect &rect, QPainter &painter)>;
    void setDrawCell(DrawCell draw) { m_drawCell = std::move(draw); }

    // The text of a data cell as a screen reader gives it (the window draws
    // the cells, so it knows their marks); a header's text is its own.
    using CellText = std::function<QString(int col, int row)>;
    void setCellText(CellText text) { m_cellText = std::move(text); }
    QString cellText(int col, int row) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    void updateCells(int col, int row);
    void updateRect(const QRect &cells);
    QPoint nearestCell(const QPoint &at) const;

    int m_colWidth[Cols];
    int m_rowHeight = 16;
    QString m_text[Rows][Cols];
    int m_col = 1;
    int m_row = 1;
    QRect m_selection{1, 1, 1, 1};
    bool m_dragging = false;
    DrawCell m_drawCell;
    CellText m_cellText;
};
