// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Two charts over the days of a period, one bar and one point per day, each on
// its own date: how many answers and what share of them was right; how long
// the child practised and the median time to answer. Days without answers
// keep their place, with no bar, and break the line of points.
#pragma once

#include "report/stats.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>

class QBarSet;
class QCategoryAxis;
class QChart;
class QChartView;

class DayCharts : public QWidget {
    Q_OBJECT
public:
    explicit DayCharts(QWidget *parent = nullptr);
    // `days` within [first, last], oldest first.
    void setDays(const std::vector<DayTally> &days, const QDate &first, const QDate &last);

    QChartView *answersView() const { return answersView_; }
    QChartView *timeView() const { return timeView_; }
    // x is the number of days since firstDay(): answers and minutes as bars,
    // percent right and median seconds as points.
    QDate firstDay() const { return first_; }
    QDate lastDay() const { return last_; }
    QBarSet *answersBars() const;
    QList<QPointF> rightPoints() const;
    // The stretches of days in a row the line of percent right joins.
    QList<QList<QPointF>> rightStretches() const;
    QBarSet *minutesBars() const;
    QList<QPointF> timePoints() const;
    // The date labels under a chart, each at the x of its day.
    QCategoryAxis *dayAxis(QChartView *view) const;

    // Both charts one below the other, as on paper: `width` wide in units of
    // a 96-dpi screen, drawn at `scale` pixels a unit.
    QImage picture(qreal width, qreal scale = 2) const;

private:
    QChartView *answersView_;
    QChartView *timeView_;
    std::vector<DayTally> days_;
    QDate first_;
    QDate last_;
};
