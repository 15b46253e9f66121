// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/keybutton.h"

#include "ui/colors.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

KeyButton::KeyButton(QWidget *parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

static bool pressesButton(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

void KeyButton::keyPressEvent(QKeyEvent *e)
{
    const bool press = pressesButton(e->key()) && !e->isAutoRepeat() && isEnabled();
    if (press)
        click();
    if (pressesButton(e->key()))
        e->accept();
    else
        QPushButton::keyPressEvent(e);
}

void KeyButton::keyReleaseEvent(QKeyEvent *e)
{
    if (pressesButton(e->key()))
        e->accept();
    else
        QPushButton::keyReleaseEvent(e);
}

void KeyButton::paintEvent(QPaintEvent *e)
{
    if (isEnabled()) {
        QPushButton::paintEvent(e);
        return;
    }
    // The window keeps captions black in every colour group, so a disabled
    // key ("つぎ" in auto mode) would look pressable; it draws its caption as
    // the disabled toggles and labels do: white, and grey one pixel up-left.
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    QStyleOptionButton caption = option;
    caption.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    caption.rect.translate(1, 1);
    caption.palette.setColor(QPalette::Disabled, QPalette::ButtonText, Colors::rgb(Colors::clBtnHighlight));
    p.drawControl(QStyle::CE_PushButtonLabel, caption);
    caption.rect.translate(-1, -1);
    caption.palette.setColor(QPalette::Disabled, QPalette::ButtonText, Colors::rgb(Colors::clBtnShadow));
    p.drawControl(QStyle::CE_PushButtonLabel, caption);
}
