#include "report/classroomwindow.h"

#include "report/document.h"
#include "report/factgrid.h"
#include "report/filemenu.h"
#include "report/periodchooser.h"
#include "report/reportwindow.h"
#include "report/stats.h"
#include "report/texts.h"

#include <QCollator>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace {

enum Column { Name, Answers, Right, Time, FirstRow, Weak = FirstRow + 9, Columns };
constexpr int WeakShown = 5;

} // namespace

ClassroomWindow::ClassroomWindow(const QString &folder, QWidget *parent)
    : QMainWindow(parent), folder_(folder), page_(new QWidget), period_(new PeriodChooser(page_)),
      table_(new QTableWidget(page_))
{
    setObjectName(QStringLiteral("ClassroomWindow"));
    setWindowTitle(QString::fromUtf8(ReportText::Title));

    const QStringList journals = journalsIn(folder);
    addFileMenu(this, ReportFiles{QStringLiteral("クラスの九九のきろく"), journals,
                                  [this](QPagedPaintDevice *d) { printTo(d); },
                                  [this](const QString &path) { return savePdf(path); },
                                  [this](const QString &path) { return savePng(path); }});

    for (const QString &path : journals)
        children_.push_back(readHistory(path));
    QDate first, last;
    for (const History &h : children_) {
        if (h.answers.empty())
            continue;
        if (!first.isValid() || h.answers.front().day() < first)
            first = h.answers.front().day();
        if (!last.isValid() || h.answers.back().day() > last)
            last = h.answers.back().day();
    }
    period_->setHistoryDays(first, last);

    table_->setObjectName(QStringLiteral("classroom"));
    table_->setColumnCount(Columns);
    QStringList headers{QStringLiteral("なまえ"), QStringLiteral("答えた数"), QStringLiteral("正解"),
                        QStringLiteral("答えるまで")};
    for (int dan = 1; dan <= 9; ++dan)
        headers << ReportText::rowName(dan);
    headers << QStringLiteral("にがてな九九");
    table_->setHorizontalHeaderLabels(headers);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(42);
    table_->horizontalHeader()->setStretchLastSection(true);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (ReportWindow *w = openChild(row))
            w->show();
    });

    auto *title = new QLabel(heading(), page_);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    auto *legend = new QLabel(ReportDocument::legendHtml(), page_);
    legend->setObjectName(QStringLiteral("legend"));
    auto *note = new QLabel(QStringLiteral("段ごとの正解の割合と、答えるまでの時間（まん中の値）です。"
                                           "名前をダブルクリックすると、その子のきろくが開きます"),
                            page_);
    note->setWordWrap(true);
    auto *layout = new QVBoxLayout(page_);
    layout->addWidget(title);
    layout->addWidget(period_);
    layout->addWidget(table_, 1);
    layout->addWidget(legend);
    layout->addWidget(note);
    setCentralWidget(page_);
    resize(1180, 520);

    connect(period_, &PeriodChooser::changed, this, &ClassroomWindow::refresh);
    refresh();
}

QStringList ClassroomWindow::journalsIn(const QString &folder)
{
    const QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.sqlite")}, QDir::Files | QDir::Readable);
    QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    QStringList paths;
    for (const QString &n : names)
        paths << dir.filePath(n);
    return paths;
}

QString ClassroomWindow::heading() const
{
    return QStringLiteral("クラスの%1（%2人）").arg(QString::fromUtf8(ReportText::Title)).arg(children_.size());
}

void ClassroomWindow::refresh()
{
    const Period period = period_->period();
    table_->setRowCount(int(children_.size()));
    for (int r = 0; r < int(children_.size()); ++r) {
        const History &h = children_[std::size_t(r)];
        const Summary s = summarize(h, period);
        const auto set = [&](int column, const QString &text, const QColor &background = QColor()) {
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(column == Name || column == Weak ? Qt::AlignVCenter | Qt::AlignLeft : Qt::AlignCenter);
            if (background.isValid()) {
                item->setBackground(background);
                item->setForeground(Qt::black);
            }
            table_->setItem(r, column, item);
            return item;
        };
        set(Name, h.name)->setToolTip(QDir::toNativeSeparators(h.path));
        if (!h.ok()) {
            set(Answers, QStringLiteral("読めません"));
            for (int c = Right; c < Columns; ++c)
                set(c, QString());
            continue;
        }
        set(Answers, ReportText::count(s.all.answers));
        set(Right, ReportText::percent(s.all));
        set(Time, ReportText::seconds(s.all.medianMs));
        for (int dan = 1; dan <= 9; ++dan) {
            const Tally &t = s.rows[std::size_t(dan - 1)];
            const Level level = levelOf(t);
            QTableWidgetItem *item = set(FirstRow + dan - 1, ReportText::cell(t), ReportText::levelColor(level));
            item->setData(FactGrid::LevelRole, int(level));
            item->setToolTip(QStringLiteral("%1 %2\n答えた数 %3、正解 %4、答えるまで %5")
                                 .arg(h.name, ReportText::rowName(dan), ReportText::count(t.answers),
                                      ReportText::percent(t), ReportText::seconds(t.medianMs)));
        }
        QStringList weak;
        for (const WeakFact &w : weakFacts(h)) {
            if (weak.size() == WeakShown)
                break;
            weak << QStringLiteral("%1×%2").arg(w.dan).arg(w.kake);
        }
        set(Weak, weak.join(QStringLiteral("、")));
    }
    table_->resizeColumnsToContents();
    for (int c = FirstRow; c < Weak; ++c)
        table_->setColumnWidth(c, qMax(table_->columnWidth(c), 66));
}

ReportWindow *ClassroomWindow::openChild(int row)
{
    if (row < 0 || row >= int(children_.size()))
        return nullptr;
    auto *w = new ReportWindow(children_[std::size_t(row)], this);
    w->setWindowFlag(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("%1 - %2").arg(QString::fromUtf8(ReportText::Title), children_[std::size_t(row)].name));
    const Period p = period_->period();
    if (period_->choice() == PeriodChooser::Dates)
        w->periodChooser()->setDates(p.from, p.to);
    else
        w->periodChooser()->setChoice(period_->choice());
    return w;
}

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
    for (int c = 0; c < table_->columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>").arg(escape(table_->horizontalHeaderItem(c)->text()));
    html += QStringLiteral("</tr>");
    for (int r = 0; r < table_->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < table_->columnCount(); ++c) {
            const QTableWidgetItem *item = table_->item(r, c);
            const QBrush bg = item ? item->background() : QBrush();
            QString attributes;
            if (bg.style() != Qt::NoBrush)
                attributes += QStringLiteral(" bgcolor=\"%1\"").arg(bg.color().name());
            if (c > Name && c < Weak)
                attributes += QStringLiteral(" align=\"center\"");
            html += QStringLiteral("<td%1>%2</td>").arg(attributes, item ? escape(item->text()) : QString());
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>") + ReportDocument::legendHtml();
    doc.setHtml(html);
    // A row per child is wide: the page is turned.
    ReportDocument::print(doc, device, QPageLayout::Landscape);
}

bool ClassroomWindow::savePdf(const QString &path) const
{
    return ReportDocument::savePdf(path, heading(), [this](QPagedPaintDevice *d) { printTo(d); });
}

bool ClassroomWindow::savePng(const QString &path) const { return page_->grab().save(path, "PNG"); }
