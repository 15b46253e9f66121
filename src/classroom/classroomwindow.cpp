// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/classroomwindow.h"

#include "report/childpages.h"
#include "settings/settings.h"

#include "classroom/classmap.h"
#include "classroom/classpaper.h"
#include "classroom/classreading.h"
#include "classroom/classroommodel.h"
#include "classroom/frozencolumnview.h"
#include "report/document.h"
#include "report/filemenu.h"
#include "report/periodchooser.h"
#include "report/reportwindow.h"
#include "report/stats.h"
#include "report/targetcheck.h"
#include "report/texts.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace {

// The facts named above the class map: those most children are weak on.
constexpr int MostWeakShown = 5;
// The widest a name is shown, in characters of kana; a longer one ends in
// "…" (the whole name is in its tooltip).
constexpr int NameChars = 8;
// A floor, not a fixed width: fitColumns widens a 段 column that measures narrower than this and
// leaves a wider one alone.
constexpr int RowColumnWidth = 66;

// Turns a fact's place (0 to 80, row by row) back into its factors: 25 gives 25 / 9 + 1 = 3 and 25
// % 9 + 1 = 8, so "3×8". It has to stay the inverse of factIndex, since showClass names the
// entries of weakCounts with it.
QString factName(int i) { return QStringLiteral("%1×%2").arg(i / 9 + 1).arg(i % 9 + 1); }

} // namespace

// Builds both pages, wires the reader's signals and starts the first reading as its last step. The
// folder is listed once, here: journals_ stays the same for the window's life, so a file added
// later appears when the folder is opened again. Members are initialised in the order the header
// declares them, which puts page_ before period_ and pages_, whose parent it is. The widgets made
// without a parent get one when a layout, the tabs or the status bar takes them in.
ClassroomWindow::ClassroomWindow(const QString &folder, QWidget *parent)
    : QMainWindow(parent), folder_(folder), journals_(journalsIn(folder)), today_(QDate::currentDate()),
      page_(new QWidget), period_(new PeriodChooser(page_)), pages_(new QTabWidget(page_)),
      model_(new ClassroomModel(this)), sorted_(new QSortFilterProxyModel(this)), table_(new FrozenColumnView),
      map_(new ClassMap), mostWeak_(new QLabel), whoHeading_(new QLabel), who_(new QListWidget),
      progress_(new QProgressBar), reading_(new ClassReading(this))
{
    setObjectName(QStringLiteral("ClassroomWindow"));
    setWindowTitle(QString::fromUtf8(ReportText::Title));

    // The menu is given functions, not bytes. Each reads the window's state when it is called, so
    // it follows the period and the day in force at that moment.
    ReportFiles files{QStringLiteral("クラスの九九のきろく"), journals_,
                      [this](QPagedPaintDevice *d) { printTo(d); }, [this] { return pdf(); },
                      [this] { return png(); }};
    files.csv = [this] { return csv(); };
    // Works from the journals themselves, not from the rows of the model, so it does not need
    // waitUntilRead.
    files.childPages = [this] { return ChildPages::pdf(journals_, period_->period(), today_); };
    addFileMenu(this, files);

    sorted_->setSourceModel(model_);
    // Sorting goes by the model's sort values, not by the text shown: as text, "10" would come
    // before "9".
    sorted_->setSortRole(ClassroomModel::SortRole);
    table_->setObjectName(QStringLiteral("classroom"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    // Starts in the order of the class list, as the name column's sort value is the child's place
    // in it and not the spelling.
    table_->sortByColumn(ClassroomModel::Name, Qt::AscendingOrder);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setTextElideMode(Qt::ElideRight);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(42);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->frozenView()->setTextElideMode(Qt::ElideRight);
    table_->frozenView()->setWordWrap(false);
    // The index belongs to the sorted view, which is the row number openChild expects; it must not
    // be mapped to the model beforehand.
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
                                              "色がこいほど、クラスの多くの子がにがてです。"
                                              "九九をクリックすると、だれがにがてかが出ます"));
    mapNote->setWordWrap(true);
    map_->setAccessibleName(QStringLiteral("九九ごとの、にがてな子の数"));
    whoHeading_->setObjectName(QStringLiteral("whoHeading"));
    whoHeading_->setWordWrap(true);
    whoHeading_->setText(QStringLiteral("九九をえらんでください"));
    who_->setObjectName(QStringLiteral("who"));
    who_->setAccessibleName(QStringLiteral("にがてな子"));
    who_->setToolTip(QStringLiteral("名前をダブルクリックすると、その子のきろくが開きます"));
    // The item carries the path that showWho stored in it, so the right journal opens even when
    // two children are shown under the same name.
    connect(who_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (ReportWindow *w = openJournal(item->data(Qt::UserRole).toString()))
            w->show();
    });
    // Moving by keyboard arrives here. The table reports -1 when no cell is current, which must
    // not reach showWho; cells count from 0 and facts from 1, hence the + 1.
    connect(map_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row >= 0 && column >= 0)
            showWho(row + 1, column + 1);
    });
    // A click on the cell that is already current changes no current cell, so it needs this signal
    // too. A click on another cell runs showWho twice, the second time just building the same list
    // again.
    connect(map_, &QTableWidget::cellClicked, this, [this](int row, int column) { showWho(row + 1, column + 1); });
    auto *whoBox = new QWidget;
    auto *whoLayout = new QVBoxLayout(whoBox);
    whoLayout->setContentsMargins(0, 0, 0, 0);
    whoLayout->addWidget(whoHeading_);
    whoLayout->addWidget(who_, 1);
    auto *mapRow = new QHBoxLayout;
    mapRow->addWidget(map_, 0, Qt::AlignLeft | Qt::AlignTop);
    mapRow->addWidget(whoBox, 1);
    auto *factsLayout = new QVBoxLayout(facts);
    factsLayout->addWidget(mostWeak_);
    factsLayout->addLayout(mapRow, 1);
    factsLayout->addWidget(mapNote);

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

    progress_->setObjectName(QStringLiteral("readingProgress"));
    progress_->setFormat(QStringLiteral("きろくを読んでいます　%v / %m"));
    progress_->setAccessibleName(QStringLiteral("きろくを読んでいます"));
    statusBar()->addWidget(progress_, 1);
    connect(reading_, &ClassReading::rowsRead, this, &ClassroomWindow::showRead);
    // The whole status bar goes away with the progress bar once done reaches total, which gives
    // its height back to the page.
    connect(reading_, &ClassReading::progress, this, [this](int done, int total) {
        progress_->setRange(0, total);
        progress_->setValue(done);
        progress_->setVisible(done < total);
        statusBar()->setVisible(done < total);
    });
    connect(reading_, &ClassReading::finished, this, &ClassroomWindow::showClass);

    // As wide as the table wants, but never larger than the screen (a
    // school's 1366 × 768 laptop included).
    const QScreen *s = screen();
    // The margins leave room for the window's frame. On a free area of 1366 × 768 the size is 1300
    // × 720; with 40 pixels taken by a task bar the height becomes 728 - 48 = 680. Without a
    // screen the laptop's size is assumed.
    const QRect room = s ? s->availableGeometry() : QRect(0, 0, 1366, 768);
    resize(std::min(1300, room.width() - 24), std::min(720, room.height() - 48));

    // Reading starts after the signals of reading_ are connected, so that no row or progress
    // report is missed.
    connect(period_, &PeriodChooser::changed, this, &ClassroomWindow::readAgain);
    readAgain();
}

ClassroomWindow::~ClassroomWindow() = default;

// Counts the journals found, including those that turn out to be unreadable, so it can be larger
// than the number of children showWho counts.
QString ClassroomWindow::heading() const
{
    return QStringLiteral("クラスの%1（%2人）").arg(QString::fromUtf8(ReportText::Title)).arg(journals_.size());
}

// Reads again outright, without relying on the period to change: the time practised this week
// depends on today even when the period's dates stay as they were.
void ClassroomWindow::setToday(const QDate &today)
{
    today_ = today;
    period_->setToday(today);
    readAgain();
}

// Puts the bare names in the model before the reader starts, because showRead fills rows that must
// already be there, and so that figures of the former period do not stand under the new one. The
// class map and the line of weakest facts keep their former contents until showClass runs.
void ClassroomWindow::readAgain()
{
    model_->setRows(unreadRows(journals_));
    fitColumns();
    reading_->start(journals_, period_->period(), today_);
}

// Whatever takes its contents from the model or the widgets calls this first; otherwise a print or
// a CSV could hold half a class. The early return leaves the cursor alone, so each override set
// below is matched by one restore.
void ClassroomWindow::waitUntilRead()
{
    if (!reading_->busy())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    reading_->waitForDone();
    QApplication::restoreOverrideCursor();
}

// Takes a batch of rows as they are read. The reader's count equals the size of the batch just for
// the first one: 5 rows with 5 done fits the columns, a further 3 rows with 8 done does not.
void ClassroomWindow::showRead(const std::vector<ClassRow> &rows)
{
    // The days of every answer, whatever the period, for the date boxes.
    bool wider = false;
    // The span of days only widens and is kept from one period to the next. A child without
    // answers has no valid first day and is passed over, since an invalid date compares as earlier
    // than any real one and would become firstDay_.
    for (const ClassRow &r : rows) {
        if (r.ok() && r.days.first.isValid()) {
            if (!firstDay_.isValid() || r.days.first < firstDay_) {
                firstDay_ = r.days.first;
                wider = true;
            }
            if (!lastDay_.isValid() || r.days.last > lastDay_) {
                lastDay_ = r.days.last;
                wider = true;
            }
        }
        // Outside the test above on purpose: a journal that could not be read must also replace
        // its "よんでいます…" row.
        model_->setRow(r);
    }
    if (wider)
        period_->setHistoryDays(firstDay_, lastDay_);
    // The columns fit the first children read; later ones are cut with "…"
    // until all are read.
    if (reading_->done() == int(rows.size()))
        fitColumns();
}

// Runs when the reading is finished, for what needs the whole class: the map, the line of weakest
// facts, the list for the chosen fact and the final column widths.
void ClassroomWindow::showClass()
{
    const std::vector<ClassRow> &rows = model_->rows();
    map_->setRows(rows);

    const std::array<int, 81> counts = weakCounts(rows);
    std::vector<int> facts(81);
    std::iota(facts.begin(), facts.end(), 0);
    // Sorts places, not counts, so that each count still leads to its fact. Being stable, it
    // leaves equal counts in table order: with 6 children weak on 7×8 and 4 each on 3×8 and 6×7,
    // the line reads 7×8, 3×8, 6×7.
    std::stable_sort(facts.begin(), facts.end(), [&](int a, int b) { return counts[std::size_t(a)] > counts[std::size_t(b)]; });
    QStringList most;
    // The counts fall from here on, so the first zero ends the line; it may name fewer than
    // MostWeakShown facts, or none.
    for (int i : facts) {
        if (most.size() == MostWeakShown || counts[std::size_t(i)] == 0)
            break;
        most << QStringLiteral("%1（%2人）").arg(factName(i)).arg(counts[std::size_t(i)]);
    }
    mostWeak_->setText(most.isEmpty() ? QStringLiteral("この期間に、にがてな九九のある子はいません")
                                      : QStringLiteral("にがてな子が多い九九：") + most.join(QStringLiteral("、")));
    // The chosen fact outlives a change of period, but its list was built from older or partial
    // rows, so it is built again. 25 goes back to 3 and 8.
    if (whoFact_ >= 0)
        showWho(whoFact_ / 9 + 1, whoFact_ % 9 + 1);
    fitColumns();
}

// Measuring comes first, because it sets the widths that the two limits then correct: a name
// column measured at 240 pixels is cut to eight kana plus 16, and a 段 column measured at 40 is
// raised to 66. A width dragged by hand lasts until the next call.
void ClassroomWindow::fitColumns()
{
    table_->resizeColumnsToContents();
    const int nameWidth = table_->fontMetrics().horizontalAdvance(QString(NameChars, QChar(0x3042))) + 16;
    table_->setColumnWidth(ClassroomModel::Name, std::min(table_->columnWidth(ClassroomModel::Name), nameWidth));
    for (int c = ClassroomModel::FirstRow; c < ClassroomModel::Weak; ++c)
        table_->setColumnWidth(c, std::max(table_->columnWidth(c), RowColumnWidth));
}

// Lists the children in the order of the model's rows, whatever column the table is sorted by, and
// remembers the fact so that showClass can refresh the list.
void ClassroomWindow::showWho(int dan, int kake)
{
    whoFact_ = factIndex(dan, kake);
    who_->clear();
    const std::vector<ClassRow> &rows = model_->rows();
    int children = 0;
    // Children whose journal is unread or unreadable are left out of the total as well: of 30
    // journals with 2 unreadable and 5 children weak, the heading says 28人中5人.
    for (const ClassRow &r : rows) {
        if (!r.ok())
            continue;
        ++children;
        const bool weak = std::any_of(r.weak.begin(), r.weak.end(), [&](const WeakFact &w) {
            return w.dan == dan && w.kake == kake;
        });
        if (!weak)
            continue;
        // Made with who_ as its parent, the item adds itself to the list, and the next clear()
        // deletes it.
        auto *item = new QListWidgetItem(r.name, who_);
        item->setData(Qt::UserRole, r.path);
    }
    const QString fact = ReportText::fact(dan, kake);
    // During a reading the numbers would be partial, so the heading says that instead, although
    // the list already holds the weak children read so far.
    whoHeading_->setText(reading_->busy() ? QStringLiteral("%1：きろくを読んでいます…").arg(fact)
                         : who_->count() ? QStringLiteral("%1：%2人中%3人がにがてです").arg(fact).arg(children).arg(who_->count())
                                         : QStringLiteral("%1：%2人中、にがてな子はいません").arg(fact).arg(children));
}

// `row` is a row as sorted on screen, so it is mapped to the model's row before the path is taken.
// A row out of range, -1 included, gives an invalid index and so null.
ReportWindow *ClassroomWindow::openChild(int row)
{
    const QModelIndex shown = sorted_->index(row, 0);
    if (!shown.isValid())
        return nullptr;
    return openJournal(model_->rows()[std::size_t(sorted_->mapToSource(shown).row())].path);
}

// Reads the journal in full on the calling thread, as the row holds figures and not answers. The
// window is returned unshown; it belongs to the class window and deletes itself when closed, so
// the pointer must not be kept beyond that.
ReportWindow *ClassroomWindow::openJournal(const QString &path)
{
    History history = readHistory(path);
    // Copied now, because the next line moves the history away and the title still needs the name.
    const QString name = history.name;
    auto *w = new ReportWindow(std::move(history), this);
    w->setWindowFlag(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("%1 - %2").arg(QString::fromUtf8(ReportText::Title), name));
    const Period p = period_->period();
    // The day goes in before the choice, so that a period counted from today is worked out from
    // the same day as the class view's. Dates picked by hand have to be passed on themselves;
    // other choices are passed as the choice.
    w->periodChooser()->setToday(today_);
    if (period_->choice() == PeriodChooser::Dates)
        w->periodChooser()->setDates(p.from, p.to);
    else
        w->periodChooser()->setChoice(period_->choice());
    return w;
}

// Prints from the sorted view, so the paper has the rows in the order on screen. It waits first,
// since the table, the line of weakest facts and the map are all taken from what the window shows.
void ClassroomWindow::printTo(QPagedPaintDevice *device)
{
    waitUntilRead();
    ClassPaper paper;
    paper.title = heading();
    paper.subtitle = QStringLiteral("期間 %1〜%2　　%3に作成")
                         .arg(ReportText::date(period_->fromBox()->date()), ReportText::date(period_->toBox()->date()),
                              ReportText::date(today_));
    // The same columns as on screen; the names and weak facts whole.
    for (int c = 0; c < sorted_->columnCount(); ++c)
        paper.head << sorted_->headerData(c, Qt::Horizontal).toString();
    // One width per column: these 6, the 9 for the 段 and 1 for the weak facts make 16, the value
    // of ClassroomModel::Columns. A new column needs its width here too.
    paper.widths = {12, 6, 5, 6, 11, 7};
    for (int dan = 1; dan <= 9; ++dan)
        paper.widths << 6;
    paper.widths << 16;
    for (int r = 0; r < sorted_->rowCount(); ++r) {
        const ClassRow &row = model_->rows()[std::size_t(sorted_->mapToSource(sorted_->index(r, 0)).row())];
        std::vector<ClassPaper::Cell> cells;
        for (int c = 0; c < sorted_->columnCount(); ++c) {
            const QModelIndex i = sorted_->index(r, c);
            ClassPaper::Cell cell{i.data().toString(), QColor(), c != ClassroomModel::Name && c != ClassroomModel::Weak};
            const QVariant bg = i.data(Qt::BackgroundRole);
            if (bg.isValid())
                cell.background = bg.value<QBrush>().color();
            // The model's text stops after WeakShown facts, so the full list is put together from
            // the row. An unreadable row keeps the text it has on screen.
            if (c == ClassroomModel::Weak && row.ok()) {
                QStringList weak;
                for (const WeakFact &w : row.weak)
                    weak << QStringLiteral("%1×%2").arg(w.dan).arg(w.kake);
                cell.text = weak.join(QStringLiteral("、"));
            }
            cells.push_back(cell);
        }
        paper.rows.push_back(std::move(cells));
    }
    for (Level level : {Level::Quick, Level::Slow, Level::NotKnown, Level::None}) {
        paper.legend << (ReportText::levelMark(level) + QLatin1Char(' ') + ReportText::levelName(level)).trimmed();
        paper.legendColors << ReportText::levelColor(level);
    }
    paper.mapTitle = QStringLiteral("九九ごとの、にがてな子の数");
    paper.mapNote = mostWeak_->text();
    // Copies the map's cells as they are, text and colour. The items are used without a test for
    // null, so the map must hold one in each of its 81 cells.
    for (int i = 0; i < 81; ++i) {
        const QTableWidgetItem *cell = map_->item(i / 9, i % 9);
        paper.map[std::size_t(i)] = ClassPaper::Cell{cell->text(), cell->background().color(), true};
    }
    paper.print(device);
}

// Has no wait of its own: printTo does it when the document is drawn.
QByteArray ClassroomWindow::pdf()
{
    return ReportDocument::pdf(heading(), [this](QPagedPaintDevice *d) { printTo(d); });
}

// A picture of the page as it stands: the tab in front, scrolled as it is, without the menu bar
// and the status bar, which lie outside page_.
QByteArray ClassroomWindow::png()
{
    waitUntilRead();
    return ReportDocument::png(page_->grab().toImage());
}

// Not affected by the sorting on screen, as classCsv puts the rows in the order of the class list.
QByteArray ClassroomWindow::csv()
{
    waitUntilRead();
    return classCsv(model_->rows());
}

// The bytes are made before writeTarget is called, so the wait for the journals happens even when
// the target is then refused. The same holds for the two below.
QString ClassroomWindow::savePdf(const QString &path) { return writeTarget(path, journals_, pdf()); }

QString ClassroomWindow::savePng(const QString &path) { return writeTarget(path, journals_, png()); }

QString ClassroomWindow::saveCsv(const QString &path) { return writeTarget(path, journals_, csv()); }

// The new window has no parent, so it stays open when `window` is closed, and it deletes itself on
// closing. Cancelling the dialog gives an empty folder and opens nothing.
void openClassFolder(QMainWindow *window)
{
    QString offered = Settings().classFolder();
    // The folder in the settings may have been moved or be on a drive that is not connected; the
    // documents folder is offered then.
    if (offered.isEmpty() || !QFileInfo(offered).isDir())
        offered = documentsFolder();
    const QString folder = QFileDialog::getExistingDirectory(window, QStringLiteral("クラスのフォルダをひらく"), offered);
    if (folder.isEmpty())
        return;
    auto *w = new ClassroomWindow(folder);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->raise();
    w->activateWindow();
}
