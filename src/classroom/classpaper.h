// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The class view on paper, for a teacher to hand out: the table on A4 pages
// turned sideways, its header at the top of every page and no child's row
// split between two pages (a row is as tall as its longest cell, a long name
// or weak list wrapped); then the class map on a page of its own.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QPagedPaintDevice;

struct ClassPaper {
    struct Cell {
        QString text;
        QColor background; // invalid: none
        bool centred = true;
    };
    QString title;
    QString subtitle;
    QStringList head;
    QList<qreal> widths; // the columns' shares of the width
    std::vector<std::vector<Cell>> rows;
    QStringList legend; // what the colours mean, one item each
    QList<QColor> legendColors;
    // The class map's page.
    QString mapTitle;
    QString mapNote;
    std::array<Cell, 81> map;

    void print(QPagedPaintDevice *device) const;
};

// Where the rows of a table go on pages `pageHeight` high, the first page
// beginning `firstTop` down, each page starting with the header
// `headHeight` high: for each row, its page and its top. A row never runs
// over a page's foot unless it is taller than a page by itself (it then
// starts a page).
struct RowPlace {
    int page;
    qreal y;
};
std::vector<RowPlace> placeRows(const std::vector<qreal> &heights, qreal headHeight, qreal firstTop, qreal pageHeight);
