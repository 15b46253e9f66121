// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/childpages.h"

#include "journal/history.h"
#include "report/document.h"
#include "report/texts.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace ChildPages {

namespace {

using ReportDocument::escape;

// Says the period in words. With both ends open it is ぜんぶ; with one end open that side of 〜 stays
// empty, so a period with only a first day reads as that date followed by 〜.
QString periodText(const Period &period)
{
    if (!period.from.isValid() && !period.to.isValid())
        return QStringLiteral("期間：ぜんぶ");
    const QString from = period.from.isValid() ? ReportText::date(period.from) : QString();
    const QString to = period.to.isValid() ? ReportText::date(period.to) : QString();
    // A period of one day names the day once. The two texts can't both be empty here, as that case
    // has returned above.
    return QStringLiteral("期間：") + (from == to ? from : from + QStringLiteral("〜") + to);
}

ReportDocument::Paper page(const History &history, const Period &period, const QDate &today)
{
    ReportDocument::Paper paper;
    paper.addHtml(QStringLiteral("<h2>%1</h2><p>%2<br>%3</p>")
                      .arg(escape(ReportText::heading(history.name)), escape(periodText(period)),
                           escape(ReportText::madeOn(today))));
    // An unreadable journal still gets its page, with the name and the reason, so the "i / n" on
    // the pages counts each journal handed in.
    if (!history.ok()) {
        paper.addHtml(QStringLiteral("<p>%1</p>").arg(escape(ReportText::unreadable(history))));
        return paper;
    }
    // Headline, table, weak list and next step all come from this one summary, so they can't
    // disagree on a page.
    const Summary picture = summarizeRecent(history, period);
    const LevelCounts counts = levelCounts(picture);
    const std::vector<WeakFact> weak = weakFacts(picture);
    paper.addHtml(QStringLiteral("<p><big><b>%1</b></big><br>%2<br><b>つぎに：%3</b></p>")
                      .arg(escape(ReportText::headline(counts, -1)), escape(ReportText::headlineRest(counts)),
                           escape(ReportText::nextStep(nextStep(picture, weak)))));
    paper.addHtml(QStringLiteral("<h3>九九の表</h3><p>%1</p>").arg(escape(ReportText::tablePeriod(period)))
                      + ReportDocument::gridHtml(picture)
                      + ReportDocument::legendHtml(false)
                      + QStringLiteral("<p><small>%1</small></p>").arg(escape(ReportText::levelRule())),
                  false, true);
    QString list = QStringLiteral("<h3>まだにがてな九九</h3>");
    if (weak.empty())
        list += QStringLiteral("<p>%1</p>").arg(escape(ReportText::noWeakFacts(counts)));
    // With 15 weak facts, 12 are listed and the line below says ほかに3.
    const int shown = std::min<int>(int(weak.size()), WeakShown);
    // The first fact opens the paragraph and later ones start with a line break. The closing tag
    // is added only when at least one fact was listed, so an empty list leaves no stray tag.
    for (int i = 0; i < shown; ++i)
        list += QStringLiteral("%1%2").arg(i ? QStringLiteral("<br>") : QStringLiteral("<p>"),
                                           escape(ReportText::weakLine(weak[std::size_t(i)])));
    if (shown > 0)
        list += QStringLiteral("</p>");
    if (int(weak.size()) > shown)
        list += QStringLiteral("<p>ほかに%1</p>").arg(int(weak.size()) - shown);
    paper.addHtml(list, false, true);
    return paper;
}

} // namespace

void print(QPagedPaintDevice *device, const QStringList &journals, const Period &period, const QDate &today)
{
    // Comes before the painter begins on the device, as the page should be settled by the time
    // drawing starts.
    ReportDocument::Paper::setUp(device);
    QPainter painter(device);
    if (!painter.isActive())
        return;
    for (int i = 0; i < journals.size(); ++i) {
        // The painter starts on a page of its own, so a new one is asked for only between
        // children. Asking after each child would leave a blank page at the end.
        if (i > 0)
            device->newPage();
        // Read inside the loop and let go at the end of each turn, before the next journal is
        // opened.
        const History history = readHistory(journals[i]);
        page(history, period, today).drawOnOnePage(painter, device, QStringLiteral("%1 / %2").arg(i + 1).arg(journals.size()));
    }
}

QByteArray pdf(const QStringList &journals, const Period &period, const QDate &today)
{
    // The drawing is print() itself, so the file has the same pages as the paper.
    return ReportDocument::pdf(QStringLiteral("子どもごとの九九のきろく"),
                               [&](QPagedPaintDevice *d) { print(d, journals, period, today); });
}

} // namespace ChildPages
