#include "report/document.h"

#include "report/texts.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace ReportDocument {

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
            const Tally &t = summary.facts[std::size_t(factIndex(dan, kake))];
            html += QStringLiteral("<td align=\"center\" bgcolor=\"%1\">%2</td>")
                        .arg(ReportText::levelColor(levelOf(t)).name(), escape(ReportText::cell(t)));
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString legendHtml(bool lines)
{
    QString html = QStringLiteral("<p>");
    for (Level level : {Level::Quick, Level::Slow, Level::NotKnown, Level::None}) {
        const QString mark = ReportText::levelMark(level);
        html += QStringLiteral("<span style=\"background-color:%1\">&nbsp;%2&nbsp;</span>&nbsp;%3%4")
                    .arg(ReportText::levelColor(level).name(), mark.isEmpty() ? QStringLiteral("　") : mark,
                         escape(ReportText::levelName(level)),
                         lines ? QStringLiteral("<br>") : QStringLiteral("　"));
    }
    return html + QStringLiteral("</p>");
}

void print(QTextDocument &doc, QPagedPaintDevice *device, QPageLayout::Orientation orientation)
{
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageOrientation(orientation);
    device->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter(device);
    if (!painter.isActive())
        return;
    // The document is laid out as on a screen (96 per inch), where the chart
    // pictures have their size, and drawn scaled to the device.
    const QRectF paint = device->pageLayout().paintRect(QPageLayout::Point);
    constexpr qreal PerPoint = 96.0 / 72.0;
    constexpr qreal Footer = 24;
    const QSizeF page(paint.width() * PerPoint, paint.height() * PerPoint - Footer);
    doc.setPageSize(page);
    const qreal scale = device->logicalDpiX() / 96.0;
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device->newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -i * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, i * page.height(), page.width(), page.height());
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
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

bool savePdf(const QString &path, const QString &title, const std::function<void(QPagedPaintDevice *)> &draw)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("kuku99-report"));
        pdf.setResolution(300);
        draw(&pdf);
    }
    return file.commit();
}

} // namespace ReportDocument
