#include "report/periodchooser.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

PeriodChooser::PeriodChooser(QWidget *parent, bool withNow)
    : QWidget(parent), choice_(new QComboBox(this)), from_(new QDateEdit(this)), to_(new QDateEdit(this)),
      message_(new QLabel(this)), today_(QDate::currentDate())
{
    choice_->setObjectName(QStringLiteral("period"));
    from_->setObjectName(QStringLiteral("from"));
    to_->setObjectName(QStringLiteral("to"));
    message_->setObjectName(QStringLiteral("periodMessage"));
    if (withNow)
        choice_->addItem(QStringLiteral("いま"), int(Now));
    choice_->addItem(QStringLiteral("ぜんぶ"), int(All));
    choice_->addItem(QStringLiteral("きょう"), int(Today));
    choice_->addItem(QStringLiteral("この7日間"), int(Last7Days));
    choice_->addItem(QStringLiteral("この30日間"), int(Last30Days));
    choice_->addItem(QStringLiteral("日にちをえらぶ"), int(Dates));
    for (QDateEdit *edit : {from_, to_}) {
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        edit->setCalendarPopup(true);
    }
    message_->setStyleSheet(QStringLiteral("color: #b00020"));
    message_->setText(QStringLiteral("はじめの日が、おわりの日よりあとです。日にちをえらびなおしてください"));
    message_->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("期間"), this));
    layout->addWidget(choice_);
    layout->addSpacing(12);
    layout->addWidget(from_);
    layout->addWidget(new QLabel(QStringLiteral("〜"), this));
    layout->addWidget(to_);
    layout->addSpacing(12);
    layout->addWidget(message_);
    layout->addStretch();

    connect(choice_, &QComboBox::currentIndexChanged, this, [this] {
        if (choice() == Dates && !updating_)
            dates_ = Period{from_->date(), to_->date()};
        showDates();
        if (!updating_)
            emit changed();
    });
    for (QDateEdit *edit : {from_, to_})
        connect(edit, &QDateEdit::dateChanged, this, &PeriodChooser::datesEdited);
    showDates();
}

PeriodChooser::Choice PeriodChooser::choice() const { return Choice(choice_->currentData().toInt()); }

void PeriodChooser::setChoice(Choice choice)
{
    const int row = choice_->findData(int(choice));
    if (row >= 0)
        choice_->setCurrentIndex(row);
}

Period PeriodChooser::period() const
{
    switch (choice()) {
    case Now: return Period{today_.addDays(1 - TrendDays), today_};
    case All: return Period{};
    case Today: return Period{today_, today_};
    case Last7Days: return Period{today_.addDays(-6), today_};
    case Last30Days: return Period{today_.addDays(-29), today_};
    case Dates: return dates_;
    }
    return Period{};
}

void PeriodChooser::setDates(const QDate &from, const QDate &to)
{
    updating_ = true;
    setChoice(Dates);
    from_->setDate(from);
    to_->setDate(to);
    updating_ = false;
    datesEdited();
}

// A from-day after the to-day is not taken: the message says why, and the
// report keeps the last span that was right.
void PeriodChooser::datesEdited()
{
    if (updating_ || choice() != Dates)
        return;
    const bool right = from_->date() <= to_->date();
    message_->setVisible(!right);
    if (!right)
        return;
    dates_ = Period{from_->date(), to_->date()};
    emit changed();
}

void PeriodChooser::setHistoryDays(const QDate &first, const QDate &last)
{
    first_ = first;
    last_ = last;
    updating_ = true;
    showDates();
    updating_ = false;
}

void PeriodChooser::setToday(const QDate &today)
{
    today_ = today;
    updating_ = true;
    showDates();
    updating_ = false;
    if (choice() != All && choice() != Dates)
        emit changed();
}

// The date boxes always show the span in use, and can be changed only for
// "日にちをえらぶ".
void PeriodChooser::showDates()
{
    const bool wasUpdating = updating_;
    updating_ = true;
    const bool own = choice() == Dates;
    from_->setEnabled(own);
    to_->setEnabled(own);
    if (!own) {
        message_->hide();
        const Period p = period();
        from_->setDate(p.from.isValid() ? p.from : (first_.isValid() ? first_ : today_));
        to_->setDate(p.to.isValid() ? p.to : (last_.isValid() ? last_ : today_));
    }
    updating_ = wasUpdating;
}
