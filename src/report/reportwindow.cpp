#include "report/reportwindow.h"

#include "report/daycharts.h"
#include "report/document.h"
#include "report/factgrid.h"
#include "report/periodchooser.h"
#include "report/sessionmodel.h"
#include "report/texts.h"

#include <QChartView>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QLabel *legend(QWidget *parent)
{
    auto *label = new QLabel(ReportDocument::legendHtml(true), parent);
    label->setObjectName(QStringLiteral("legend"));
    return label;
}

QGroupBox *group(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

// Children of a group box keep the normal font.
void plainFont(QWidget *w)
{
    QFont f = w->font();
    f.setBold(false);
    w->setFont(f);
}

} // namespace

ReportWindow::ReportWindow(History history, QWidget *parent)
    : QMainWindow(parent), history_(std::move(history)), page_(new QWidget), summary_(new QLabel(page_)),
      period_(new PeriodChooser(page_)), grid_(new FactGrid), weak_(new QListWidget), charts_(new DayCharts),
      sessions_(new QTreeView), sessionModel_(new SessionModel(this))
{
    setObjectName(QStringLiteral("ReportWindow"));
    setWindowTitle(QString::fromUtf8(ReportText::Title));
    setAttribute(Qt::WA_DeleteOnClose, false);

    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(QStringLiteral("印刷(&P)..."), QKeySequence::Print, this, &ReportWindow::print);
    file->addAction(QStringLiteral("PDFで保存(&D)..."), this, &ReportWindow::askAndSavePdf);
    file->addAction(QStringLiteral("PNGで保存(&G)..."), this, &ReportWindow::askAndSavePng);
    file->addSeparator();
    file->addAction(QStringLiteral("閉じる(&C)"), QKeySequence::Close, this, &QWidget::close);

    page_->setObjectName(QStringLiteral("page"));
    page_->setAutoFillBackground(true);
    auto *title = new QLabel(heading(), page_);
    title->setObjectName(QStringLiteral("heading"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setWordWrap(true);

    QGroupBox *gridBox = group(QStringLiteral("九九の表（この期間）"), page_);
    auto *gridLayout = new QVBoxLayout(gridBox);
    gridLayout->addWidget(grid_);
    QLabel *legendLabel = legend(gridBox);
    gridLayout->addWidget(legendLabel);
    plainFont(grid_);
    plainFont(legendLabel);

    QGroupBox *weakBox = group(QStringLiteral("まだにがてな九九（これまでのぜんぶから）"), page_);
    auto *weakLayout = new QVBoxLayout(weakBox);
    auto *weakNote = new QLabel(
        QStringLiteral("それぞれの九九のさいごの%1回で、正解が%2割より少なかったもの（%1回なら%3回以上まちがえたもの）、"
                       "または答えるまで%4秒より長くかかったもの")
            .arg(RecentAnswers)
            .arg(WeakPercent / 10)
            .arg(RecentAnswers - RecentAnswers * WeakPercent / 100 + 1)
            .arg(QuickMs / 1000),
        weakBox);
    weakNote->setWordWrap(true);
    weak_->setObjectName(QStringLiteral("weak"));
    weakLayout->addWidget(weakNote);
    weakLayout->addWidget(weak_);
    plainFont(weakNote);
    plainFont(weak_);

    QGroupBox *chartBox = group(QStringLiteral("日ごとのきろく"), page_);
    auto *chartLayout = new QVBoxLayout(chartBox);
    chartLayout->addWidget(charts_);
    plainFont(charts_);

    QGroupBox *sessionBox = group(QStringLiteral("練習したとき"), page_);
    auto *sessionLayout = new QVBoxLayout(sessionBox);
    sessions_->setObjectName(QStringLiteral("sessions"));
    sessions_->setModel(sessionModel_);
    sessions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sessions_->header()->setStretchLastSection(false);
    plainFont(sessions_);
    sessions_->setUniformRowHeights(true);
    sessions_->setMinimumHeight(260);
    // Widths from the longest texts, not from every row: a long history has
    // thousands of sessions.
    const QFontMetrics fm(sessions_->font());
    const int pad = fm.horizontalAdvance(QStringLiteral("　　"));
    sessions_->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("2026年12月30日（水）")) + 2 * pad);
    sessions_->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("23:59〜23:59（とちゅうまで）")) + pad);
    for (int c = 2; c < 5; ++c)
        sessions_->setColumnWidth(c, fm.horizontalAdvance(QStringLiteral("10,000回")) + pad);
    sessionLayout->addWidget(sessions_);

    auto *layout = new QGridLayout(page_);
    layout->addWidget(title, 0, 0, 1, 2);
    layout->addWidget(summary_, 1, 0, 1, 2);
    layout->addWidget(period_, 2, 0, 1, 2);
    layout->addWidget(gridBox, 3, 0);
    layout->addWidget(weakBox, 3, 1);
    layout->addWidget(chartBox, 4, 0, 1, 2);
    layout->addWidget(sessionBox, 5, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    auto *scroll = new QScrollArea(this);
    scroll->setWidget(page_);
    scroll->setWidgetResizable(true);
    setCentralWidget(scroll);
    resize(1080, 860);

    if (!history_.answers.empty())
        period_->setHistoryDays(history_.answers.front().day(), history_.answers.back().day());
    connect(period_, &PeriodChooser::changed, this, &ReportWindow::refresh);
    refresh();
}

QString ReportWindow::heading() const
{
    // The program's own journal is "journal.sqlite": no child's name in it.
    if (history_.name.isEmpty() || history_.name == QLatin1String("journal"))
        return QString::fromUtf8(ReportText::Title);
    return QStringLiteral("%1 の%2").arg(history_.name, QString::fromUtf8(ReportText::Title));
}

void ReportWindow::refresh()
{
    const Period period = period_->period();
    shown_ = summarize(history_, period);
    if (!history_.ok()) {
        summary_->setText(QFileInfo::exists(history_.path)
                              ? QStringLiteral("きろく %1 を読めません").arg(QDir::toNativeSeparators(history_.path))
                              : QStringLiteral("まだきろくがありません。九九をおぼえよう！で答えると、ここに出ます"));
    } else if (history_.answers.empty()) {
        summary_->setText(QStringLiteral("まだきろくがありません。九九をおぼえよう！で答えると、ここに出ます"));
    } else {
        summary_->setText(ReportText::periodLine(shown_));
    }
    // Entries a damaged or crafted journal holds outside what the program writes.
    if (history_.skipped)
        summary_->setText(summary_->text() + QStringLiteral("（使えない記録 %1件はとばしました）").arg(history_.skipped));
    grid_->setSummary(shown_);

    weak_->clear();
    const std::vector<WeakFact> weak = weakFacts(history_);
    for (const WeakFact &w : weak)
        weak_->addItem(ReportText::weakLine(w));
    if (weak.empty() && !history_.answers.empty())
        weak_->addItem(QStringLiteral("にがてな九九はありません"));

    charts_->setDays(dayTallies(history_, period));

    sessionModel_->setSessions(sessions(history_, period));
}

void ReportWindow::printTo(QPagedPaintDevice *device) const
{
    QTextDocument doc;
    QFont font = this->font();
    font.setPointSizeF(9);
    doc.setDefaultFont(font);
    // Charts as pictures at twice their size on screen, so that they stay
    // sharp on paper, shown at most a page wide.
    const auto image = [&](QChartView *view, const QString &name) {
        QImage img(view->size() * 2, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        view->scene()->render(&p, QRectF(img.rect()), view->chart()->geometry());
        p.end();
        doc.addResource(QTextDocument::ImageResource, QUrl(name), img);
        const int width = qMin(view->width(), 660);
        return QStringLiteral("<p><img src=\"%1\" width=\"%2\" height=\"%3\"></p>")
            .arg(name)
            .arg(width)
            .arg(view->height() * width / qMax(1, view->width()));
    };
    using ReportDocument::escape;
    QString html = QStringLiteral("<h2>%1</h2><p>%2</p>").arg(escape(heading()), escape(summary_->text()));
    html += QStringLiteral("<h3>九九の表（この期間）</h3>") + ReportDocument::gridHtml(shown_)
        + ReportDocument::legendHtml(true);
    html += QStringLiteral("<h3>まだにがてな九九（これまでのぜんぶから）</h3><ul>");
    for (int i = 0; i < weak_->count(); ++i)
        html += QStringLiteral("<li>%1</li>").arg(escape(weak_->item(i)->text()));
    html += QStringLiteral("</ul><h3>日ごとのきろく</h3>");
    html += image(charts_->answersView(), QStringLiteral("answers.png"));
    html += image(charts_->timeView(), QStringLiteral("time.png"));
    html += QStringLiteral("<h3 style=\"page-break-before: always\">練習したとき</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    const QAbstractItemModel *m = sessionModel_;
    for (int c = 0; c < m->columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>").arg(escape(m->headerData(c, Qt::Horizontal).toString()));
    html += QStringLiteral("</tr>");
    const auto row = [&](const QModelIndex &parent, int r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < m->columnCount(); ++c)
            html += QStringLiteral("<td%1>%2%3</td>")
                        .arg(c >= SessionModel::Answers ? QStringLiteral(" align=\"right\"") : QString(),
                             parent.isValid() && c == 0 ? QStringLiteral("　") : QString(),
                             escape(m->index(r, c, parent).data().toString()));
        html += QStringLiteral("</tr>");
    };
    for (int i = 0; i < m->rowCount(); ++i) {
        row(QModelIndex(), i);
        const QModelIndex session = m->index(i, 0);
        for (int j = 0; j < m->rowCount(session); ++j)
            row(session, j);
    }
    html += QStringLiteral("</table>");
    doc.setHtml(html);
    ReportDocument::print(doc, device);
}

bool ReportWindow::savePdf(const QString &path) const
{
    return ReportDocument::savePdf(path, heading(), [this](QPagedPaintDevice *d) { printTo(d); });
}

bool ReportWindow::savePng(const QString &path) const { return page_->grab().save(path, "PNG"); }

void ReportWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printTo(&printer);
}

namespace {

QString suggestedName(const QString &name, const QString &suffix)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString base = name.isEmpty() || name == QLatin1String("journal") ? QStringLiteral("九九のきろく")
                                                                            : name + QStringLiteral("の九九のきろく");
    return folder + QLatin1Char('/') + base + suffix;
}

} // namespace

void ReportWindow::askAndSavePdf()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDFで保存"),
                                                      suggestedName(history_.name, QStringLiteral(".pdf")),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty() && !savePdf(path))
        QMessageBox::critical(this, QString::fromUtf8(ReportText::Title),
                              QStringLiteral("ファイル %1 を作成できません").arg(QDir::toNativeSeparators(path)));
}

void ReportWindow::askAndSavePng()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PNGで保存"),
                                                      suggestedName(history_.name, QStringLiteral(".png")),
                                                      QStringLiteral("PNG (*.png)"));
    if (!path.isEmpty() && !savePng(path))
        QMessageBox::critical(this, QString::fromUtf8(ReportText::Title),
                              QStringLiteral("ファイル %1 を作成できません").arg(QDir::toNativeSeparators(path)));
}
