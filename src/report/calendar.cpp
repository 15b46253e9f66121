// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/calendar.h"

#include "report/document.h"
#include "report/speech.h"
#include "report/texts.h"

#include <QHeaderView>
#include <map>

namespace {

// From a pale green for a minute to the table's green for a quarter of an
// hour or more.
QColor shade(qint64 ms)
{
    // Time as a share of fifteen minutes, held within 0 to 1. Five minutes is 300000 / 900000, so
    // each colour channel moves a third of the way from pale to full; twenty minutes stays at
    // full.
    const double s = qBound(0.0, ms / (15 * 60000.0), 1.0);
    const QColor pale(0xe6, 0xf5, 0xe1), full = ReportText::levelColor(Level::Quick).darker(110);
    return QColor::fromRgbF(pale.redF() + s * (full.redF() - pale.redF()),
                            pale.greenF() + s * (full.greenF() - pale.greenF()),
                            pale.blueF() + s * (full.blueF() - pale.blueF()));
}

// A day without answers shows its date alone; otherwise the minutes go on a second line.
QString dayText(const QDate &day, bool withMonth, const Tally &tally)
{
    const QString date = withMonth ? QStringLiteral("%1/%2").arg(day.month()).arg(day.day()) : QString::number(day.day());
    return tally.answers ? date + QLatin1Char('\n') + ReportText::minutes(tally.spentMs) : date;
}

} // namespace

PracticeCalendar::PracticeCalendar(QWidget *parent) : QTableWidget(0, 7, parent)
{
    setObjectName(QStringLiteral("calendar"));
    setAccessibleName(QStringLiteral("れんしゅうした ひの カレンダー"));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    // Tab leaves the calendar for the next widget instead of stepping through the days; the arrow
    // keys still move between cells.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    // Nothing scrolls: sizeHint() asks for the height of all rows, and the fixed size policy holds
    // the widget to it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(CellWidth);
    verticalHeader()->setDefaultSectionSize(CellHeight);
    static const char *const days[] = {"月", "火", "水", "木", "金", "土", "日"};
    static const char *const spoken[] = {"げつようび", "かようび", "すいようび", "もくようび",
                                         "きんようび", "どようび", "にちようび"};
    for (int c = 0; c < 7; ++c) {
        auto *head = new QTableWidgetItem(QString::fromUtf8(days[c]));
        head->setData(Qt::AccessibleTextRole, QString::fromUtf8(spoken[c]));
        setHorizontalHeaderItem(c, head);
    }
}

void PracticeCalendar::setDays(const std::vector<DayTally> &days, const QDate &first, const QDate &last)
{
    clearContents();
    // Without a valid period no rows remain, so dayCell() finds nothing even if monday_ still
    // holds an earlier value.
    if (!first.isValid() || !last.isValid() || first > last) {
        setRowCount(0);
        updateGeometry();
        return;
    }
    std::map<QDate, Tally> byDay;
    for (const DayTally &d : days)
        byDay[d.day] = d.tally;
    const QDate lastMonday = weekStart(last);
    // At most MostWeeks rows are kept, ending with the week of the last day; the last week counts
    // as one of them, hence the minus one. cut_ records that earlier weeks were left out.
    monday_ = std::max(weekStart(first), lastMonday.addDays(-7 * (MostWeeks - 1)));
    cut_ = monday_ > weekStart(first);
    // The first day shown: the period's own start, or the top row's Monday when weeks were cut.
    const QDate from = std::max(first, monday_);
    // Mondays 21 days apart give 21 / 7 + 1 = 4 rows.
    setRowCount(int(monday_.daysTo(lastMonday) / 7) + 1);
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < 7; ++c) {
            const QDate day = monday_.addDays(7 * r + c);
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(Qt::black);
            if (day >= from && day <= last) {
                const auto it = byDay.find(day);
                const Tally tally = it == byDay.end() ? Tally{} : it->second;
                // The month appears on the first day shown and on the first of each month.
                item->setText(dayText(day, day == from || day.day() == 1, tally));
                item->setBackground(tally.answers ? shade(tally.spentMs) : QColor(Qt::white));
                item->setData(Qt::AccessibleTextRole, ReportSpeech::calendarDay(day, tally));
                item->setToolTip(tally.answers ? QStringLiteral("%1\n%2、答えた回数 %3")
                                                     .arg(ReportText::date(day), ReportText::minutes(tally.spentMs),
                                                          ReportText::count(tally.answers))
                                               : ReportText::date(day) + QStringLiteral("\n練習なし"));
            } else {
                // Days outside the period still get an item, because html() reads one from every
                // cell.
                item->setBackground(QColor(0xf4, 0xf4, 0xf4));
                item->setData(Qt::AccessibleTextRole, QStringLiteral("きかんの そと"));
            }
            // The table takes ownership of the item.
            setItem(r, c, item);
        }
    }
    // The current cell starts on the last day. If that is a Wednesday, it lies 2 days after the
    // bottom row's Monday, so column 2.
    setCurrentCell(rowCount() - 1, int(monday_.addDays(7 * (rowCount() - 1)).daysTo(last)));
    // The row count feeds sizeHint(), so the layout must ask again.
    updateGeometry();
}

QTableWidgetItem *PracticeCalendar::dayCell(const QDate &day) const
{
    // monday_ is invalid until a period has been set; an earlier day would give a negative row.
    if (!monday_.isValid() || day < monday_)
        return nullptr;
    const qint64 n = monday_.daysTo(day);
    // Day 17 after monday_ is row 2, column 3. A day past the bottom row gives null, but a grey
    // cell within the rows is returned like any other.
    return n / 7 < rowCount() ? item(int(n / 7), int(n % 7)) : nullptr;
}

QString PracticeCalendar::html() const
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (int c = 0; c < 7; ++c)
        html += QStringLiteral("<th width=\"%1\">%2</th>").arg(CellWidth).arg(horizontalHeaderItem(c)->text());
    html += QStringLiteral("</tr>");
    for (int r = 0; r < rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < 7; ++c) {
            // Text and colour come from the cells setDays() filled, so the page matches the
            // screen; without rows only the weekday heading is written.
            const QTableWidgetItem *cell = item(r, c);
            html += QStringLiteral("<td align=\"center\" bgcolor=\"%1\">%2</td>")
                        .arg(cell->background().color().name(), ReportDocument::escape(cell->text()));
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QSize PracticeCalendar::sizeHint() const
{
    // The row header is hidden and adds no width; the frame counts on both sides.
    return QSize(7 * CellWidth + 2 * frameWidth(),
                 horizontalHeader()->sizeHint().height() + rowCount() * CellHeight + 2 * frameWidth());
}
