// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/childchooser.h"

#include "ui/colors.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

const char *const ChildChooser::Question = "だれがれんしゅうする？";

namespace {

// A few names in one column; a class on one login in up to four, so that
// thirty names still fit a small screen.
int columnsFor(qsizetype names)
{
    if (names <= 5)
        return 1;
    if (names <= 12)
        return 2;
    if (names <= 24)
        return 3;
    return 4;
}

// Large enough for a small child's finger and eye.
constexpr int NamePx = 28;
constexpr int ButtonMinWidth = 260;
constexpr int ButtonMaxTextWidth = 420;
constexpr int ButtonHeight = 64;

} // namespace

ChildChooser::ChildChooser(const QStringList &names, int focused, QWidget *parent, const QStringList &said)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ChildChooser"));
    setWindowTitle(QString::fromUtf8(Question));
    columns_ = columnsFor(names.size());

    auto *question = new QLabel(QString::fromUtf8(Question), this);
    question->setObjectName(QStringLiteral("question"));
    question->setFont(windowFont(32, true));
    question->setAlignment(Qt::AlignCenter);

    auto *list = new QWidget;
    // The name that Enter would choose stands out clearly, in the window's
    // own colours.
    list->setStyleSheet(QStringLiteral("QPushButton { background: #ffffff; border: 2px solid #808080;"
                                       " border-radius: 8px; padding: 6px 18px; }"
                                       "QPushButton:focus { background: #ffffe1; border: 5px solid #0a246a; }"
                                       "QPushButton:pressed { background: #d4d0c8; }"));
    auto *grid = new QGridLayout(list);
    grid->setSpacing(12);
    const QFont font = windowFont(NamePx, true);
    const QFontMetrics fm(font);
    for (int i = 0; i < names.size(); ++i) {
        auto *b = new QPushButton(fm.elidedText(names[i], Qt::ElideRight, ButtonMaxTextWidth), list);
        b->setObjectName(QStringLiteral("child%1").arg(i + 1));
        b->setFont(font);
        // The tooltip shows a long name whole; a screen reader says the
        // reading in its place.
        const QString spoken = said.value(i).isEmpty() ? names[i] : said[i];
        b->setAccessibleName(spoken);
        b->setAccessibleDescription(spoken);
        b->setToolTip(names[i]);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoDefault(true);
        b->setMinimumSize(ButtonMinWidth, ButtonHeight);
        connect(b, &QPushButton::clicked, this, [this, i] {
            chosen_ = i;
            accept();
        });
        b->installEventFilter(this);
        grid->addWidget(b, i / columns_, i % columns_);
        buttons_.append(b);
    }

    // Columns of one width, the widest name's.
    int width = ButtonMinWidth;
    for (QPushButton *b : buttons_)
        width = qMax(width, b->sizeHint().width());
    for (QPushButton *b : buttons_)
        b->setMinimumWidth(width);

    scroll_ = new QScrollArea(this);
    scroll_->setWidget(list);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    // As large as the names need, up to what a small screen holds.
    scroll_->setMinimumSize(list->sizeHint().boundedTo(QSize(1200, 560)));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    layout->addWidget(question);
    layout->addWidget(scroll_, 1);

    if (!buttons_.isEmpty()) {
        QPushButton *first = buttons_.value(focused, buttons_.first());
        first->setDefault(true);
        first->setFocus();
    }
}

bool ChildChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int i = int(buttons_.indexOf(qobject_cast<QPushButton *>(watched)));
    if (i < 0 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QDialog::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Up:
        focusName(i - columns_);
        return true;
    case Qt::Key_Down:
        focusName(i + columns_);
        return true;
    case Qt::Key_Left:
        focusName(i - 1);
        return true;
    case Qt::Key_Right:
        focusName(i + 1);
        return true;
    case Qt::Key_Home:
        focusName(0);
        return true;
    case Qt::Key_End:
        focusName(int(buttons_.size()) - 1);
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void ChildChooser::focusName(int index)
{
    QPushButton *b = buttons_[qBound(0, index, int(buttons_.size()) - 1)];
    b->setFocus(Qt::TabFocusReason);
    scroll_->ensureWidgetVisible(b);
}
