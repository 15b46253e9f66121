// The report of one child's journal: the 9 × 9 grid for a chosen period, the
// facts still weak over the whole history, a chart per day and the list of
// sessions. Print it, or save it as PDF or PNG.
#pragma once

#include "journal/history.h"
#include "report/stats.h"

#include <QMainWindow>

class DayCharts;
class FactGrid;
class PeriodChooser;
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
    QListWidget *weakList() const { return weak_; }
    QTreeView *sessionList() const { return sessions_; }
    SessionModel *sessionModel() const { return sessionModel_; }
    DayCharts *charts() const { return charts_; }
    QLabel *summaryLabel() const { return summary_; }
    QWidget *page() const { return page_; }

    // The report as it is shown, on paper: the grid, the weak facts, the
    // charts and every session of the period, over as many pages as it needs.
    void printTo(QPagedPaintDevice *device) const;
    bool savePdf(const QString &path) const;
    // The page as on screen.
    bool savePng(const QString &path) const;

private:
    void refresh();
    void print();
    void askAndSavePdf();
    void askAndSavePng();
    QString heading() const;

    History history_;
    QWidget *page_;
    QLabel *summary_;
    PeriodChooser *period_;
    FactGrid *grid_;
    QListWidget *weak_;
    DayCharts *charts_;
    QTreeView *sessions_;
    SessionModel *sessionModel_;
    Summary shown_;
};
