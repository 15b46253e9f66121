// The report of one child's journal. It opens on 「いま」: the 9 × 9 grid with
// each fact by its last answers, each row of the table against two weeks
// before, the facts still weak, and the last two weeks' charts and sessions.
// A period chosen instead shows the grid over that period's answers. Print it,
// or save it as PDF or PNG.
#pragma once

#include "journal/history.h"
#include "report/document.h"
#include "report/stats.h"

#include <QMainWindow>

class DayCharts;
class FactGrid;
class PeriodChooser;
class QBoxLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QPagedPaintDevice;
class QTreeView;
class SessionModel;

class ReportWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ReportWindow(History history, QWidget *parent = nullptr);

    const History &history() const { return history_; }
    PeriodChooser *periodChooser() const { return period_; }
    FactGrid *grid() const { return grid_; }
    QListWidget *trendList() const { return trend_; }
    QListWidget *weakList() const { return weak_; }
    QTreeView *sessionList() const { return sessions_; }
    SessionModel *sessionModel() const { return sessionModel_; }
    DayCharts *charts() const { return charts_; }
    QLabel *summaryLabel() const { return summary_; }
    QLabel *practiceLabel() const { return practice_; }
    QWidget *page() const { return page_; }

    // The report as it is shown, on paper: every part of it, and every session
    // of the period, over as many pages as it needs.
    void printTo(QPagedPaintDevice *device) const;
    // The report as a PDF file, and as one picture with the newest sessions
    // only: their bytes, and written to a file a user named (through the
    // report's one check; empty when written, else why not).
    QByteArray pdf() const;
    QByteArray png() const;
    QString savePdf(const QString &path) const;
    QString savePng(const QString &path) const;

    // Sessions on the PNG picture at most (a PDF holds them all).
    static constexpr int PictureSessions = 60;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void arrange(int width);
    QString practiceHtml() const;
    ReportDocument::Paper paper(bool picture) const;

    History history_;
    std::vector<DayTally> allDays_; // of the whole history, oldest first
    QWidget *page_;
    QBoxLayout *top_; // the grid, and beside it or below it the trend and the weak facts
    QWidget *side_;
    QLabel *heading_;
    QLabel *summary_;
    PeriodChooser *period_;
    QGroupBox *gridBox_;
    QLabel *gridRule_;
    FactGrid *grid_;
    QLabel *legend_;
    QListWidget *trend_;
    QListWidget *weak_;
    DayCharts *charts_;
    QLabel *practice_;
    QTreeView *sessions_;
    SessionModel *sessionModel_;
    Summary shown_;
    Period days_; // of the charts and sessions shown
};
