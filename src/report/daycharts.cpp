#include "report/daycharts.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {

QDateTimeAxis *dayAxis(QChart *chart)
{
    auto *axis = new QDateTimeAxis;
    axis->setFormat(QStringLiteral("M/d"));
    axis->setTickCount(8);
    chart->addAxis(axis, Qt::AlignBottom);
    return axis;
}

QValueAxis *valueAxis(QChart *chart, const QString &title, Qt::Alignment side, const QColor &color)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setLabelsColor(color);
    axis->setTitleBrush(color);
    chart->addAxis(axis, side);
    return axis;
}

QLineSeries *line(QChart *chart, const QString &name, const QColor &color, QAbstractAxis *x, QAbstractAxis *y)
{
    auto *series = new QLineSeries;
    series->setName(name);
    QPen pen(color);
    pen.setWidth(2);
    series->setPen(pen);
    series->setColor(color);
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    return series;
}

QChartView *view(QChart *chart, QWidget *parent)
{
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto *v = new QChartView(chart, parent);
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumHeight(230);
    return v;
}

// Days are plotted at their noon in UTC, so that no time zone moves a point
// onto the day before or after.
qreal dayX(const QDate &day) { return qreal(QDateTime(day, QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch()); }

} // namespace

DayCharts::DayCharts(QWidget *parent) : QWidget(parent)
{
    const QColor blue(0x2b, 0x6c, 0xc4), green(0x2f, 0x9e, 0x44), orange(0xe0, 0x7b, 0x1a);

    auto *answersChart = new QChart;
    answersChart->setTitle(QStringLiteral("答えた数と正解の割合"));
    QDateTimeAxis *x1 = dayAxis(answersChart);
    answers_ = line(answersChart, QStringLiteral("答えた数（回）"), blue, x1,
                    valueAxis(answersChart, QStringLiteral("回"), Qt::AlignLeft, blue));
    QValueAxis *percentAxis = valueAxis(answersChart, QStringLiteral("%"), Qt::AlignRight, green);
    percentAxis->setRange(0, 100);
    right_ = line(answersChart, QStringLiteral("正解の割合（%）"), green, x1, percentAxis);

    auto *timeChart = new QChart;
    timeChart->setTitle(QStringLiteral("答えるまでの時間（まん中の値）"));
    QDateTimeAxis *x2 = dayAxis(timeChart);
    QValueAxis *secondsAxis = valueAxis(timeChart, QStringLiteral("秒"), Qt::AlignLeft, orange);
    secondsAxis->setLabelFormat(QStringLiteral("%.1f"));
    time_ = line(timeChart, QStringLiteral("答えるまで（秒）"), orange, x2, secondsAxis);
    timeChart->legend()->hide();

    answersView_ = view(answersChart, this);
    answersView_->setObjectName(QStringLiteral("answersChart"));
    timeView_ = view(timeChart, this);
    timeView_->setObjectName(QStringLiteral("timeChart"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(answersView_);
    layout->addWidget(timeView_);
}

void DayCharts::setDays(const std::vector<DayTally> &days)
{
    QList<QPointF> answers, right, time;
    int most = 0;
    int slowest = 0;
    for (const DayTally &d : days) {
        const qreal x = dayX(d.day);
        answers.append(QPointF(x, d.tally.answers));
        right.append(QPointF(x, d.tally.percentRight()));
        if (d.tally.medianMs >= 0) {
            time.append(QPointF(x, d.tally.medianMs / 1000.0));
            slowest = std::max(slowest, d.tally.medianMs);
        }
        most = std::max(most, d.tally.answers);
    }
    answers_->replace(answers);
    right_->replace(right);
    time_->replace(time);
    // Marks on the points when there are few, so that one day shows too.
    const bool few = days.size() <= 31;
    for (QLineSeries *s : {answers_, right_, time_})
        s->setPointsVisible(few);

    const QDate first = days.empty() ? QDate::currentDate() : days.front().day;
    const QDate last = days.empty() ? QDate::currentDate() : days.back().day;
    const QDateTime from(first.addDays(-1), QTime(12, 0), QTimeZone::utc());
    const QDateTime to(last.addDays(1), QTime(12, 0), QTimeZone::utc());
    const int span = int(first.daysTo(last)) + 3;
    for (QChartView *v : {answersView_, timeView_}) {
        const auto axes = v->chart()->axes(Qt::Horizontal);
        for (QAbstractAxis *axis : axes) {
            auto *x = static_cast<QDateTimeAxis *>(axis);
            x->setRange(from, to);
            x->setTickCount(std::clamp(span, 2, 8));
        }
    }
    auto *answersAxis = static_cast<QValueAxis *>(answers_->attachedAxes().at(1));
    answersAxis->setRange(0, std::max(10, most));
    answersAxis->applyNiceNumbers();
    auto *secondsAxis = static_cast<QValueAxis *>(time_->attachedAxes().at(1));
    secondsAxis->setRange(0, std::max(QuickMs * 2, slowest) / 1000.0);
    secondsAxis->applyNiceNumbers();
}
