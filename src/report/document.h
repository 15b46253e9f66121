// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The report on paper. A child's report is a column of pieces (a heading, the
// table, the charts, one line of the session list ...) that are never split
// across pages; the classroom's one table is laid out by QTextDocument. Both
// go to the printer, to PDF files, and (a child's) to one long PNG picture.
#pragma once

#include "report/stats.h"

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace ReportDocument {

QString escape(const QString &text);
// The 9 × 9 table with each cell's colour and its two lines.
QString gridHtml(const Summary &summary);
// What the colours and marks mean: one under the other, or in one line.
QString legendHtml(bool lines = false);
// Lays `doc` out on A4 pages of `device` and draws it, each page numbered
// at its foot.
void print(QTextDocument &doc, QPagedPaintDevice *device,
           QPageLayout::Orientation orientation = QPageLayout::Portrait);
// A PDF file's bytes with what `draw` prints.
QByteArray pdf(const QString &title, const std::function<void(QPagedPaintDevice *)> &draw);
// A picture's bytes as a PNG file.
QByteArray png(const QImage &image);

// A report laid out piece by piece, in the units of a screen at 96 dots per
// inch, a page (A4 less its margins) about 680 wide.
class Paper {
public:
    // The width everything is laid out to.
    static constexpr qreal Width = 680;

    // Text in HTML. A piece that keeps with the next one (a heading) is moved
    // to the next page along with it; one that begins a part of the report
    // gets a blank above it (none at the top of a page).
    void addHtml(const QString &html, bool keepWithNext = false, bool spaceAbove = false);
    // What follows begins on a new page.
    void newPage();
    // A picture drawn `height` high across the width (its own aspect kept).
    void addImage(const QImage &image, qreal height);
    // A table drawn row by row, each row one line: `widths` are the columns'
    // shares of the width; the columns from `rightFrom` on are set to the
    // right. The head is drawn again at the top of each page the rows go on to.
    void beginTable(const QStringList &head, const QList<qreal> &widths, int rightFrom);
    void addRow(const QStringList &cells, int indent = 0);

    // On the pages of `device`, numbered at their foot.
    void print(QPagedPaintDevice *device) const;
    // Everything on the one page `painter` is at, with `footer` at its foot;
    // what does not fit is left off. For a page of its own in a print job
    // of many (setUp() the device first).
    void drawOnOnePage(QPainter &painter, QPagedPaintDevice *device, const QString &footer) const;
    // A4 upright, the margins of every page of the report.
    static void setUp(QPagedPaintDevice *device);
    // Everything one piece below the other, on white, `scale` pixels a unit.
    QImage image(qreal scale = 2) const;

    struct Piece;

private:
    QFont font() const;
    std::vector<std::shared_ptr<Piece>> pieces_;
    std::shared_ptr<Piece> head_; // of the table being added to
    QList<qreal> widths_;
    int rightFrom_ = 0;
};

} // namespace ReportDocument
