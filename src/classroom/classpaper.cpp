// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/classpaper.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

// Paints the table, its legend and the class map on the pages of a device. print() measures first
// and paints afterwards, because every footer shows the total number of pages: column widths come
// from their shares, row heights from the wrapped text, and placeRows() turns the heights into a
// page and a top for each row. placeRows() starts a new page only when the current one already
// holds a row, so a row taller than a page does not leave an empty page before it. Painting then
// follows these places page by page.
std::vector<RowPlace> placeRows(const std::vector<qreal> &heights, qreal headHeight, qreal firstTop, qreal pageHeight)
{
    std::vector<RowPlace> places;
    places.reserve(heights.size());
    int page = 0;
    qreal y = firstTop + headHeight;
    bool rowOnPage = false;
    for (qreal h : heights) {
        if (rowOnPage && y + h > pageHeight) {
            ++page;
            y = headHeight;
            rowOnPage = false;
        }
        places.push_back(RowPlace{page, y});
        y += h;
        rowOnPage = true;
    }
    return places;
}

namespace {

// Laid out in the units of a screen at 96 dots per inch, as the child's
// report is, and drawn scaled to the device.
constexpr qreal PerPoint = 96.0 / 72.0;
constexpr qreal Footer = 24;
constexpr qreal Pad = 3;
constexpr int Flags = Qt::TextWordWrap;

QFont paperFont(qreal pixels, bool bold = false)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(int(pixels));
    font.setBold(bold);
    return font;
}

qreal textHeight(const QFont &font, qreal width, const QString &text)
{
    // Measured at the width left inside the padding, the same that drawCell() writes in; otherwise
    // the text could wrap into more lines than the row has room for. The height of 1e6 stands for
    // no limit.
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width - 2 * Pad, 1e6), Flags, text).height() + 2 * Pad;
}

void drawCell(QPainter &p, const QRectF &r, const ClassPaper::Cell &cell, const QFont &font)
{
    // The fill goes first so that it does not cover the border.
    if (cell.background.isValid())
        p.fillRect(r, cell.background);
    p.setPen(QPen(Qt::black, 0.5));
    p.drawRect(r);
    p.setFont(font);
    p.drawText(r.adjusted(Pad, Pad, -Pad, -Pad), Flags | Qt::AlignVCenter | (cell.centred ? Qt::AlignHCenter : Qt::AlignLeft),
               cell.text);
}

} // namespace

void ClassPaper::print(QPagedPaintDevice *device) const
{
    // The page is set up before the painter begins, so that the first page already has this
    // layout.
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageOrientation(QPageLayout::Landscape);
    device->setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    QPainter p(device);
    // The painter does not start when the device cannot be written to, and nothing is drawn.
    if (!p.isActive())
        return;
    const QRectF paint = device->pageLayout().paintRect(QPageLayout::Point);
    const qreal width = paint.width() * PerPoint;
    // A4 sideways less the margins is about 1032 by 703 units, which leaves about 679 for the
    // content. With the footer's strip taken off here, no row can be placed over it.
    const qreal pageHeight = paint.height() * PerPoint - Footer;
    // A device of 1200 dots per inch gives 12.5.
    const qreal scale = device->logicalDpiX() / 96.0;
    const QFont body = paperFont(11), bold = paperFont(11, true), big = paperFont(20, true);

    qreal total = 0;
    for (qreal w : widths)
        total += w;
    std::vector<qreal> x{0}, w;
    for (qreal share : widths) {
        // Shares need not add up to any set sum: 2, 1 and 1 on a width of 1000 give 500, 250 and
        // 250, with left edges at 0, 500 and 750.
        w.push_back(width * share / total);
        x.push_back(x.back() + w.back());
    }
    const auto rowHeight = [&](const std::vector<Cell> &cells, const QFont &font) {
        qreal h = 0;
        // A row may have fewer cells than there are columns, and cells beyond the last column are
        // left out, here and when drawing.
        for (std::size_t c = 0; c < cells.size() && c < w.size(); ++c)
            h = std::max(h, textHeight(font, w[c], cells[c].text));
        return h;
    };
    std::vector<Cell> headCells;
    for (const QString &h : head)
        headCells.push_back(Cell{h, QColor(0xee, 0xee, 0xee), true});
    const qreal headHeight = rowHeight(headCells, bold);
    const qreal titleHeight = textHeight(big, width, title) + textHeight(body, width, subtitle) + 8;
    std::vector<qreal> heights;
    for (const auto &r : rows)
        heights.push_back(rowHeight(r, body));
    const std::vector<RowPlace> places = placeRows(heights, headHeight, titleHeight, pageHeight);
    const qreal legendHeight = 28;
    const int tablePages = places.empty() ? 1 : places.back().page + 1;
    // The legend stays under the last row if it fits. On a page of 679, a last row ending at 660
    // needs 688, so the legend gets a page of its own.
    const bool legendAlone = !places.empty() && places.back().y + heights.back() + legendHeight > pageHeight;
    // The last 1 is the class map's page: two table pages and a separate legend make 4.
    const int pages = tablePages + (legendAlone ? 1 : 0) + 1;

    // Takes the page counted from 0 and prints it from 1. It has to be drawn before newPage(),
    // after which painting lands on the next page.
    const auto footer = [&](int page) {
        p.setFont(body);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, pageHeight, width, Footer), Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("%1 / %2").arg(page + 1).arg(pages));
    };
    const auto drawHead = [&](qreal top) {
        for (std::size_t c = 0; c < headCells.size() && c < w.size(); ++c)
            drawCell(p, QRectF(x[c], top, w[c], headHeight), headCells[c], bold);
    };

    p.save();
    p.scale(scale, scale);
    p.setFont(big);
    const qreal bigHeight = textHeight(big, width, title);
    p.drawText(QRectF(0, 0, width, bigHeight), Flags, title);
    p.setFont(body);
    p.drawText(QRectF(0, bigHeight, width, titleHeight - bigHeight), Flags, subtitle);
    drawHead(titleHeight);
    int page = 0;
    qreal end = titleHeight + headHeight;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowPlace &at = places[r];
        // placeRows() moves on by one page at a time, so a single newPage() is enough.
        if (at.page != page) {
            footer(page);
            // The scale is undone and set again for each page, as a second scale() on top of the
            // first would multiply the two.
            p.restore();
            device->newPage();
            p.save();
            p.scale(scale, scale);
            page = at.page;
            drawHead(0);
        }
        for (std::size_t c = 0; c < rows[r].size() && c < w.size(); ++c)
            drawCell(p, QRectF(x[c], at.y, w[c], heights[r]), rows[r][c], body);
        // The foot of the last row drawn; with no rows it stays at the header's foot, and the
        // legend follows there.
        end = at.y + heights[r];
    }
    // What the colours mean, under the table.
    if (legendAlone) {
        footer(page);
        p.restore();
        device->newPage();
        p.save();
        p.scale(scale, scale);
        ++page;
        end = 0;
    }
    qreal lx = 0;
    p.setFont(body);
    for (int i = 0; i < legend.size(); ++i) {
        const QRectF swatch(lx, end + 8, 14, 14);
        // White stands in when there are fewer colours than texts.
        p.fillRect(swatch, legendColors.value(i, Qt::white));
        p.setPen(QPen(Qt::black, 0.5));
        p.drawRect(swatch);
        const qreal tw = QFontMetricsF(body).horizontalAdvance(legend[i]);
        p.drawText(QRectF(lx + 18, end + 6, tw + 4, 20), Qt::AlignLeft | Qt::AlignVCenter, legend[i]);
        lx += 18 + tw + 24;
    }
    footer(page);
    p.restore();

    // The class map.
    device->newPage();
    ++page;
    p.save();
    p.scale(scale, scale);
    p.setFont(big);
    p.drawText(QRectF(0, 0, width, bigHeight), Flags, mapTitle);
    const qreal noteHeight = textHeight(body, width, mapNote);
    p.setFont(body);
    p.drawText(QRectF(0, bigHeight, width, noteHeight), Flags, mapNote);
    const qreal top = bigHeight + noteHeight + 8;
    // Ten cells each way, nine facts and a header, in the smaller of the two sizes so that the
    // square fits: with 600 units of height and 1032 of width, a cell is 60.
    const qreal cell = std::min((pageHeight - top) / 10, width / 10);
    // Row and column headers in one pass; the corner where they meet stays empty.
    for (int i = 0; i <= 9; ++i) {
        if (i > 0) {
            drawCell(p, QRectF(0, top + i * cell, cell, cell), Cell{QStringLiteral("%1の段").arg(i), QColor(0xee, 0xee, 0xee)}, bold);
            drawCell(p, QRectF(i * cell, top, cell, cell), Cell{QStringLiteral("×%1").arg(i), QColor(0xee, 0xee, 0xee)}, bold);
        }
    }
    // The map is stored row by row from 0: 3 × 4 is at 2 * 9 + 3 = 21.
    for (int dan = 1; dan <= 9; ++dan) {
        for (int kake = 1; kake <= 9; ++kake)
            drawCell(p, QRectF(kake * cell, top + dan * cell, cell, cell), map[std::size_t((dan - 1) * 9 + kake - 1)], body);
    }
    footer(page);
    p.restore();
}
