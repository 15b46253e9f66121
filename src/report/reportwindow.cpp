#include "report/reportwindow.h"

#include "report/childrendialog.h"
#include "report/daycharts.h"
#include "report/factgrid.h"
#include "report/filemenu.h"
#include "report/targetcheck.h"
#include "report/periodchooser.h"
#include "report/sessionmodel.h"
#include "report/texts.h"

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

QGroupBox *group(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

// Children of a group box keep the normal font.
template <typename W> W *plain(W *w)
{
    QFont f = w->font();
    f.setBold(false);
    w->setFont(f);
    return w;
}

QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = plain(new QLabel(text, parent));
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
    label->setPalette(p);
    return label;
}

// A list that shows all its lines, wrapped to its width, without selection.
QListWidget *lines(const QString &name, QWidget *parent)
{
    auto *list = plain(new QListWidget(parent));
    list->setObjectName(name);
    list->setWordWrap(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QString gridTitle(Rule rule)
{
    return rule == Rule::Recent ? QStringLiteral("九九の表（いま）") : QStringLiteral("九九の表（えらんだ期間）");
}

const char *const TrendTitle = "2週間前とくらべて";
const char *const WeakTitle = "まだにがてな九九";
const char *const ChartsTitle = "日ごとのきろく";
const char *const SessionsTitle = "練習したとき";

} // namespace

ReportWindow::ReportWindow(History history, QWidget *parent)
    : QMainWindow(parent), history_(std::move(history)), page_(new QWidget), top_(nullptr), side_(new QWidget(page_)),
      heading_(new QLabel(page_)),
      summary_(new QLabel(page_)), period_(new PeriodChooser(page_, true)), gridBox_(group(QString(), page_)),
      gridRule_(note(QString(), gridBox_)), grid_(plain(new FactGrid)), legend_(plain(new QLabel(gridBox_))),
      trend_(lines(QStringLiteral("trend"), nullptr)), weak_(lines(QStringLiteral("weak"), nullptr)),
      charts_(plain(new DayCharts)), practice_(plain(new QLabel)), sessions_(plain(new QTreeView)),
      sessionModel_(new SessionModel(this))
{
    setObjectName(QStringLiteral("ReportWindow"));
    setWindowTitle(QString::fromUtf8(ReportText::Title));
    setAttribute(Qt::WA_DeleteOnClose, false);
    allDays_ = dayTallies(history_, Period{});

    addFileMenu(this, ReportFiles{ReportText::heading(history_.name),
                                  {history_.path},
                                  [this](QPagedPaintDevice *d) { printTo(d); },
                                  [this] { return pdf(); }, [this] { return png(); }});
    addChildrenMenu(this);

    page_->setObjectName(QStringLiteral("page"));
    page_->setAutoFillBackground(true);
    heading_->setObjectName(QStringLiteral("heading"));
    heading_->setText(ReportText::heading(history_.name));
    QFont big = heading_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    heading_->setFont(big);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setWordWrap(true);

    auto *gridLayout = new QVBoxLayout(gridBox_);
    gridLayout->addWidget(gridRule_);
    gridLayout->addWidget(grid_);
    legend_->setObjectName(QStringLiteral("legend"));
    gridLayout->addWidget(legend_);
    gridRule_->setObjectName(QStringLiteral("gridRule"));

    QGroupBox *trendBox = group(QString::fromUtf8(TrendTitle), page_);
    auto *trendLayout = new QVBoxLayout(trendBox);
    trendLayout->addWidget(note(ReportText::trendRule(), trendBox));
    trendLayout->addWidget(trend_);

    QGroupBox *weakBox = group(QString::fromUtf8(WeakTitle), page_);
    auto *weakLayout = new QVBoxLayout(weakBox);
    weakLayout->addWidget(note(ReportText::weakRule(), weakBox));
    weakLayout->addWidget(weak_, 1);
    // A fact and its reverse share one entry: the colours tell entries apart.
    weak_->setAlternatingRowColors(true);

    auto *side = new QVBoxLayout(side_);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(trendBox);
    side->addWidget(weakBox, 1);
    // The grid keeps its size: the page scrolls rather than hide a column.
    grid_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    top_ = new QBoxLayout(QBoxLayout::LeftToRight);
    top_->addWidget(gridBox_, 0, Qt::AlignTop);
    top_->addWidget(side_, 1);

    QGroupBox *chartBox = group(QString::fromUtf8(ChartsTitle), page_);
    auto *chartLayout = new QHBoxLayout(chartBox);
    chartLayout->addWidget(charts_, 1);
    practice_->setObjectName(QStringLiteral("practice"));
    practice_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    practice_->setWordWrap(true);
    practice_->setMinimumWidth(QFontMetrics(practice_->font()).horizontalAdvance(QStringLiteral("12月14日（月）から　1時間30分（7日）")));
    practice_->setMaximumWidth(practice_->minimumWidth() * 3 / 2);
    chartLayout->addWidget(practice_);

    QGroupBox *sessionBox = group(QString::fromUtf8(SessionsTitle), page_);
    auto *sessionLayout = new QVBoxLayout(sessionBox);
    sessions_->setObjectName(QStringLiteral("sessions"));
    sessions_->setModel(sessionModel_);
    sessions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sessions_->header()->setStretchLastSection(false);
    sessions_->setUniformRowHeights(true);
    sessions_->setMinimumHeight(260);
    // Widths from the longest texts, not from every row: a long history has
    // thousands of sessions.
    const QFontMetrics fm(sessions_->font());
    const int pad = fm.horizontalAdvance(QStringLiteral("　　"));
    sessions_->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("2026年12月30日（水）")) + 2 * pad);
    sessions_->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("23:59〜23:59（とちゅうまで）")) + pad);
    for (int c = SessionModel::Answers; c < SessionModel::Columns; ++c)
        sessions_->setColumnWidth(c, fm.horizontalAdvance(sessionModel_->headerData(c, Qt::Horizontal).toString()) + pad);
    sessionLayout->addWidget(sessions_);

    auto *layout = new QVBoxLayout(page_);
    layout->addWidget(heading_);
    layout->addWidget(summary_);
    layout->addWidget(period_);
    layout->addLayout(top_);
    layout->addWidget(chartBox);
    layout->addWidget(sessionBox);

    auto *scroll = new QScrollArea(this);
    scroll->setWidget(page_);
    scroll->setWidgetResizable(true);
    scroll->viewport()->installEventFilter(this);
    setCentralWidget(scroll);
    // As large as it is meant to be, but never larger than the screen.
    QSize size(1180, 900);
    if (const QScreen *s = screen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(40, 60));
    resize(size);

    const DaySpan span = answerDays(history_);
    period_->setHistoryDays(span.first, span.last);
    connect(period_, &PeriodChooser::changed, this, &ReportWindow::refresh);
    refresh();
}

bool ReportWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        arrange(static_cast<QWidget *>(watched)->width());
    return QMainWindow::eventFilter(watched, event);
}

// On a narrow window (a small screen, or at 200 %) the trend and the weak
// facts go below the grid instead of being squeezed beside it.
void ReportWindow::arrange(int width)
{
    const QFontMetrics fm(weak_->font());
    const int side = fm.horizontalAdvance(QStringLiteral("8×7＝56　まちがいが多い・時間がかかる（さいごの5回"));
    const int needed = gridBox_->sizeHint().width() + side + 4 * page_->layout()->spacing() + 40;
    top_->setDirection(width >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void ReportWindow::refresh()
{
    const QDate today = period_->today();
    const bool now = period_->choice() == PeriodChooser::Now;
    days_ = period_->period();
    const Summary recent = summarizeRecent(history_);
    shown_ = now ? recent : summarize(history_, days_);
    if (!history_.ok())
        summary_->setText(ReportText::unreadable(history_));
    else if (history_.answers.empty())
        summary_->setText(QStringLiteral("まだきろくがありません。九九をおぼえよう！で答えると、ここに出ます"));
    else
        summary_->setText(now ? ReportText::nowLine(shown_, days_) : ReportText::periodLine(shown_));
    // Entries a damaged or crafted journal holds outside what the program writes.
    if (history_.skipped)
        summary_->setText(summary_->text() + QStringLiteral("（使えない記録 %1件はとばしました）").arg(history_.skipped));

    gridBox_->setTitle(gridTitle(shown_.rule));
    gridRule_->setText(ReportText::gridRule(shown_.rule));
    grid_->setSummary(shown_);
    legend_->setText(ReportDocument::legendHtml(true, shown_.rule));

    trend_->clear();
    const Summary before = summarizeRecent(history_, today.addDays(-TrendDays));
    for (int dan = 1; dan <= 9; ++dan) {
        const std::size_t r = std::size_t(dan - 1);
        trend_->addItem(ReportText::trendLine(dan, levelOf(before.rows[r], Rule::Recent),
                                              levelOf(recent.rows[r], Rule::Recent)));
    }
    trend_->setFixedHeight(trend_->sizeHintForRow(0) * 9 + 2 * trend_->frameWidth() + 4);

    weak_->clear();
    const std::vector<WeakFact> weak = weakFacts(history_);
    for (const WeakFact &w : weak) {
        if (w.reverseOfPrevious)
            weak_->item(weak_->count() - 1)->setText(weak_->item(weak_->count() - 1)->text() + QLatin1Char('\n')
                                                     + ReportText::weakLine(w));
        else
            weak_->addItem(ReportText::weakLine(w));
    }
    if (weak.empty() && !history_.answers.empty())
        weak_->addItem(QStringLiteral("にがてな九九はありません"));

    // The charts cover the days chosen; for ぜんぶ, the days with answers.
    std::vector<DayTally> days;
    for (const DayTally &d : allDays_)
        if (days_.contains(d.day))
            days.push_back(d);
    const QDate first = days_.from.isValid() ? days_.from : (days.empty() ? today : days.front().day);
    const QDate last = days_.to.isValid() ? days_.to : (days.empty() ? today : days.back().day);
    charts_->setDays(days, first, last);
    practice_->setText(practiceHtml());

    sessionModel_->setSessions(sessions(history_, days_));
}

// Time on task beside the charts: the days in a row up to today, today's
// minutes and the last weeks' of the days shown.
QString ReportWindow::practiceHtml() const
{
    const QDate today = period_->today();
    qint64 todayMs = 0;
    qint64 weekMs = 0;
    int weekDays = 0;
    for (const DayTally &d : allDays_) {
        if (d.day == today)
            todayMs = d.tally.spentMs;
        if (d.day > today.addDays(-7) && d.day <= today) {
            weekMs += d.tally.spentMs;
            ++weekDays;
        }
    }
    std::vector<DayTally> shown;
    for (const DayTally &d : allDays_)
        if (days_.contains(d.day))
            shown.push_back(d);
    QString html = QStringLiteral("<p><b>連続日数</b>　%1日</p><p><b>きょう</b>　%2<br><b>この7日間</b>　%3（%4日）</p>")
                       .arg(daysInARow(allDays_, today))
                       .arg(ReportText::minutes(todayMs), ReportText::minutes(weekMs))
                       .arg(weekDays);
    const std::vector<WeekTally> weeks = weekTallies(shown, 4);
    if (!weeks.empty()) {
        html += QStringLiteral("<p><b>週ごと</b>（月曜から）");
        for (const WeekTally &w : weeks)
            html += QStringLiteral("<br>%1から　%2（%3日）")
                        .arg(escape(ReportText::shortDate(w.monday)), ReportText::minutes(w.spentMs))
                        .arg(w.days);
        html += QStringLiteral("</p>");
    }
    return html + QStringLiteral("<p><small>%1</small></p>").arg(escape(ReportText::timeRule()));
}

ReportDocument::Paper ReportWindow::paper(bool picture) const
{
    ReportDocument::Paper paper;
    const auto h3 = [](const char *title) { return QStringLiteral("<h3>%1</h3>").arg(QString::fromUtf8(title)); };
    paper.addHtml(QStringLiteral("<h2>%1</h2><p>%2</p>").arg(escape(heading_->text()), escape(summary_->text())));
    paper.addHtml(QStringLiteral("<h3>%1</h3><p>%2</p>").arg(escape(gridBox_->title()), escape(gridRule_->text())),
                  true);
    paper.addHtml(ReportDocument::gridHtml(shown_) + ReportDocument::legendHtml(false, shown_.rule));

    QString trend = h3(TrendTitle) + QStringLiteral("<p>%1<br>").arg(escape(ReportText::trendRule()));
    for (int i = 0; i < trend_->count(); ++i)
        trend += escape(trend_->item(i)->text()) + (i % 3 == 2 ? QStringLiteral("<br>") : QStringLiteral("　　"));
    paper.addHtml(trend + QStringLiteral("</p>"));

    paper.addHtml(h3(WeakTitle) + QStringLiteral("<p>%1</p>").arg(escape(ReportText::weakRule())), true);
    for (int i = 0; i < weak_->count(); ++i)
        paper.addHtml(QStringLiteral("<p>%1</p>").arg(escape(weak_->item(i)->text())));

    // Both charts on one picture, so that no page holds one alone.
    paper.addHtml(h3(ChartsTitle), true);
    const QImage charts = charts_->picture(ReportDocument::Paper::Width);
    paper.addImage(charts, charts.deviceIndependentSize().height());
    paper.addHtml(practice_->text());

    paper.addHtml(h3(SessionsTitle), true);
    const QAbstractItemModel *m = sessionModel_;
    QStringList head;
    for (int c = 0; c < m->columnCount(); ++c)
        head << m->headerData(c, Qt::Horizontal).toString();
    paper.beginTable(head, {0.27, 0.27, 0.13, 0.11, 0.22}, SessionModel::Answers);
    const auto cells = [m](const QModelIndex &parent, int r) {
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->index(r, c, parent).data().toString();
        return out;
    };
    const int shown = picture ? qMin(m->rowCount(), PictureSessions) : m->rowCount();
    for (int i = 0; i < shown; ++i) {
        paper.addRow(cells(QModelIndex(), i));
        const QModelIndex session = m->index(i, 0);
        for (int j = 0; j < m->rowCount(session); ++j)
            paper.addRow(cells(session, j), 2);
    }
    if (shown < m->rowCount())
        paper.addHtml(QStringLiteral("<p>ほかに%1（ぜんぶは印刷かPDFで）</p>").arg(ReportText::count(m->rowCount() - shown)));
    return paper;
}

void ReportWindow::printTo(QPagedPaintDevice *device) const { paper(false).print(device); }

QByteArray ReportWindow::pdf() const
{
    return ReportDocument::pdf(heading_->text(), [this](QPagedPaintDevice *d) { printTo(d); });
}

QByteArray ReportWindow::png() const { return ReportDocument::png(paper(true).image()); }

QString ReportWindow::savePdf(const QString &path) const { return writeTarget(path, {history_.path}, pdf()); }

QString ReportWindow::savePng(const QString &path) const { return writeTarget(path, {history_.path}, png()); }
