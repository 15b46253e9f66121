/*
 * Shows a class's journals in two tabs, a sortable table with a row per child and a map with a
 * cell per fact, for a period the user picks. The constructor reads all journals once into memory;
 * refresh() then works out the rows for the period and feeds the map, the line of weakest facts
 * and the table from them. Printing and the PDF take their content from these filled widgets, so
 * they follow the sorting and period on screen. Rows in the table are in sorted order and must be
 * mapped back before they are used on `children_`.
 */
#include "report/classroomwindow.h"

#include "report/childpages.h"
#include "report/classmap.h"
#include "report/classroommodel.h"
#include "report/classtable.h"
#include "report/document.h"
#include "report/factgrid.h"
#include "report/filemenu.h"
#include "report/frozencolumnview.h"
#include "report/periodchooser.h"
#include "report/reportwindow.h"
#include "report/stats.h"
#include "report/texts.h"

#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// The facts named above the class map: those most children are weak on.
constexpr int MostWeakShown = 5;
// The widest a name is shown, in characters of kana; a longer one ends in
// "…" (the whole name is in its tooltip).
constexpr int NameChars = 8;
// The least width of the columns between the name and the weak facts.
constexpr int RowColumnWidth = 66;

// The first and last day of any child's answers, whatever their order.
std::pair<QDate, QDate> historyDays(const std::vector<History> &children)
{
    // Each starts at the far end, so the first answer sets both. If `first` is still the larger
    // one afterwards, there were no answers and two null dates go back.
    qint64 first = std::numeric_limits<qint64>::max(), last = std::numeric_limits<qint64>::min();
    for (const History &h : children) {
        for (const HistoryAnswer &a : h.answers) {
            // Each answer is moved to its own local time before comparing, so the days come out as
            // the child lived them. An answer at 15:30 UTC with an offset of 32400 seconds counts
            // as 0:30 on the next day. The shift is done here, hence the offset of 0 below.
            const qint64 local = a.t + qint64(a.offset) * 1000;
            first = std::min(first, local);
            last = std::max(last, local);
        }
    }
    if (first > last)
        return {};
    return {journalDay(first, 0), journalDay(last, 0)};
}

} // namespace

ClassroomWindow::ClassroomWindow(const QString &folder, QWidget *parent)
    : QMainWindow(parent), folder_(folder), today_(QDate::currentDate()), page_(new QWidget),
      period_(new PeriodChooser(page_)), pages_(new QTabWidget(page_)), model_(new ClassroomModel(this)),
      sorted_(new QSortFilterProxyModel(this)), table_(new FrozenColumnView), map_(new ClassMap),
      mostWeak_(new QLabel)
{
    setObjectName(QStringLiteral("ClassroomWindow"));
    setWindowTitle(QString::fromUtf8(ReportText::Title));

    const QStringList journals = journalsIn(folder);
    // These run only when a menu entry is used, so they print or save the window as it is at that
    // moment.
    ReportFiles files{QStringLiteral("クラスの九九のきろく"), journals,
                      [this](QPagedPaintDevice *d) { printTo(d); },
                      [this](const QString &path) { return savePdf(path); },
                      [this](const QString &path) { return savePng(path); }};
    // The list of journals is copied, as the constructor's own is gone when the menu is used. The
    // period is asked for at saving and so follows the chooser.
    files.saveChildPages = [this, journals](const QString &path) {
        return ChildPages::savePdf(path, journals, period_->period(), today_);
    };
    addFileMenu(this, files);

    // Kept for the life of the window: another period is worked out from memory, without reading
    // the files again.
    children_ = readHistories(journals);
    const auto [first, last] = historyDays(children_);
    // Set before the chooser is connected below, so a change it signals here can't call refresh()
    // on a window half built.
    period_->setHistoryDays(first, last);

    // Sorting happens in the proxy by values kept for it, not by the text shown; the order of the
    // model underneath stays untouched.
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(ClassroomModel::SortRole);
    table_->setObjectName(QStringLiteral("classroom"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(ClassroomModel::Name, Qt::AscendingOrder);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setTextElideMode(Qt::ElideRight);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(42);
    table_->horizontalHeader()->setStretchLastSection(true);
    // The frozen part is a view of its own and needs the same settings again, or long names would
    // look different in it.
    table_->frozenView()->setTextElideMode(Qt::ElideRight);
    table_->frozenView()->setWordWrap(false);
    // The index is one of the sorted table, which is what openChild() expects. That method leaves
    // the window hidden, so it is shown here.
    connect(table_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (ReportWindow *w = openChild(index.row()))
            w->show();
    });

    auto *children = new QWidget;
    auto *note = new QLabel(QStringLiteral("段ごとの正解の割合と、答えるまでの時間（中央値）です。"
                                           "見出しをクリックするとならべかえます。"
                                           "名前をダブルクリックすると、その子のきろくが開きます"));
    note->setWordWrap(true);
    auto *legend = new QLabel(ReportDocument::legendHtml());
    legend->setObjectName(QStringLiteral("legend"));
    legend->setWordWrap(true);
    auto *childrenLayout = new QVBoxLayout(children);
    childrenLayout->addWidget(table_, 1);
    childrenLayout->addWidget(legend);
    childrenLayout->addWidget(note);

    auto *facts = new QWidget;
    mostWeak_->setObjectName(QStringLiteral("mostWeak"));
    mostWeak_->setWordWrap(true);
    auto *mapNote = new QLabel(QStringLiteral("それぞれの九九が、この期間のさいごの答えでにがてな子の数です。"
                                              "色がこいほど、クラスの多くの子がにがてです"));
    mapNote->setWordWrap(true);
    auto *factsLayout = new QVBoxLayout(facts);
    factsLayout->addWidget(mostWeak_);
    factsLayout->addWidget(map_, 0, Qt::AlignLeft | Qt::AlignTop);
    factsLayout->addWidget(mapNote);
    factsLayout->addStretch(1);

    pages_->addTab(children, QStringLiteral("子どもごと"));
    pages_->addTab(facts, QStringLiteral("九九ごと"));

    auto *title = new QLabel(heading(), page_);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    auto *layout = new QVBoxLayout(page_);
    layout->addWidget(title);
    layout->addWidget(period_);
    layout->addWidget(pages_, 1);
    setCentralWidget(page_);

    // As wide as the table wants, but never larger than the screen (a
    // school's 1366 × 768 laptop included).
    const QScreen *s = screen();
    // Without a screen to ask, a small laptop's size is assumed.
    const QRect room = s ? s->availableGeometry() : QRect(0, 0, 1366, 768);
    // The margins leave room for the window's frame. In a room of 1366 × 728 this gives 1300 ×
    // 680.
    resize(std::min(1300, room.width() - 24), std::min(720, room.height() - 48));

    connect(period_, &PeriodChooser::changed, this, &ClassroomWindow::refresh);
    // The first fill, after all widgets and connections are in place.
    refresh();
}

// The leading :: calls the free function; without it the method would call itself without end.
QStringList ClassroomWindow::journalsIn(const QString &folder) { return ::journalsIn(folder); }

QString ClassroomWindow::heading() const
{
    return QStringLiteral("クラスの%1（%2人）").arg(QString::fromUtf8(ReportText::Title)).arg(children_.size());
}

void ClassroomWindow::setToday(const QDate &today)
{
    today_ = today;
    period_->setToday(today);
    // Called outright, because the rows depend on the day even if the period stays the same.
    refresh();
}

// One set of rows feeds both tabs, so the table and the map agree on who is weak.
void ClassroomWindow::refresh()
{
    std::vector<ClassRow> rows = classRows(children_, period_->period(), today_);
    map_->setRows(rows);

    const std::array<int, 81> counts = weakCounts(rows);
    // Fact numbers 0 to 80, sorted by count in place of the counts themselves, so that each number
    // still tells its fact. The stable sort keeps ties in the order of the table.
    std::vector<int> facts(81);
    std::iota(facts.begin(), facts.end(), 0);
    std::stable_sort(facts.begin(), facts.end(), [&](int a, int b) { return counts[std::size_t(a)] > counts[std::size_t(b)]; });
    QStringList most;
    for (int i : facts) {
        // The counts fall from here on, so the first 0 ends the list even before five are named.
        if (most.size() == MostWeakShown || counts[std::size_t(i)] == 0)
            break;
        // Turns the number back into its fact: 59 gives 59 / 9 + 1 = 7 and 59 % 9 + 1 = 6, so 7×6.
        most << QStringLiteral("%1×%2（%3人）").arg(i / 9 + 1).arg(i % 9 + 1).arg(counts[std::size_t(i)]);
    }
    mostWeak_->setText(most.isEmpty() ? QStringLiteral("この期間に、にがてな九九のある子はいません")
                                      : QStringLiteral("にがてな子が多い九九：") + most.join(QStringLiteral("、")));

    // Gives the rows away, so everything that reads them has to come before this.
    model_->setRows(std::move(rows));
    // The columns are fitted to the new content first and then held within limits: the name no
    // wider than eight kana and a little room, the others no narrower than their least width.
    table_->resizeColumnsToContents();
    const int nameWidth = table_->fontMetrics().horizontalAdvance(QString(NameChars, QChar(0x3042))) + 16;
    table_->setColumnWidth(ClassroomModel::Name, std::min(table_->columnWidth(ClassroomModel::Name), nameWidth));
    for (int c = ClassroomModel::FirstRow; c < ClassroomModel::Weak; ++c)
        table_->setColumnWidth(c, std::max(table_->columnWidth(c), RowColumnWidth));
}

// Makes the report window of the child in the given row of the table as sorted now. The caller
// shows it; nullptr means there is no such row.
ReportWindow *ClassroomWindow::openChild(int row)
{
    const QModelIndex shown = sorted_->index(row, 0);
    if (!shown.isValid())
        return nullptr;
    // Back from the sorted row to the model's row, which is used as the index in `children_`. This
    // holds only while the model's rows stay in the order of `children_`.
    const std::size_t child = std::size_t(sorted_->mapToSource(shown).row());
    // With this window as parent it goes when the class window goes; the window flag keeps it a
    // window of its own all the same.
    auto *w = new ReportWindow(children_[child], this);
    w->setWindowFlag(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("%1 - %2").arg(QString::fromUtf8(ReportText::Title), children_[child].name));
    const Period p = period_->period();
    // Day and period are carried over, so the child's report starts on the same days as the class
    // table it was opened from.
    w->periodChooser()->setToday(today_);
    // Days picked by hand have to be passed on as dates; for the other choices the choice alone is
    // enough.
    if (period_->choice() == PeriodChooser::Dates)
        w->periodChooser()->setDates(p.from, p.to);
    else
        w->periodChooser()->setChoice(period_->choice());
    return w;
}

// Writes the table and the map as one HTML document. Texts and colours are read from the sorted
// model and the map's cells, so the paper has the order and period last shown.
void ClassroomWindow::printTo(QPagedPaintDevice *device) const
{
    using ReportDocument::escape;
    QTextDocument doc;
    QFont font = this->font();
    font.setPointSizeF(8);
    doc.setDefaultFont(font);
    QString html = QStringLiteral("<h2>%1</h2><p>期間 %2〜%3</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>")
                       .arg(escape(heading()), escape(ReportText::date(period_->fromBox()->date())),
                            escape(ReportText::date(period_->toBox()->date())));
    for (int c = 0; c < sorted_->columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>").arg(escape(sorted_->headerData(c, Qt::Horizontal).toString()));
    html += QStringLiteral("</tr>");
    for (int r = 0; r < sorted_->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < sorted_->columnCount(); ++c) {
            const QModelIndex i = sorted_->index(r, c);
            QString attributes;
            const QVariant bg = i.data(Qt::BackgroundRole);
            // Only cells with a colour get the attribute; the others keep the paper's white.
            if (bg.isValid())
                attributes += QStringLiteral(" bgcolor=\"%1\"").arg(bg.value<QBrush>().color().name());
            if (c != ClassroomModel::Name && c != ClassroomModel::Weak)
                attributes += QStringLiteral(" align=\"center\"");
            QString text = escape(i.data().toString());
            // Escaped first and broken into lines after that; the other way round the breaks
            // themselves would be escaped and printed as text.
            text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            // Both texts go in with one call, so a % in a child's name isn't taken for a
            // placeholder.
            html += QStringLiteral("<td%1>%2</td>").arg(attributes, text);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>") + ReportDocument::legendHtml();
    // The class map on a page of its own.
    html += QStringLiteral("<h3 style=\"page-break-before: always\">九九ごとの、にがてな子の数</h3><p>%1</p>"
                           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\"><tr><th></th>")
                .arg(escape(mostWeak_->text()));
    for (int kake = 1; kake <= 9; ++kake)
        html += QStringLiteral("<th>×%1</th>").arg(kake);
    html += QStringLiteral("</tr>");
    for (int dan = 1; dan <= 9; ++dan) {
        html += QStringLiteral("<tr><th>%1</th>").arg(escape(ReportText::rowName(dan)));
        for (int kake = 1; kake <= 9; ++kake) {
            // Each cell exists from the map's constructor on, so there is no null to test for,
            // even for a class without answers.
            const QTableWidgetItem *cell = map_->item(dan - 1, kake - 1);
            html += QStringLiteral("<td bgcolor=\"%1\" align=\"center\">%2</td>")
                        .arg(cell->background().color().name(), escape(cell->text()));
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    doc.setHtml(html);
    // A row per child is wide: the page is turned.
    ReportDocument::print(doc, device, QPageLayout::Landscape);
}

bool ClassroomWindow::savePdf(const QString &path) const
{
    // Drawn by the same printTo() as the paper, so the file and a printout match.
    return ReportDocument::savePdf(path, heading(), [this](QPagedPaintDevice *d) { printTo(d); });
}

// A picture of the page as it stands in the window: the tab in front, with title and period but
// without the menu bar.
bool ClassroomWindow::savePng(const QString &path) const { return page_->grab().save(path, "PNG"); }
