// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/reportwindow.h"

#include "journal/history.h"
#include "report/calendar.h"
#include "report/childrendialog.h"
#include "report/daycharts.h"
#include "report/factgrid.h"
#include "report/filemenu.h"
#include "report/targetcheck.h"
#include "report/periodchooser.h"
#include "report/sessionmodel.h"
#include "report/speech.h"
#include "report/texts.h"
#include "settings/settings.h"

#include <QBuffer>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QTreeView>
#include <QVBoxLayout>

using ReportDocument::escape;

namespace {

// The bold font set for the title passes down to the widgets inside the box, which is why they go
// through plain().
QGroupBox *group(const QString &title, const QString &spoken, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setAccessibleName(spoken);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

// Children of a group box keep the normal font.
template <typename W> W *plain(W *w)
{
    // Setting the weight explicitly makes it hold when the widget is put into a bold group box
    // later, as happens to those made without a parent.
    QFont f = w->font();
    f.setBold(false);
    w->setFont(f);
    return w;
}

QLabel *note(QWidget *parent)
{
    auto *label = plain(new QLabel(parent));
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
    label->setPalette(p);
    return label;
}

// Text and reading are set in one call so that they cannot drift apart when refresh() changes a
// note.
void setNote(QLabel *label, const QString &text, const QString &spoken)
{
    label->setText(text);
    label->setAccessibleName(spoken);
}

// A line of text the keyboard stops at, so that a screen reader reads it
// when Tab comes to it.
QLabel *readable(const QString &name, QWidget *parent)
{
    auto *label = plain(new QLabel(parent));
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFocusPolicy(Qt::TabFocus);
    // A frame shows where the keys are; kept as a clear one meanwhile, so
    // that nothing moves as the focus comes and goes.
    label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid transparent; }"
                                        " QLabel:focus { border: 1px dotted palette(text); }"));
    return label;
}

// A list that shows all its lines, wrapped to its width, without selection;
// Tab comes to it and the arrow keys read its lines.
QListWidget *lines(const QString &name, const QString &spoken, QWidget *parent)
{
    auto *list = plain(new QListWidget(parent));
    list->setObjectName(name);
    list->setAccessibleName(spoken);
    list->setWordWrap(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::StrongFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

void addLine(QListWidget *list, const QString &text, const QString &spoken)
{
    // An item made with the list as its parent is appended to it and owned by it.
    auto *item = new QListWidgetItem(text, list);
    item->setData(Qt::AccessibleTextRole, spoken);
}

// Used both for the group boxes on screen and for the headings paper() writes, so the two keep the
// same titles.
const char *const HeadTitle = "まとめ";
const char *const GridTitle = "九九の表";
const char *const TrendTitle = "2週間前とくらべて";
const char *const WeakTitle = "まだにがてな九九";
const char *const ChartsTitle = "日ごとのきろく";
const char *const SessionsTitle = "練習したとき";

QString nextStepText(const NextStep &step) { return QStringLiteral("つぎに：") + ReportText::nextStep(step); }
QString quickTrendText(const std::vector<QuickCount> &weeks)
{
    return QStringLiteral("すらすらの数（週のおわりごと）：") + ReportText::quickTrend(weeks);
}

} // namespace

// Builds the widgets once; refresh() fills them, at the end and after each change of period.
// Members are initialised in the order they are declared, so page_, headBox_ and gridBox_ must be
// declared before the widgets that take them as parents. Widgets made here without a parent get
// one from the layout they are added to.
ReportWindow::ReportWindow(History history, QWidget *parent)
    : QMainWindow(parent), history_(std::move(history)), page_(new QWidget), top_(nullptr), side_(new QWidget(page_)),
      heading_(new QLabel(page_)), summary_(new QLabel(page_)), period_(new PeriodChooser(page_, true)),
      headBox_(group(QString::fromUtf8(HeadTitle), QStringLiteral("まとめ"), page_)),
      headline_(readable(QStringLiteral("headline"), headBox_)), headlineRest_(plain(new QLabel(headBox_))),
      quickTrend_(plain(new QLabel(headBox_))), nextStep_(readable(QStringLiteral("nextStep"), headBox_)),
      gridBox_(group(QString::fromUtf8(GridTitle), QStringLiteral("くくの ひょう"), page_)), tableNote_(note(gridBox_)),
      grid_(plain(new FactGrid)), legend_(plain(new QLabel(gridBox_))), levelRule_(note(gridBox_)),
      trendNote_(nullptr), trend_(lines(QStringLiteral("trend"), QStringLiteral("2しゅうかん まえと くらべて"), nullptr)),
      weak_(lines(QStringLiteral("weak"), QStringLiteral("まだ にがてな くく"), nullptr)),
      calendar_(plain(new PracticeCalendar)), calendarNote_(nullptr), charts_(plain(new DayCharts)),
      practice_(plain(new QLabel)), sessions_(plain(new QTreeView)), sessionModel_(new SessionModel(this))
{
    setObjectName(QStringLiteral("ReportWindow"));
    // A name from a file's name (a journal on a share) shown as the settings'
    // names are: nothing in it turns the text about or breaks the line.
    history_.name = Settings::shownName(history_.name);
    // Titled with the child's name, as its paper and the files it offers are.
    setWindowTitle(ReportText::heading(history_.name));
    // The child's reading (よみ), where the settings file keeps one, is what
    // a screen reader should say of a name in kanji; the name is said as
    // written until then.
    setAccessibleName(ReportSpeech::heading(history_.name));
    // Closing the window only hides it; whoever made it still owns it and can show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Counted once over the whole history. refresh() picks the days it needs from here, and
    // practice() uses the full list for figures that do not depend on the period.
    allDays_ = dayTallies(history_, Period{});
    span_ = answerDays(history_);

    // The functions run when they are called, not now, so a file or a print has the period shown
    // at that moment.
    ReportFiles files{ReportText::heading(history_.name),
                      {history_.path},
                      [this](QPagedPaintDevice *d) { printTo(d); },
                      [this] { return pdf(); },
                      [this] { return png(); }};
    files.csv = [this] { return csv(); };
    addFileMenu(this, files);
    addChildrenMenu(this);

    page_->setObjectName(QStringLiteral("page"));
    page_->setAutoFillBackground(true);
    heading_->setObjectName(QStringLiteral("heading"));
    heading_->setText(ReportText::heading(history_.name));
    heading_->setAccessibleName(ReportSpeech::heading(history_.name));
    QFont big = heading_->font();
    // Scaled from the inherited size, so it follows the user's font: 10 points become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    heading_->setFont(big);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setWordWrap(true);
    // Plain text, so that a "<" in the line is shown and not read as markup.
    summary_->setTextFormat(Qt::PlainText);

    // What a parent wants first.
    QFont large = headline_->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    large.setBold(true);
    headline_->setFont(large);
    headlineRest_->setObjectName(QStringLiteral("headlineRest"));
    quickTrend_->setObjectName(QStringLiteral("quickTrend"));
    quickTrend_->setWordWrap(true);
    QFont step = nextStep_->font();
    step.setBold(true);
    nextStep_->setFont(step);
    auto *headLayout = new QVBoxLayout(headBox_);
    headLayout->addWidget(headline_);
    headLayout->addWidget(headlineRest_);
    headLayout->addWidget(quickTrend_);
    headLayout->addWidget(nextStep_);

    auto *gridLayout = new QVBoxLayout(gridBox_);
    tableNote_->setObjectName(QStringLiteral("tableNote"));
    gridLayout->addWidget(tableNote_);
    gridLayout->addWidget(grid_);
    legend_->setObjectName(QStringLiteral("legend"));
    // The window and the paper ask for different forms of the legend: true here, false in paper().
    legend_->setText(ReportDocument::legendHtml(true));
    legend_->setAccessibleName(QStringLiteral("いろの いみ"));
    gridLayout->addWidget(legend_);
    levelRule_->setObjectName(QStringLiteral("levelRule"));
    setNote(levelRule_, ReportText::levelRule(), ReportSpeech::levelRule());
    gridLayout->addWidget(levelRule_);
    // Measured after the grid, legend and notes are in the layout, as the hint depends on them.
    // The limit sends the extra width of a large window to the lists beside the grid.
    gridBox_->setMaximumWidth(gridBox_->sizeHint().width() + 40);

    QGroupBox *trendBox = group(QString::fromUtf8(TrendTitle), QStringLiteral("2しゅうかん まえと くらべて"), page_);
    auto *trendLayout = new QVBoxLayout(trendBox);
    // Made here and not in the initialiser list because its parent box exists only now;
    // calendarNote_ below is the same.
    trendNote_ = note(trendBox);
    trendNote_->setObjectName(QStringLiteral("trendNote"));
    trendLayout->addWidget(trendNote_);
    trendLayout->addWidget(trend_);

    QGroupBox *weakBox = group(QString::fromUtf8(WeakTitle), QStringLiteral("まだ にがてな くく"), page_);
    auto *weakLayout = new QVBoxLayout(weakBox);
    QLabel *weakNote = note(weakBox);
    setNote(weakNote, ReportText::weakRule(), ReportSpeech::weakRule());
    weakLayout->addWidget(weakNote);
    weakLayout->addWidget(weak_, 1);
    // A fact and its reverse share one entry: the colours tell entries apart.
    weak_->setAlternatingRowColors(true);

    auto *side = new QVBoxLayout(side_);
    side->setContentsMargins(0, 0, 0, 0);
    // The trend box keeps its height and the weak facts, with stretch 1, take what is left.
    side->addWidget(trendBox);
    side->addWidget(weakBox, 1);
    // The grid keeps its size: the page scrolls rather than hide a column.
    grid_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A plain QBoxLayout rather than a QHBoxLayout, as arrange() turns its direction.
    top_ = new QBoxLayout(QBoxLayout::LeftToRight);
    top_->addWidget(gridBox_, 0, Qt::AlignTop);
    top_->addWidget(side_, 1);

    QGroupBox *chartBox = group(QString::fromUtf8(ChartsTitle), QStringLiteral("ひごとの きろく"), page_);
    auto *chartLayout = new QHBoxLayout(chartBox);
    auto *calendarColumn = new QVBoxLayout;
    calendarNote_ = note(chartBox);
    calendarNote_->setObjectName(QStringLiteral("calendarNote"));
    calendarColumn->addWidget(calendarNote_);
    calendarColumn->addWidget(calendar_);
    practice_->setObjectName(QStringLiteral("practice"));
    practice_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    practice_->setWordWrap(true);
    // Tab stops here so that a screen reader reads the figures, set as the accessible name in
    // refresh().
    practice_->setFocusPolicy(Qt::TabFocus);
    calendarColumn->addWidget(practice_);
    calendarColumn->addStretch(1);
    chartLayout->addLayout(calendarColumn);
    chartLayout->addWidget(charts_, 1);

    QGroupBox *sessionBox = group(QString::fromUtf8(SessionsTitle), QStringLiteral("れんしゅうした とき"), page_);
    auto *sessionLayout = new QVBoxLayout(sessionBox);
    sessions_->setObjectName(QStringLiteral("sessions"));
    sessions_->setAccessibleName(QStringLiteral("れんしゅうした とき"));
    sessions_->setModel(sessionModel_);
    sessions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sessions_->header()->setStretchLastSection(false);
    // Lets the view take one row's height for all rows instead of measuring each, which matters
    // with thousands of sessions.
    sessions_->setUniformRowHeights(true);
    sessions_->setMinimumHeight(260);
    // Widths from the longest texts, not from every row: a long history has
    // thousands of sessions.
    const QFontMetrics fm(sessions_->font());
    const int pad = fm.horizontalAdvance(QStringLiteral("　　"));
    // The first column gets twice the padding, as the tree draws its indent and arrows there.
    sessions_->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("2026年12月30日（水）")) + 2 * pad);
    sessions_->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("23:59〜23:59（とちゅうまで）")) + pad);
    // From Answers on, the columns are sized by their headings.
    for (int c = SessionModel::Answers; c < SessionModel::Columns; ++c)
        sessions_->setColumnWidth(c, fm.horizontalAdvance(sessionModel_->headerData(c, Qt::Horizontal).toString()) + pad);
    sessionLayout->addWidget(sessions_);

    auto *layout = new QVBoxLayout(page_);
    layout->addWidget(heading_);
    layout->addWidget(summary_);
    layout->addWidget(period_);
    layout->addWidget(headBox_);
    layout->addLayout(top_);
    layout->addWidget(chartBox);
    layout->addWidget(sessionBox);

    auto *scroll = new QScrollArea(this);
    scroll->setWidget(page_);
    scroll->setWidgetResizable(true);
    // The viewport is watched, not the scroll area, because its width is what the page really gets
    // once a scroll bar has taken its part.
    scroll->viewport()->installEventFilter(this);
    setCentralWidget(scroll);
    // As large as it is meant to be, but never larger than the screen.
    QSize size(1180, 900);
    // The 40 and 60 leave room around the window. A screen with 1280×800 free gives 1180×740: the
    // width fits as it is, the height is cut.
    if (const QScreen *s = screen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(40, 60));
    resize(size);

    // The history's days must be known before 「ぜんぶ」 can show them. This call emits nothing, so the
    // first filling is the explicit refresh() below.
    period_->setHistoryDays(span_.first, span_.last);
    connect(period_, &PeriodChooser::changed, this, &ReportWindow::refresh);
    refresh();
}

bool ReportWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the scroll area's viewport alone, so the cast to QWidget holds.
    // The event is passed on, since the viewport still has to handle its own resize.
    if (event->type() == QEvent::Resize)
        arrange(static_cast<QWidget *>(watched)->width());
    return QMainWindow::eventFilter(watched, event);
}

// On a narrow window (a small screen, or at 200 %) the trend and the weak
// facts go below the grid instead of being squeezed beside it.
void ReportWindow::arrange(int width)
{
    // The sample line is measured in the list's own font, so a larger font raises the width
    // needed. With a grid of 600, a sample of 400 and a spacing of 6, needed is 600 + 400 + 24 +
    // 40 = 1064: at 1064 the lists stand beside the grid, at 1063 below it.
    const QFontMetrics fm(weak_->font());
    const int side = fm.horizontalAdvance(QStringLiteral("8×7＝56　まちがいが多い・時間がかかる（さいごの5回"));
    const int needed = gridBox_->sizeHint().width() + side + 4 * page_->layout()->spacing() + 40;
    top_->setDirection(width >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// Recomputes everything shown from the period chosen. The order matters: days_, table_ and
// picture_ come first because the rest is derived from them, and the charts must have their days
// before practice() reads them back. paper() later copies the texts set here, so a text left stale
// would be printed stale.
void ReportWindow::refresh()
{
    // Today comes from the chooser, not from the clock, so that setToday() governs the whole
    // report.
    const QDate today = period_->today();
    const bool now = period_->choice() == PeriodChooser::Now;
    days_ = period_->period();
    // 「いま」 judges each fact by all its answers up to today; a period by
    // the period's answers only, and so does everything that follows from
    // the table.
    table_ = now ? Period{QDate(), today} : days_;
    picture_ = summarizeRecent(history_, table_);
    // The day the comparisons count back from: the table's last day, or
    // for ぜんぶ today (or a later day a clock set back gave).
    const QDate end = table_.to.isValid() ? table_.to
        : span_.last.isValid()            ? std::max(today, span_.last)
                                          : today;

    // Tested before the empty case: a history that could not be read may have no answers either,
    // and must not be announced as one that has not begun.
    if (!history_.ok()) {
        summary_->setText(ReportText::unreadable(history_));
        summary_->setAccessibleName(QStringLiteral("きろくを よめません"));
    } else if (history_.answers.empty()) {
        summary_->setText(QStringLiteral("まだきろくがありません。九九をおぼえよう！で答えると、ここに出ます"));
        summary_->setAccessibleName(QStringLiteral("まだ きろくが ありません"));
    } else if (now) {
        summary_->setText(ReportText::nowLine(picture_, days_));
        summary_->setAccessibleName(ReportSpeech::nowLine(picture_, days_));
    } else {
        const Summary period = summarize(history_, days_);
        summary_->setText(ReportText::periodLine(period));
        summary_->setAccessibleName(ReportSpeech::periodLine(period));
    }
    // Entries a damaged or crafted journal holds outside what the program writes.
    if (history_.skipped) {
        // Added to whichever line was chosen above, in text and reading alike, so it has to come
        // after all the branches.
        summary_->setText(summary_->text() + QStringLiteral("（使えない記録 %1件はとばしました）").arg(history_.skipped));
        summary_->setAccessibleName(summary_->accessibleName()
                                    + QStringLiteral("。つかえない きろく %1けんは とばしました").arg(history_.skipped));
    }

    // The headline: すらすら of 81, against a week before within the same
    // answers, week by week, and what to do next.
    const LevelCounts counts = levelCounts(picture_);
    // A period must reach back to a week before end, or nothing is left to compare with. The 7
    // days ending on 10 May start on 4 May, after 3 May, so there is no comparison; the 30 days
    // start on 11 April and are compared with 11 April to 3 May.
    const bool weekBack = !table_.from.isValid() || table_.from <= end.addDays(-7);
    // The earlier count keeps the same first day and only ends sooner. -1 tells the texts that
    // there is no earlier figure, which 0 could not, being a real count.
    const int weekAgo = weekBack ? levelCounts(summarizeRecent(history_, Period{table_.from, end.addDays(-7)}))[Level::Quick] : -1;
    headline_->setText(ReportText::headline(counts, weekAgo));
    headline_->setAccessibleName(ReportSpeech::headline(counts, weekAgo));
    headlineRest_->setText(ReportText::headlineRest(counts));
    headlineRest_->setAccessibleName(ReportSpeech::headlineRest(counts));
    // One week fewer is asked for because the present state is added as the last point. It takes
    // its number from counts, so the line ends on the same figure as the headline.
    std::vector<QuickCount> weeks = quickByWeek(history_, Period{table_.from, end}, TrendWeeks - 1);
    weeks.push_back(QuickCount{end, counts[Level::Quick]});
    quickTrend_->setText(quickTrendText(weeks));
    quickTrend_->setAccessibleName(ReportSpeech::quickTrend(weeks));
    // A single point shows no course over time. paper() checks this visibility too, and leaves the
    // line out with it.
    quickTrend_->setVisible(weeks.size() > 1);
    // One list serves both the advice and the box of weak facts below, so they cannot disagree.
    const std::vector<WeakFact> weak = weakFacts(picture_);
    const NextStep step = ::nextStep(picture_, weak);
    nextStep_->setText(nextStepText(step));
    nextStep_->setAccessibleName(QStringLiteral("つぎに、") + ReportSpeech::nextStep(step));

    setNote(tableNote_, ReportText::tablePeriod(table_), ReportSpeech::tablePeriod(table_));
    grid_->setSummary(picture_);

    trend_->clear();
    // The same test as for the headline, but TrendDays back: a period that starts later has no
    // earlier state to set against this one.
    const bool comparable = !table_.from.isValid() || table_.from <= end.addDays(-TrendDays);
    if (comparable) {
        setNote(trendNote_, ReportText::trendRule(table_), ReportSpeech::trendRule(table_));
        // Both states start on the same day, so the difference comes only from the answers of the
        // last TrendDays days.
        const Summary before = summarizeRecent(history_, Period{table_.from, end.addDays(-TrendDays)});
        // Always nine lines, even for rows without answers; the fixed height below counts on that.
        for (int dan = 1; dan <= 9; ++dan) {
            const LevelCounts b = rowCounts(before, dan), n = rowCounts(picture_, dan);
            addLine(trend_, ReportText::trendLine(dan, b, n), ReportSpeech::trendLine(dan, b, n));
        }
    } else {
        setNote(trendNote_, ReportText::noTrend(), ReportSpeech::noTrend());
    }
    trend_->setVisible(comparable);
    // Room for nine lines as tall as the first, both frames and 4 pixels to spare. Skipped when
    // there is no comparison, as an empty list has no row to measure.
    if (comparable)
        trend_->setFixedHeight(trend_->sizeHintForRow(0) * 9 + 2 * trend_->frameWidth() + 4);

    weak_->clear();
    for (const WeakFact &w : weak) {
        // A reverse is joined to the entry before it, text and reading both, so 3×8 and 8×3 make
        // one item of two lines. This relies on weakFacts() placing the pair together and never
        // marking the first fact, for which there would be no item to extend.
        if (w.reverseOfPrevious) {
            QListWidgetItem *last = weak_->item(weak_->count() - 1);
            last->setText(last->text() + QLatin1Char('\n') + ReportText::weakLine(w));
            last->setData(Qt::AccessibleTextRole,
                          last->data(Qt::AccessibleTextRole).toString() + QStringLiteral("。") + ReportSpeech::weakLine(w));
        } else {
            addLine(weak_, ReportText::weakLine(w), ReportSpeech::weakLine(w));
        }
    }
    // No weak fact is good news only when every fact has been judged.
    if (weak.empty() && picture_.all.answers > 0)
        addLine(weak_, ReportText::noWeakFacts(counts), ReportSpeech::noWeakFacts(counts));

    // The charts and the calendar cover the days chosen; for ぜんぶ, the
    // days with answers.
    std::vector<DayTally> days;
    // Keeps the order of allDays_. The first and last elements are used below as the ends of the
    // span, so that list has to run from the oldest day to the newest.
    for (const DayTally &d : allDays_)
        if (days_.contains(d.day))
            days.push_back(d);
    // Each end is settled by itself: the period's limit, else the outermost day with answers, else
    // today. An empty history under ぜんぶ thus gives the single day today.
    const QDate first = days_.from.isValid() ? days_.from : (days.empty() ? today : days.front().day);
    const QDate last = days_.to.isValid() ? days_.to : (days.empty() ? today : days.back().day);
    charts_->setDays(days, first, last);
    calendar_->setDays(days, first, last);
    // Asked only after setDays(), which decides whether the span was too long for the calendar.
    // The note then says that only the last weeks are shown.
    if (calendar_->cut())
        setNote(calendarNote_,
                QStringLiteral("れんしゅうした日（さいごの%1週）").arg(PracticeCalendar::MostWeeks),
                QStringLiteral("れんしゅうした ひ、さいごの %1しゅう").arg(PracticeCalendar::MostWeeks));
    else
        setNote(calendarNote_, QStringLiteral("れんしゅうした日"), QStringLiteral("れんしゅうした ひ"));
    // Must follow charts_->setDays(), since practice() takes the range of its weeks from the
    // charts.
    const Practice figures = practice();
    practice_->setText(practiceHtml(figures));
    practice_->setAccessibleName(practiceSpoken(figures));

    sessionModel_->setSessions(sessions(history_, days_));
}

// Time on task: the days in a row up to today, today's minutes and the last
// seven days' (whatever the period, and said so), and each week of the
// days shown, labelled with the days of it they cover.
ReportWindow::Practice ReportWindow::practice() const
{
    const QDate today = period_->today();
    Practice p;
    p.daysInARow = daysInARow(allDays_, today);
    for (const DayTally &d : allDays_) {
        if (d.day == today)
            p.todayMs = d.tally.spentMs;
        // The seven days include today: on 10 May they are 4 to 10 May. A day later than today,
        // left by a clock that was once ahead, is not counted.
        if (d.day > today.addDays(-7) && d.day <= today) {
            p.weekMs += d.tally.spentMs;
            ++p.weekDays;
        }
    }
    // All days are handed over and the charts' range sets the limits, so the weeks match what the
    // charts show, and at most ShownWeeks of them are asked for.
    p.weeks = weekTallies(allDays_, charts_->firstDay(), charts_->lastDay(), ShownWeeks);
    return p;
}

QString ReportWindow::practiceHtml(const Practice &p)
{
    // The arg() calls fill the lowest numbers still open, so their order has to follow the text:
    // the days in a row, then both times in one call, then the days practised.
    QString html = QStringLiteral("<p><b>きょうまで</b>（えらんだ期間にかかわらず）<br>連続日数　%1日<br>きょう　%2<br>"
                                  "この7日間　%3（練習した日 %4日）</p>")
                       .arg(p.daysInARow)
                       .arg(ReportText::minutes(p.todayMs), ReportText::minutes(p.weekMs))
                       .arg(p.weekDays);
    if (!p.weeks.empty()) {
        html += QStringLiteral("<p><b>週ごと</b>（月曜から日曜。グラフの日だけ）");
        // The texts put into the markup are escaped here, as the label and the paper both read the
        // result as HTML.
        for (const WeekTally &w : p.weeks)
            html += QStringLiteral("<br>") + escape(ReportText::weekLine(w));
        html += QStringLiteral("</p>");
    }
    return html + QStringLiteral("<p><small>%1</small></p>").arg(escape(ReportText::timeRule()));
}

QString ReportWindow::practiceSpoken(const Practice &p)
{
    // The same figures as practiceHtml() in the same order, without markup. A figure added to one
    // belongs in the other as well.
    QString text = QStringLiteral("きょうまで、れんぞく %1にち。きょう %2。この なのかかん %3、れんしゅうした ひ %4にち")
                       .arg(p.daysInARow)
                       .arg(ReportSpeech::minutes(p.todayMs), ReportSpeech::minutes(p.weekMs))
                       .arg(p.weekDays);
    for (const WeekTally &w : p.weeks)
        text += QStringLiteral("。") + ReportSpeech::weekLine(w);
    return text + QStringLiteral("。") + ReportSpeech::timeRule();
}

// Lays out the report from what the window holds: the labels, lists, charts and session model as
// refresh() last left them. The picture flag only shortens the list of sessions; all else is the
// same for print, PDF and image.
ReportDocument::Paper ReportWindow::paper(bool picture) const
{
    ReportDocument::Paper paper;
    const auto h3 = [](const char *title) { return QStringLiteral("<h3>%1</h3>").arg(QString::fromUtf8(title)); };
    paper.addHtml(QStringLiteral("<h2>%1</h2><p>%2<br>%3</p>")
                      .arg(escape(heading_->text()), escape(ReportText::madeOn(period_->today())),
                           escape(summary_->text())));
    // The paragraph opened here stays open across the optional weekly line and is closed together
    // with the next step.
    QString head = h3(HeadTitle) + QStringLiteral("<p><big><b>%1</b></big><br>%2").arg(escape(headline_->text()),
                                                                                        escape(headlineRest_->text()));
    // isVisibleTo(page_) asks whether the line was hidden on purpose. isVisible() would be false
    // for every widget while the window is not shown, and the line would be missing from the
    // paper.
    if (quickTrend_->isVisibleTo(page_))
        head += QStringLiteral("<br>") + escape(quickTrend_->text());
    paper.addHtml(head + QStringLiteral("<br><b>%1</b></p>").arg(escape(nextStep_->text())), false, true);

    paper.addHtml(h3(GridTitle) + QStringLiteral("<p>%1</p>").arg(escape(tableNote_->text())), true, true);
    paper.addHtml(ReportDocument::gridHtml(picture_) + ReportDocument::legendHtml(false)
                  + QStringLiteral("<p>%1</p>").arg(escape(levelRule_->text())));

    QString trend = h3(TrendTitle) + QStringLiteral("<p>%1").arg(escape(trendNote_->text()));
    if (trend_->isVisibleTo(page_)) {
        trend += QStringLiteral("<br>");
        // Three rows of the table to a line: the break comes after i = 2, 5 and 8, a wide space
        // after the others.
        for (int i = 0; i < trend_->count(); ++i)
            trend += escape(trend_->item(i)->text()) + (i % 3 == 2 ? QStringLiteral("<br>") : QStringLiteral("　　"));
    }
    paper.addHtml(trend + QStringLiteral("</p>"), false, true);

    paper.addHtml(h3(WeakTitle) + QStringLiteral("<p>%1</p>").arg(escape(ReportText::weakRule())), true, true);
    // One paragraph per entry, so a fact joined with its reverse stays together.
    for (int i = 0; i < weak_->count(); ++i)
        paper.addHtml(QStringLiteral("<p>%1</p>").arg(escape(weak_->item(i)->text())));

    // The calendar and both charts on one picture each, so that no page
    // holds a heading alone.
    paper.addHtml(h3(ChartsTitle) + QStringLiteral("<p>%1</p>").arg(escape(calendarNote_->text())), true, true);
    paper.addHtml(calendar_->html(), true);
    // Drawn anew at the paper's width, whatever the window's size. The height is passed in
    // device-independent units, since the image may hold more pixels than that.
    const QImage charts = charts_->picture(ReportDocument::Paper::Width);
    paper.addImage(charts, charts.deviceIndependentSize().height());
    paper.addHtml(practice_->text());

    paper.addHtml(h3(SessionsTitle), true, true);
    const QAbstractItemModel *m = sessionModel_;
    QStringList head2;
    for (int c = 0; c < m->columnCount(); ++c)
        head2 << m->headerData(c, Qt::Horizontal).toString();
    // One share of the width for each column, adding up to 1. A column added to the model needs a
    // share here too.
    paper.beginTable(head2, {0.27, 0.27, 0.13, 0.11, 0.22}, SessionModel::Answers);
    // Reads one row as text, at either level: an invalid parent gives a session, a session's index
    // gives the rows under it.
    const auto cells = [m](const QModelIndex &parent, int r) {
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->index(r, c, parent).data().toString();
        return out;
    };
    // An image is a single sheet that would grow with the history, so it stops at PictureSessions;
    // print and PDF take every session.
    const int shown = picture ? qMin(m->rowCount(), PictureSessions) : m->rowCount();
    for (int i = 0; i < shown; ++i) {
        paper.addRow(cells(QModelIndex(), i));
        const QModelIndex session = m->index(i, 0);
        // The rows under a session are written whether or not it is opened in the window, as they
        // come from the model and not from the view.
        for (int j = 0; j < m->rowCount(session); ++j)
            paper.addRow(cells(session, j), 2);
    }
    // Says how many sessions were left out: if the limit were 100, a history of 130 would give 30.
    // Print and PDF leave out none, so the line does not appear there.
    if (shown < m->rowCount())
        paper.addHtml(QStringLiteral("<p>ほかに%1（ぜんぶは印刷かPDFで）</p>").arg(ReportText::count(m->rowCount() - shown)));
    return paper;
}

void ReportWindow::printTo(QPagedPaintDevice *device) const { paper(false).print(device); }

QByteArray ReportWindow::pdf() const
{
    // Goes through printTo(), so the PDF and the printed report have the same content.
    return ReportDocument::pdf(heading_->text(), [this](QPagedPaintDevice *d) { printTo(d); });
}

QByteArray ReportWindow::png() const { return ReportDocument::png(paper(true).image()); }

QByteArray ReportWindow::csv() const
{
    // Exports from the journal at history_.path, not from the data in memory, and without regard
    // to the period chosen. The buffer has to be open before anything can be written to it.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QString error;
    // A failed export gives an empty array, even if some bytes had already been written; the error
    // text is not passed on.
    return exportCsv(history_.path, bytes, &error) ? bytes.data() : QByteArray();
}

// The PDF is finished in memory before writeTarget() is called, so nothing is written while pages
// are still being laid out. The journal's path goes along, as it does for the file menu.
QString ReportWindow::savePdf(const QString &path) const { return writeTarget(path, {history_.path}, pdf()); }

QString ReportWindow::savePng(const QString &path) const { return writeTarget(path, {history_.path}, png()); }
