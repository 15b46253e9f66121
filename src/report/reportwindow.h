// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The report of one child's journal. It opens on 「いま」. At the top, what a
// parent wants first: how many of the 81 facts are すらすら (and a week
// before), the week-by-week count, and one next step. Then the 9 × 9 table,
// each fact by its last answers, with each row against two weeks before and
// the facts still weak; then the calendar of days practised, the charts and
// the sessions of the last two weeks. A period chosen instead judges the
// table by that period's answers and shows its days. Print it, save it as
// PDF or PNG, write its answers as CSV.
//
// Everything a screen reader reads is kana and digits (report/speech.h); the
// headline, the next step, the table (cell by cell with the arrow keys), the
// comparison and the weak facts are reached with Tab.
#pragma once

#include "journal/history.h"
#include "report/document.h"
#include "report/stats.h"

#include <QMainWindow>

class DayCharts;
class FactGrid;
class PeriodChooser;
class PracticeCalendar;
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
    QLabel *headline() const { return headline_; }
    QLabel *headlineRest() const { return headlineRest_; }
    QLabel *quickTrend() const { return quickTrend_; }
    QLabel *nextStep() const { return nextStep_; }
    FactGrid *grid() const { return grid_; }
    QLabel *tableNote() const { return tableNote_; }
    QListWidget *trendList() const { return trend_; }
    QListWidget *weakList() const { return weak_; }
    PracticeCalendar *calendar() const { return calendar_; }
    QTreeView *sessionList() const { return sessions_; }
    SessionModel *sessionModel() const { return sessionModel_; }
    DayCharts *charts() const { return charts_; }
    QLabel *summaryLabel() const { return summary_; }
    QLabel *practiceLabel() const { return practice_; }
    QWidget *page() const { return page_; }
    // The answers the table, the weak facts and the headline are of: all up
    // to today for 「いま」, else the period chosen.
    Period tablePeriod() const { return table_; }

    // The report as it is shown, on paper: every part of it, and every session
    // of the period, over as many pages as it needs, with the day it was made.
    void printTo(QPagedPaintDevice *device) const;
    // The report as a PDF file, and as one picture with the newest sessions
    // only: their bytes, and written to a file a user named (through the
    // report's one check; empty when written, else why not).
    QByteArray pdf() const;
    QByteArray png() const;
    // Every answer of the journal as CSV (as --export writes it); empty when
    // the journal cannot be read.
    QByteArray csv() const;
    QString savePdf(const QString &path) const;
    QString savePng(const QString &path) const;

    // Sessions on the PNG picture at most (a PDF holds them all).
    static constexpr int PictureSessions = 60;
    // Weeks of the headline's count of すらすら facts.
    static constexpr int TrendWeeks = 6;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void arrange(int width);
    // The time practised beside the charts.
    struct Practice {
        int daysInARow = 0;
        qint64 todayMs = 0;
        qint64 weekMs = 0; // the last seven days
        int weekDays = 0;
        std::vector<WeekTally> weeks;
    };
    static constexpr int ShownWeeks = 6;
    Practice practice() const;
    static QString practiceHtml(const Practice &p);
    static QString practiceSpoken(const Practice &p);
    ReportDocument::Paper paper(bool picture) const;

    History history_;
    std::vector<DayTally> allDays_; // of the whole history, oldest first
    DaySpan span_;
    QWidget *page_;
    QBoxLayout *top_; // the grid, and beside it or below it the trend and the weak facts
    QWidget *side_;
    QLabel *heading_;
    QLabel *summary_;
    PeriodChooser *period_;
    QGroupBox *headBox_;
    QLabel *headline_;
    QLabel *headlineRest_;
    QLabel *quickTrend_;
    QLabel *nextStep_;
    QGroupBox *gridBox_;
    QLabel *tableNote_;
    FactGrid *grid_;
    QLabel *legend_;
    QLabel *levelRule_;
    QLabel *trendNote_;
    QListWidget *trend_;
    QListWidget *weak_;
    PracticeCalendar *calendar_;
    QLabel *calendarNote_;
    DayCharts *charts_;
    QLabel *practice_;
    QTreeView *sessions_;
    SessionModel *sessionModel_;
    Summary picture_;
    Period table_;
    Period days_; // of the charts, calendar and sessions shown
};
