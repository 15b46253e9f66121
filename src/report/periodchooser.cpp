#include "report/periodchooser.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

PeriodChooser::PeriodChooser(QWidget *parent)
    : QWidget(parent), choice_(new QComboBox(this)), from_(new QDateEdit(this)), to_(new QDateEdit(this)),
      today_(QDate::currentDate())
{
    choice_->setObjectName(QStringLiteral("period"));
    from_->setObjectName(QStringLiteral("from"));
    to_->setObjectName(QStringLiteral("to"));
    choice_->addItems({QStringLiteral("ぜんぶ"), QStringLiteral("きょう"), QStringLiteral("さいごの7日"),
                       QStringLiteral("さいごの30日"), QStringLiteral("日にちをえらぶ")});
    for (QDateEdit *edit : {from_, to_}) {
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        edit->setCalendarPopup(true);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("期間"), this));
    layout->addWidget(choice_);
    layout->addSpacing(12);
    layout->addWidget(from_);
    layout->addWidget(new QLabel(QStringLiteral("〜"), this));
    layout->addWidget(to_);
    layout->addStretch();

    connect(choice_, &QComboBox::currentIndexChanged, this, [this] {
        showDates();
        if (!updating_)
            emit changed();
    });
    for (QDateEdit *edit : {from_, to_}) {
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (updating_ || choice() != Dates)
                return;
            emit changed();
        });
    }
    showDates();
}

PeriodChooser::Choice PeriodChooser::choice() const { return Choice(choice_->currentIndex()); }

void PeriodChooser::setChoice(Choice choice) { choice_->setCurrentIndex(int(choice)); }

Period PeriodChooser::period() const
{
    switch (choice()) {
    case All: return Period{};
    case Today: return Period{today_, today_};
    case Last7Days: return Period{today_.addDays(-6), today_};
    case Last30Days: return Period{today_.addDays(-29), today_};
    case Dates: return Period{from_->date(), to_->date()};
    }
    return Period{};
}

void PeriodChooser::setDates(const QDate &from, const QDate &to)
{
    updating_ = true;
    choice_->setCurrentIndex(Dates);
    from_->setDate(from);
    to_->setDate(to);
    updating_ = false;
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
        const Period p = period();
        from_->setDate(p.from.isValid() ? p.from : (first_.isValid() ? first_ : today_));
        to_->setDate(p.to.isValid() ? p.to : (last_.isValid() ? last_ : today_));
    }
    updating_ = wasUpdating;
}
