// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the report is about: 「いま」 (each fact by its last answers; only in a
// child's report), a few ready periods (everything, today, the last 7 or 30
// days) and two dates for any other span.
#pragma once

#include "report/stats.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;

class PeriodChooser : public QWidget {
    Q_OBJECT
public:
    enum Choice { Now, All, Today, Last7Days, Last30Days, Dates };

    explicit PeriodChooser(QWidget *parent = nullptr, bool withNow = false);

    // The days in use: for Now, the last TrendDays days up to today. For
    // Dates whose from-day comes after the to-day, the last span that was
    // right.
    Period period() const;
    Choice choice() const;
    void setChoice(Choice choice);
    // A span of dates; switches to Dates.
    void setDates(const QDate &from, const QDate &to);
    // The days the history holds, shown in the date boxes for "ぜんぶ".
    void setHistoryDays(const QDate &first, const QDate &last);
    // "Today" for the ready choices (the tests fix it).
    void setToday(const QDate &today);
    QDate today() const { return today_; }

    QComboBox *choiceBox() const { return choice_; }
    QDateEdit *fromBox() const { return from_; }
    QDateEdit *toBox() const { return to_; }
    // Says why the dates chosen are not used; hidden when they are.
    QLabel *message() const { return message_; }

signals:
    void changed();

private:
    void showDates();
    void datesEdited();
    QComboBox *choice_;
    QDateEdit *from_;
    QDateEdit *to_;
    QLabel *message_;
    QDate today_;
    QDate first_;
    QDate last_;
    Period dates_; // the last span chosen with from <= to
    bool updating_ = false;
};
