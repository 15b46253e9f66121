// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/toggletabs.h"

#include "ui/accessible.h"
#include "ui/layout.h"
#include "ui/logview.h"
#include "ui/scoregrid.h"
#include "ui/speedbutton.h"

#include <QCoreApplication>
#include <QKeyEvent>

ToggleTabs::ToggleTabs(const Form1Controls &ui, QObject *parent)
    : QObject(parent), m_after(ui.StringGrid1), m_keyTarget(ui.Memo1)
{
    // The toggles as they stand along the top, then the rows in their order.
    m_buttons = {ui.SpeedButton10, ui.SpeedButton11, ui.SpeedButton16, ui.SpeedButton15,
                 ui.SpeedButton12, ui.SpeedButton13, ui.SpeedButton14};
    for (int d = 1; d <= 9; ++d)
        m_buttons << ui.rowButton(d);
    for (SpeedButton *b : m_buttons)
        b->installEventFilter(this);
    setReachable(screenReaderActive());
    watchScreenReader(this, [this](bool on) { setReachable(on); });
}

void ToggleTabs::setReachable(bool on)
{
    for (SpeedButton *b : m_buttons)
        b->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    if (!on)
        return;
    QWidget *previous = m_after;
    for (SpeedButton *b : m_buttons) {
        QWidget::setTabOrder(previous, b);
        previous = b;
    }
}

bool ToggleTabs::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *button = static_cast<SpeedButton *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Pressed at once, as the keypad's buttons are; held down, once.
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    default:
        break;
    }
    // Characters go to the drill as if typed in the record log, which takes
    // them as the keypad does.
    const bool typesCharacter = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typesCharacter && !key->text().isEmpty())
        QCoreApplication::sendEvent(m_keyTarget, key);
    return true;
}
