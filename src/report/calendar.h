// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The days practised as a calendar: a row for each week, Monday to Sunday,
// each day of the span with the minutes practised, the deeper green the
// longer, so that a parent sees at a glance which days were missed (the
// charts beside it only draw the days that had answers). Reached with Tab,
// each day read in words with the arrow keys.
#pragma once

#include "report/stats.h"

#include <QTableWidget>

class PracticeCalendar : public QTableWidget {
    Q_OBJECT
public:
    // The newest weeks shown at most; a longer span says so.
    static constexpr int MostWeeks = 8;

    explicit PracticeCalendar(QWidget *parent = nullptr);
    // The days from `first` to `last`; `days` holds those with answers.
    void setDays(const std::vector<DayTally> &days, const QDate &first, const QDate &last);
    // The cell of `day`, or nullptr when it is not shown.
    QTableWidgetItem *dayCell(const QDate &day) const;
    // Whether the span had more weeks than are shown.
    bool cut() const { return cut_; }
    // The same calendar on paper.
    QString html() const;
    QSize sizeHint() const override;

    static constexpr int CellWidth = 56;
    static constexpr int CellHeight = 38;

private:
    QDate monday_; // of the first row
    bool cut_ = false;
};
