// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/periodchooser.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The choice of period, a combo box that a screen reader reads by its
// items' readings in kana: on Linux Qt names a combo box after the text it
// shows, which for 「この7日間」 a Japanese voice cannot say.
class PeriodBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
};

// Speaks for the period box to a screen reader. The readings come from each item's
// Qt::AccessibleTextRole data, filled in by the PeriodChooser constructor; an item added without
// it would be read as an empty name.
class PeriodBoxInterface : public QAccessibleWidget {
public:
    explicit PeriodBoxInterface(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // Name and value both give the reading of the current item, as the name is what gets
        // spoken on Linux.
        if (t == QAccessible::Name || t == QAccessible::Value)
            return box()->currentData(Qt::AccessibleTextRole).toString();
        // The choice has taken the place of the name, so the box's own name, 「きかん」, is handed out
        // as the description.
        if (t == QAccessible::Description)
            return box()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    // The list that drops down, as Qt's own combo box gives it.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Mirrors child(): the list's view is child 0, and -1 means "not a child", which covers
        // null too.
        return child && child->object() == box()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString &action) override
    {
        // Pressing opens the list as well, though only the menu action is listed in actionNames().
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *periodBoxFactory(const QString &className, QObject *object)
{
    // The name compared is the one Q_OBJECT records for the class. Renaming PeriodBox without
    // changing this string would quietly bring back Qt's own reading.
    if (className == QLatin1String("PeriodBox") && object && object->isWidgetType())
        return new PeriodBoxInterface(static_cast<QComboBox *>(object));
    // Null leaves the object to the other factories and to Qt's built-in interfaces.
    return nullptr;
}

QLabel *spokenLabel(const QString &text, const QString &spoken, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAccessibleName(spoken);
    return label;
}

} // namespace

PeriodChooser::PeriodChooser(QWidget *parent, bool withNow)
    : QWidget(parent), choice_(nullptr), from_(new QDateEdit(this)), to_(new QDateEdit(this)),
      message_(new QLabel(this)), today_(QDate::currentDate())
{
    // A static local is initialised once per process, so a second chooser does not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(periodBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
    choice_ = new PeriodBox(this);
    choice_->setObjectName(QStringLiteral("period"));
    from_->setObjectName(QStringLiteral("from"));
    to_->setObjectName(QStringLiteral("to"));
    message_->setObjectName(QStringLiteral("periodMessage"));
    // Each row carries two data values: the Choice number, by which choice() and setChoice() find
    // it, and its reading. The reading goes to row count() - 1, the one just appended.
    const auto add = [this](const char *text, const char *spoken, Choice choice) {
        choice_->addItem(QString::fromUtf8(text), int(choice));
        choice_->setItemData(choice_->count() - 1, QString::fromUtf8(spoken), Qt::AccessibleTextRole);
    };
    // The first row added becomes the current one, so the chooser starts on 「いま」 when it is
    // offered and on 「ぜんぶ」 otherwise.
    if (withNow)
        add("いま", "いま", Now);
    add("ぜんぶ", "ぜんぶ", All);
    add("きょう", "きょう", Today);
    add("この7日間", "この なのかかん", Last7Days);
    add("この30日間", "この 30にちかん", Last30Days);
    add("日にちをえらぶ", "ひにちを えらぶ", Dates);
    choice_->setAccessibleName(QStringLiteral("きかん"));
    from_->setAccessibleName(QStringLiteral("はじめの ひ"));
    to_->setAccessibleName(QStringLiteral("おわりの ひ"));
    message_->setAccessibleName(QStringLiteral("はじめの ひが、おわりの ひより あとです。ひにちを えらびなおして ください"));
    for (QDateEdit *edit : {from_, to_}) {
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        edit->setCalendarPopup(true);
    }
    message_->setStyleSheet(QStringLiteral("color: #b00020"));
    message_->setText(QStringLiteral("はじめの日が、おわりの日よりあとです。日にちをえらびなおしてください"));
    message_->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *label = spokenLabel(QStringLiteral("期間"), QStringLiteral("きかん"), this);
    label->setBuddy(choice_);
    layout->addWidget(label);
    layout->addWidget(choice_);
    layout->addSpacing(12);
    layout->addWidget(from_);
    layout->addWidget(spokenLabel(QStringLiteral("〜"), QStringLiteral("から"), this));
    layout->addWidget(to_);
    layout->addSpacing(12);
    layout->addWidget(message_);
    layout->addStretch();

    // When the user picks Dates, the span starts from what the boxes show, that is, the days of
    // the choice before. setDates() raises updating_ to skip this and sends one signal of its own.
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
    // A choice without a row, such as Now when withNow was false, gives -1 and leaves the
    // selection as it was. Choosing the current row again emits nothing.
    const int row = choice_->findData(int(choice));
    if (row >= 0)
        choice_->setCurrentIndex(row);
}

Period PeriodChooser::period() const
{
    // Both ends of a span count. With today on 30 March, Last7Days runs from 24 to 30 March (-6)
    // and Last30Days from 1 to 30 March (-29). All returns invalid dates, which stand for no
    // limit.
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
    // Both boxes change under the flag; otherwise the new from-day would be judged against the old
    // to-day. datesEdited() then judges the pair once, after the flag is down.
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
    // Equal days are right: they make a span of one day.
    const bool right = from_->date() <= to_->date();
    message_->setVisible(!right);
    if (!right)
        return;
    dates_ = Period{from_->date(), to_->date()};
    emit changed();
}

void PeriodChooser::setHistoryDays(const QDate &first, const QDate &last)
{
    // Only the boxes change here. period() for All stays without limits, so no signal is sent.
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
    // period() does not use today_ for All and Dates, so their span stays the same and no signal
    // is sent.
    if (choice() != All && choice() != Dates)
        emit changed();
}

// The date boxes always show the span in use, and can be changed only for
// "日にちをえらぶ".
void PeriodChooser::showDates()
{
    // Callers may already have raised the flag, so the old value is put back rather than false.
    // Setting the boxes below fires dateChanged, which datesEdited() must ignore.
    const bool wasUpdating = updating_;
    updating_ = true;
    const bool own = choice() == Dates;
    from_->setEnabled(own);
    to_->setEnabled(own);
    if (!own) {
        message_->hide();
        const Period p = period();
        // All has no limits to show, so the boxes fall back to the history's first and last day,
        // or to today while those are not known.
        from_->setDate(p.from.isValid() ? p.from : (first_.isValid() ? first_ : today_));
        to_->setDate(p.to.isValid() ? p.to : (last_.isValid() ? last_ : today_));
    }
    updating_ = wasUpdating;
}

#include "periodchooser.moc"
