// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/daycharts.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtMath>
#include <algorithm>

namespace {

const QColor Blue(0x2b, 0x6c, 0xc4), Green(0x2f, 0x9e, 0x44), Orange(0xe0, 0x7b, 0x1a), Grey(0x8a, 0x8f, 0xa8);
constexpr int MostLabels = 10;

// The date labels: one under each day shown, at the day's own x, from the
// last day backwards so that the newest always has one; every day when they
// fit, else every second or third day, else whole weeks.
QCategoryAxis *dayAxis(QChart *chart, const QDate &first, const QDate &last)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int n = int(first.daysTo(last)) + 1;
    int step = 1;
    for (int s : {1, 2, 3, 7}) {
        step = s;
        if ((n + s - 1) / s <= MostLabels)
            break;
    }
    if ((n + step - 1) / step > MostLabels)
        step = 7 * ((n + 7 * MostLabels - 1) / (7 * MostLabels));
    // Labels must differ: the year is shown once the span reaches another year.
    const QString format = first.year() != last.year() ? QStringLiteral("yyyy/M/d") : QStringLiteral("M/d");
    std::vector<int> at;
    for (int i = n - 1; i >= 0; i -= step)
        at.push_back(i);
    axis->setStartValue(-0.5);
    for (auto it = at.rbegin(); it != at.rend(); ++it)
        axis->append(first.addDays(*it).toString(format), *it);
    axis->setRange(-0.5, n - 0.5);
    axis->setGridLineVisible(false);
    chart->addAxis(axis, Qt::AlignBottom);
    return axis;
}

// A value axis in the colour of its series. The unit is in the series' name
// in the legend, not in a title turned on its side.
QValueAxis *valueAxis(QChart *chart, Qt::Alignment side, const QColor &color, const QString &format)
{
    auto *axis = new QValueAxis;
    axis->setLabelFormat(format);
    axis->setLabelsColor(color);
    chart->addAxis(axis, side);
    return axis;
}

QBarSet *bars(QChart *chart, const QString &name, const QColor &color, QAbstractAxis *x, QAbstractAxis *y,
              const QList<qreal> &values)
{
    auto *set = new QBarSet(name);
    set->setColor(color.lighter(150));
    set->setBorderColor(color);
    set->append(values);
    auto *series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.6);
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    return set;
}

// Points joined only from one day to the next: a day without answers
// breaks the line instead of being drawn across. One series a stretch of
// days in a row; only the first is named in the legend.
void line(QChart *chart, const QString &name, const QColor &color, QAbstractAxis *x, QAbstractAxis *y,
          const QList<QPointF> &points)
{
    QLineSeries *series = nullptr;
    for (int i = 0; i < points.size(); ++i) {
        if (!series || points[i].x() != points[i - 1].x() + 1) {
            series = new QLineSeries;
            series->setName(name);
            QPen pen(color);
            pen.setWidth(2);
            series->setPen(pen);
            series->setColor(color);
            series->setPointsVisible(true);
            chart->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
            if (i > 0)
                for (QLegendMarker *marker : chart->legend()->markers(series))
                    marker->setVisible(false);
        }
        series->append(points[i]);
    }
    if (points.isEmpty()) {
        // The legend still names what the line would show.
        series = new QLineSeries;
        series->setName(name);
        series->setColor(color);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

QChart *answersChart(const std::vector<DayTally> &days, const QDate &first, const QDate &last)
{
    const int n = int(first.daysTo(last)) + 1;
    QList<qreal> answers(n, 0);
    QList<QPointF> right;
    int most = 0;
    for (const DayTally &d : days) {
        const int x = int(first.daysTo(d.day));
        if (x < 0 || x >= n)
            continue;
        answers[x] = d.tally.answers;
        right.append(QPointF(x, d.tally.percentRight()));
        most = std::max(most, d.tally.answers);
    }
    QChart *chart = newChart(QStringLiteral("答えた回数と正解の割合"));
    QCategoryAxis *x = dayAxis(chart, first, last);
    QValueAxis *count = valueAxis(chart, Qt::AlignLeft, Blue, QStringLiteral("%d"));
    QValueAxis *percent = valueAxis(chart, Qt::AlignRight, Green, QStringLiteral("%d%%"));
    bars(chart, QStringLiteral("答えた回数（回）"), Blue, x, count, answers);
    line(chart, QStringLiteral("正解の割合（%）"), Green, x, percent, right);
    count->setRange(0, std::max(10, most));
    count->applyNiceNumbers();
    percent->setRange(0, 100);
    percent->setTickCount(5);
    percent->setGridLineVisible(false);
    return chart;
}

QChart *timeChart(const std::vector<DayTally> &days, const QDate &first, const QDate &last)
{
    const int n = int(first.daysTo(last)) + 1;
    QList<qreal> minutes(n, 0);
    QList<QPointF> time;
    qreal longest = 0;
    int slowest = 0;
    for (const DayTally &d : days) {
        const int x = int(first.daysTo(d.day));
        if (x < 0 || x >= n)
            continue;
        minutes[x] = d.tally.spentMs / 60000.0;
        longest = std::max(longest, minutes[x]);
        if (d.tally.medianMs >= 0) {
            time.append(QPointF(x, d.tally.medianMs / 1000.0));
            slowest = std::max(slowest, d.tally.medianMs);
        }
    }
    QChart *chart = newChart(QStringLiteral("練習した時間と答えるまでの時間"));
    QCategoryAxis *x = dayAxis(chart, first, last);
    QValueAxis *minutesAxis = valueAxis(chart, Qt::AlignLeft, Grey, QStringLiteral("%d"));
    QValueAxis *secondsAxis = valueAxis(chart, Qt::AlignRight, Orange, QStringLiteral("%.1f"));
    bars(chart, QStringLiteral("練習した時間（分）"), Grey, x, minutesAxis, minutes);
    line(chart, QStringLiteral("答えるまでの時間（秒、中央値）"), Orange, x, secondsAxis, time);
    minutesAxis->setRange(0, std::max<qreal>(10, longest));
    minutesAxis->applyNiceNumbers();
    secondsAxis->setRange(0, std::max(QuickMs * 2, slowest) / 1000.0);
    secondsAxis->applyNiceNumbers();
    secondsAxis->setGridLineVisible(false);
    return chart;
}

QChartView *view(QWidget *parent, const QString &name)
{
    auto *v = new QChartView(parent);
    v->setObjectName(name);
    // A picture for the eye: its figures are in the calendar and the lists,
    // so the keyboard passes it by.
    v->setFocusPolicy(Qt::NoFocus);
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumHeight(230);
    return v;
}

// Gives `v` a new chart and frees the one it had.
void replace(QChartView *v, QChart *chart)
{
    QChart *old = v->chart();
    v->setChart(chart);
    delete old;
}

template <typename Series> Series *seriesOf(QChartView *v)
{
    const auto all = v->chart()->series();
    for (QAbstractSeries *s : all)
        if (auto *found = qobject_cast<Series *>(s))
            return found;
    return nullptr;
}

QList<QPointF> linePoints(QChartView *v)
{
    QList<QPointF> points;
    const auto all = v->chart()->series();
    for (QAbstractSeries *s : all)
        if (auto *line = qobject_cast<QLineSeries *>(s))
            points += line->points();
    return points;
}

QList<QList<QPointF>> lineStretches(QChartView *v)
{
    QList<QList<QPointF>> stretches;
    const auto all = v->chart()->series();
    for (QAbstractSeries *s : all)
        if (auto *line = qobject_cast<QLineSeries *>(s))
            if (line->count() > 0)
                stretches << line->points();
    return stretches;
}

} // namespace

DayCharts::DayCharts(QWidget *parent)
    : QWidget(parent), answersView_(view(this, QStringLiteral("answersChart"))),
      timeView_(view(this, QStringLiteral("timeChart")))
{
    setAccessibleName(QStringLiteral("ひごとの グラフ"));
    answersView_->setAccessibleName(QStringLiteral("こたえた かいすうと せいかいの わりあいの グラフ"));
    timeView_->setAccessibleName(QStringLiteral("れんしゅうした じかんと こたえるまでの じかんの グラフ"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(answersView_);
    layout->addWidget(timeView_);
    setDays({}, QDate::currentDate(), QDate::currentDate());
}

void DayCharts::setDays(const std::vector<DayTally> &days, const QDate &first, const QDate &last)
{
    days_ = days;
    first_ = first;
    last_ = std::max(first, last);
    replace(answersView_, answersChart(days_, first_, last_));
    replace(timeView_, timeChart(days_, first_, last_));
}

QBarSet *DayCharts::answersBars() const
{
    QBarSeries *s = seriesOf<QBarSeries>(answersView_);
    return s ? s->barSets().value(0) : nullptr;
}

QList<QPointF> DayCharts::rightPoints() const { return linePoints(answersView_); }

QList<QList<QPointF>> DayCharts::rightStretches() const { return lineStretches(answersView_); }

QBarSet *DayCharts::minutesBars() const
{
    QBarSeries *s = seriesOf<QBarSeries>(timeView_);
    return s ? s->barSets().value(0) : nullptr;
}

QList<QPointF> DayCharts::timePoints() const { return linePoints(timeView_); }

QCategoryAxis *DayCharts::dayAxis(QChartView *view) const
{
    const auto axes = view->chart()->axes(Qt::Horizontal);
    return axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis *>(axes.first());
}

QImage DayCharts::picture(qreal width, qreal scale) const
{
    // Charts of their own, drawn at the paper's width whatever the window's.
    constexpr qreal Height = 240;
    QImage image(QSize(qCeil(width * scale), qCeil(2 * Height * scale)), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    int i = 0;
    for (QChart *chart : {answersChart(days_, first_, last_), timeChart(days_, first_, last_)}) {
        QChartView v(chart);
        v.setRenderHint(QPainter::Antialiasing);
        v.resize(qCeil(width), qCeil(Height));
        // The widget's own render: it lays the hidden view out at its size first.
        v.QWidget::render(&painter, QPoint(0, qRound(i++ * Height)));
    }
    return image;
}
