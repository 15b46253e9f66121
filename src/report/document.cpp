// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/document.h"

#include "report/texts.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <QtMath>
#include <QTextDocument>

namespace ReportDocument {

// Escaping comes first; the other way round, the inserted <br> would itself be escaped and show as
// text.
QString escape(const QString &text) { return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")); }

QString gridHtml(const Summary &summary)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr><th></th>");
    for (int kake = 1; kake <= 9; ++kake)
        html += QStringLiteral("<th>×%1</th>").arg(kake);
    html += QStringLiteral("</tr>");
    for (int dan = 1; dan <= 9; ++dan) {
        html += QStringLiteral("<tr><th>%1</th>").arg(ReportText::rowName(dan));
        for (int kake = 1; kake <= 9; ++kake) {
            // Colour and text of a cell come from the same tally, so they cannot disagree.
            const Tally &t = summary.facts[std::size_t(factIndex(dan, kake))];
            html += QStringLiteral("<td align=\"center\" bgcolor=\"%1\">%2</td>")
                        .arg(ReportText::levelColor(levelOf(t)).name(), escape(ReportText::factCell(t)));
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString legendHtml(bool lines)
{
    // Each entry whole: one under the other, or side by side in the cells
    // of one row, so that no line breaks inside an entry.
    QString html = lines ? QStringLiteral("<p>") : QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\"><tr>");
    for (Level level : {Level::Quick, Level::Slow, Level::NotKnown, Level::TooFew, Level::None}) {
        // A level without a mark gets a full-width space instead, so that its patch of colour
        // keeps its width.
        const QString mark = ReportText::levelMark(level);
        const QString entry = QStringLiteral("<span style=\"background-color:%1\">&nbsp;%2&nbsp;</span>&nbsp;%3")
                                  .arg(ReportText::levelColor(level).name(),
                                       mark.isEmpty() ? QStringLiteral("　") : mark,
                                       escape(ReportText::levelName(level)));
        html += lines ? entry + QStringLiteral("<br>") : QStringLiteral("<td>%1&nbsp;&nbsp;</td>").arg(entry);
    }
    return html + (lines ? QStringLiteral("</p>") : QStringLiteral("</tr></table>"));
}

void print(QTextDocument &doc, QPagedPaintDevice *device, QPageLayout::Orientation orientation)
{
    // Size, orientation and margins are set before the painter begins, since the area it draws on
    // follows from them.
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageOrientation(orientation);
    device->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter(device);
    if (!painter.isActive())
        return;
    // The document is laid out as on a screen (96 per inch), where the chart
    // pictures have their size, and drawn scaled to the device.
    const QRectF paint = device->pageLayout().paintRect(QPageLayout::Point);
    // Points to layout units: A4 upright less its margins is about 510 points wide, which gives
    // about 680 units.
    constexpr qreal PerPoint = 96.0 / 72.0;
    constexpr qreal Footer = 24;
    const QSizeF page(paint.width() * PerPoint, paint.height() * PerPoint - Footer);
    doc.setPageSize(page);
    // At 300 dots per inch this is 300 / 96 = 3.125 dots a unit.
    const qreal scale = device->logicalDpiX() / 96.0;
    // Counted after setPageSize(), which decides where the pages break.
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device->newPage();
        painter.save();
        painter.scale(scale, scale);
        // Moves the document up so that slice i lands at the top of the paper; the clip below
        // names the same slice in the document's own coordinates. With pages 985 units high, i = 1
        // draws 985 to 1970.
        painter.translate(0, -i * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, i * page.height(), page.width(), page.height());
        // Without this the text takes the application's palette, which may be light text for a
        // dark screen.
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        // The footer is placed on the paper, not in the document, so it starts again from the
        // unshifted painter with only the scale applied.
        painter.save();
        painter.scale(scale, scale);
        QFont font = doc.defaultFont();
        font.setPixelSize(12); // in the document's units, scaled with the rest
        painter.setFont(font);
        painter.drawText(QRectF(0, page.height(), page.width(), Footer), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("%1 / %2").arg(i + 1).arg(pages));
        painter.restore();
    }
}

QByteArray pdf(const QString &title, const std::function<void(QPagedPaintDevice *)> &draw)
{
    QBuffer bytes;
    // The buffer is declared outside the inner block because it has to outlive the writer that
    // uses it; its bytes are read once the writer is gone. The draw function must end its own
    // painter before it returns.
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bytes);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("kuku99-report"));
        pdf.setResolution(300);
        draw(&pdf);
    }
    return bytes.data();
}

QByteArray png(const QImage &image)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    image.save(&bytes, "PNG");
    return bytes.data();
}

namespace {

// In layout units of 96 per inch, like the heights of the pieces; the strip is taken off the room
// for them on each page.
constexpr qreal Footer = 24;
constexpr qreal CellPad = 4;

// Page setup shared by both kinds of report: A4, 15 mm margins.
void setUpPage(QPagedPaintDevice *device, QPageLayout::Orientation orientation)
{
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageOrientation(orientation);
    device->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

// The page's size in the units the report is laid out in (96 per inch).
QSizeF pageSize(QPagedPaintDevice *device)
{
    const QRectF paint = device->pageLayout().paintRect(QPageLayout::Point);
    constexpr qreal PerPoint = 96.0 / 72.0;
    return QSizeF(paint.width() * PerPoint, paint.height() * PerPoint);
}

// Here `page` is the full height and the strip lies inside its last 24 units, unlike in print()
// above, where the page height already leaves the footer out.
void footer(QPainter &painter, const QFont &font, const QSizeF &page, const QString &text)
{
    QFont f = font;
    f.setPixelSize(12);
    painter.setFont(f);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, page.height() - Footer, page.width(), Footer), Qt::AlignHCenter | Qt::AlignBottom, text);
}

} // namespace

// One block of the report that is placed whole. Its height is fixed when it is added and its
// drawing is put off, so the same pieces can go to numbered pages, to a single page or into a
// picture. `draw` must be set even when nothing shows, since it is called without a check.
struct Paper::Piece {
    qreal height = 0;
    qreal spaceAbove = 0; // left out at the top of a page
    bool pageBreak = false; // draws nothing; what follows begins a page
    bool keepWithNext = false;
    std::shared_ptr<Piece> head; // drawn first where this piece begins a page
    std::function<void(QPainter *)> draw; // at the origin, Width wide
};

// Sized in pixels and not points, so that text measured when a piece is added has the same size in
// layout units when it is drawn on a device of another resolution.
QFont Paper::font() const
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(12);
    return f;
}

void Paper::newPage()
{
    auto piece = std::make_shared<Piece>();
    piece->pageBreak = true;
    // drawOnOnePage() and image() take a break like any other piece and call its draw; an empty
    // std::function would throw there.
    piece->draw = [](QPainter *) {};
    pieces_.push_back(piece);
}

// Lays the text out at once at the full width, because the height must be known before pages are
// filled. The drawing function shares ownership of the document, which thus lives as long as the
// piece.
void Paper::addHtml(const QString &html, bool keepWithNext, bool spaceAbove)
{
    auto doc = std::make_shared<QTextDocument>();
    doc->setDefaultFont(font());
    doc->setDocumentMargin(2);
    doc->setHtml(html);
    doc->setTextWidth(Width);
    auto piece = std::make_shared<Piece>();
    piece->height = doc->size().height();
    piece->spaceAbove = spaceAbove ? 12 : 0;
    piece->keepWithNext = keepWithNext;
    piece->draw = [doc](QPainter *p) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        doc->documentLayout()->draw(p, context);
    };
    pieces_.push_back(piece);
}

void Paper::addImage(const QImage &image, qreal height)
{
    auto piece = std::make_shared<Piece>();
    // Two units of air above and two below; the picture is drawn from y = 2.
    piece->height = height + 4;
    piece->draw = [image, height](QPainter *p) {
        const QSizeF size = image.deviceIndependentSize();
        // The width follows from the picture's proportions, up to the full width: 680 × 480 drawn
        // 240 high becomes 340 wide. The test for zero height avoids a division by zero.
        const qreal width = size.height() > 0 ? qMin(Width, size.width() * height / size.height()) : Width;
        p->drawImage(QRectF(0, 2, width, height), image);
    };
    pieces_.push_back(piece);
}

// Starts a table; the rows added after it use these widths, each a fraction of the full width, and
// repeat this head where they begin a page, until the next beginTable().
void Paper::beginTable(const QStringList &head, const QList<qreal> &widths, int rightFrom)
{
    widths_ = widths;
    rightFrom_ = rightFrom;
    // Must be cleared before addRow(), which takes a row for a head when head_ is empty; otherwise
    // the new head would be drawn as a plain row under the previous table's head.
    head_.reset();
    addRow(head);
    head_ = pieces_.back();
    // Keeps the head from being left alone at the foot of a page.
    head_->keepWithNext = true;
}

void Paper::addRow(const QStringList &cells, int indent)
{
    const QFont f = font();
    QFont bold = f;
    bold.setBold(true);
    const bool isHead = !head_;
    auto piece = std::make_shared<Piece>();
    // Every row is one line high; text too long for its cell is shortened when drawn, never
    // wrapped.
    piece->height = QFontMetricsF(f).height() + 2 * CellPad;
    piece->head = head_;
    // Copies, since drawing happens long after: by then a later beginTable() may have changed the
    // members.
    const QList<qreal> widths = widths_;
    const int rightFrom = rightFrom_;
    const qreal height = piece->height;
    piece->draw = [=](QPainter *p) {
        p->setFont(isHead ? bold : f);
        const QFontMetricsF fm(p->font());
        qreal x = 0;
        // Stops at the shorter of the two lists, so a row with fewer cells than columns draws only
        // those it has.
        for (int c = 0; c < cells.size() && c < widths.size(); ++c) {
            const QRectF box(x, 0, widths[c] * Width, height);
            if (isHead)
                p->fillRect(box, QColor(0xee, 0xee, 0xee));
            p->setPen(QPen(QColor(0x80, 0x80, 0x80), 0.75));
            p->drawRect(box);
            p->setPen(Qt::black);
            // Only the first column is indented, by full-width spaces of the row's own font.
            const qreal inset = CellPad + (c == 0 ? indent * fm.horizontalAdvance(QStringLiteral("　")) : 0);
            const QRectF text = box.adjusted(inset, 0, -CellPad, 0);
            const Qt::Alignment align = (c >= rightFrom && !isHead ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            p->drawText(text, align, fm.elidedText(cells[c], Qt::ElideRight, text.width()));
            x += box.width();
        }
    };
    pieces_.push_back(piece);
}

// Works in two passes: first each piece gets its page and top, then the pages are drawn. The total
// must be known before the first footer, as in 1 / 3. With no pieces at all, one page with just
// its footer comes out.
void Paper::print(QPagedPaintDevice *device) const
{
    setUpPage(device, QPageLayout::Portrait);
    QPainter painter(device);
    if (!painter.isActive())
        return;
    const QSizeF page = pageSize(device);
    const qreal room = page.height() - Footer;
    // Where each piece goes: its page and its top.
    struct Place {
        int page;
        qreal y;
        const Piece *piece;
    };
    std::vector<Place> places;
    int pageNo = 0;
    qreal y = 0;
    const Piece *last = nullptr;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece *piece = pieces_[i].get();
        if (piece->pageBreak) {
            // A break on a page still empty does nothing, so two breaks in a row, or one at the
            // start, leave no blank page.
            if (y > 0) {
                ++pageNo;
                y = 0;
            }
            continue;
        }
        if (y > 0)
            y += piece->spaceAbove;
        // A heading goes with what follows it.
        qreal needed = piece->height;
        // Follows the chain while each piece is tied to the next: a heading of 30, a table head of
        // 25 and a first row of 25 need 80 free units, or all three move on together.
        for (std::size_t j = i; pieces_[j]->keepWithNext && j + 1 < pieces_.size(); ++j)
            needed += pieces_[j + 1]->height;
        if (piece->head && piece->head.get() != last)
            needed += piece->head->height;
        // With 985 units of room, a piece needing 50 at y = 950 goes to the next page. The test
        // for y > 0 keeps a piece taller than the page from leaving an empty page before it.
        if (y > 0 && y + needed > room) {
            ++pageNo;
            y = 0;
        }
        // Repeats the table's head above a row that begins a page. `last` shows whether the head
        // was the piece just placed, so that it is not drawn twice in a row.
        if (y == 0 && piece->head && piece->head.get() != last) {
            places.push_back(Place{pageNo, y, piece->head.get()});
            y += piece->head->height;
        }
        places.push_back(Place{pageNo, y, piece});
        y += piece->height;
        last = piece;
    }
    const int pages = pageNo + 1;
    const qreal scale = device->logicalDpiX() / 96.0;
    int drawn = 0;
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device->newPage();
        painter.save();
        painter.scale(scale, scale);
        // `drawn` carries on from page to page; this works because places are stored in page
        // order, the page number only ever growing.
        for (; drawn < int(places.size()) && places[std::size_t(drawn)].page == i; ++drawn) {
            const Place &at = places[std::size_t(drawn)];
            painter.save();
            painter.translate(0, at.y);
            // Cuts each piece to the height it was given, so that nothing runs into the piece
            // below.
            painter.setClipRect(QRectF(0, 0, page.width(), at.piece->height));
            at.piece->draw(&painter);
            painter.restore();
        }
        footer(painter, font(), page, QStringLiteral("%1 / %2").arg(i + 1).arg(pages));
        painter.restore();
    }
}

// For callers of drawOnOnePage(), which takes a painter already begun and does not set the page up
// itself: call this before the painter begins.
void Paper::setUp(QPagedPaintDevice *device) { setUpPage(device, QPageLayout::Portrait); }

// Draws on the painter's current page only, with `text` as the footer instead of a page number.
// Page breaks take no room here and table heads are not repeated; going to a new page is left to
// the caller.
void Paper::drawOnOnePage(QPainter &painter, QPagedPaintDevice *device, const QString &text) const
{
    const QSizeF page = pageSize(device);
    const qreal room = page.height() - Footer;
    const qreal scale = device->logicalDpiX() / 96.0;
    painter.save();
    painter.scale(scale, scale);
    qreal y = 0;
    for (const auto &piece : pieces_) {
        if (y > 0)
            y += piece->spaceAbove;
        // The first piece that does not fit ends the page; those after it are left out too, even
        // if smaller, so the order has no gaps.
        if (y + piece->height > room)
            break;
        painter.save();
        painter.translate(0, y);
        painter.setClipRect(QRectF(0, 0, page.width(), piece->height));
        piece->draw(&painter);
        painter.restore();
        y += piece->height;
    }
    footer(painter, font(), page, text);
    painter.restore();
}

QImage Paper::image(qreal scale) const
{
    constexpr qreal Margin = 16;
    qreal height = 0;
    // Must add up the same spaces as the drawing loop below, which also leaves the space above the
    // first piece.
    for (const auto &piece : pieces_)
        height += piece->spaceAbove + piece->height;
    // Pixels, rounded up so that the last row is not cut: at scale 2, pieces 500 high give (500 +
    // 32) × 2 = 1064.
    QImage image(QSize(qCeil((Width + 2 * Margin) * scale), qCeil((height + 2 * Margin) * scale)),
                 QImage::Format_RGB32);
    // Lets the painter work in layout units, so the pieces draw here without a scale of their own.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(Margin, Margin);
    for (const auto &piece : pieces_) {
        // The moves add up from piece to piece with no save or restore, so a piece's draw must
        // leave the painter's origin where it found it.
        painter.translate(0, piece->spaceAbove);
        piece->draw(&painter);
        painter.translate(0, piece->height);
    }
    return image;
}

} // namespace ReportDocument
