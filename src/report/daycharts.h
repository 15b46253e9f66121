// A chart per day of the period: how many answers and what share of them was
// right, and, below it, the median time to answer.
#pragma once

#include "report/stats.h"

#include <QWidget>

class QChartView;
class QLineSeries;

class DayCharts : public QWidget {
    Q_OBJECT
public:
    explicit DayCharts(QWidget *parent = nullptr);
    void setDays(const std::vector<DayTally> &days);

    QChartView *answersView() const { return answersView_; }
    QChartView *timeView() const { return timeView_; }
    // Points per day: x is the day's noon in ms since 1970; answers, percent right, seconds.
    QLineSeries *answersSeries() const { return answers_; }
    QLineSeries *rightSeries() const { return right_; }
    QLineSeries *timeSeries() const { return time_; }

private:
    QChartView *answersView_;
    QChartView *timeView_;
    QLineSeries *answers_;
    QLineSeries *right_;
    QLineSeries *time_;
};
