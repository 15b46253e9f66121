#include "report/document.h"

#include "report/texts.h"

#include <QPagedPaintDevice>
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

QString legendHtml()
{
    QString html = QStringLiteral("<p>");
    for (Level level : {Level::Quick, Level::Slow, Level::NotKnown, Level::None}) {
        html += QStringLiteral("<span style=\"background-color:%1\">&nbsp;%2&nbsp;</span> %3　")
                    .arg(ReportText::levelColor(level).name(), ReportText::levelMark(level).isEmpty()
                                                                    ? QStringLiteral("　")
                                                                    : ReportText::levelMark(level),
                         escape(ReportText::levelName(level)));
    }
    return html + QStringLiteral("</p>");
}

void print(QTextDocument &doc, QPagedPaintDevice *device)
{
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // QTextDocument lays the text out over the pages and numbers them.
    doc.print(device);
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
