// The period the report is about: a few ready choices (everything, today, the
// last 7 or 30 days) and two dates for any other span.
#pragma once

#include "report/stats.h"

#include <QWidget>

class QComboBox;
class QDateEdit;

class PeriodChooser : public QWidget {
    Q_OBJECT
public:
    // The rows of the choice box, in order.
    enum Choice { All, Today, Last7Days, Last30Days, Dates };

    explicit PeriodChooser(QWidget *parent = nullptr);

    Period period() const;
    Choice choice() const;
    void setChoice(Choice choice);
    // A span of dates; switches to Dates.
    void setDates(const QDate &from, const QDate &to);
    // The days the history holds, shown in the date boxes for "ぜんぶ".
    void setHistoryDays(const QDate &first, const QDate &last);
    // "Today" for the ready choices (the tests fix it).
    void setToday(const QDate &today);

    QComboBox *choiceBox() const { return choice_; }
    QDateEdit *fromBox() const { return from_; }
    QDateEdit *toBox() const { return to_; }

signals:
    void changed();

private:
    void showDates();
    QComboBox *choice_;
    QDateEdit *from_;
    QDateEdit *to_;
    QDate today_;
    QDate first_;
    QDate last_;
    bool updating_ = false;
};
