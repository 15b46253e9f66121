// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/speedbutton.h"

#include "ui/bevel.h"
#include "ui/colors.h"

#include <QPainter>

SpeedButton::SpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

void SpeedButton::raiseOthersInGroup()
{
    if (m_group <= 0 || !isChecked() || !parentWidget())
        return;
    for (SpeedButton *other : parentWidget()->findChildren<SpeedButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (other != this && other->m_group == m_group && other->isChecked())
            other->setChecked(false);
}

void SpeedButton::checkStateSet()
{
    // Pressing one button of a group from code raises the others, too.
    raiseOthersInGroup();
}

void SpeedButton::nextCheckState()
{
    setChecked(!isChecked());
    raiseOthersInGroup();
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool sunken = isChecked() || isDown();
    QRect r = rect();
    p.fillRect(r, Colors::rgb(Colors::clBtnFace));
    const QRect inner = drawButtonEdge(p, r, sunken);
    if (isChecked() && !isDown()) {
        // A latched button shows the light, dotted face of the classic look.
        QBrush dots(Colors::rgb(Colors::clBtnHighlight), Qt::Dense4Pattern);
        p.fillRect(inner, dots);
    }
    // Only the keys give it the focus, while a screen reader runs
    // (toggletabs.h); a dotted frame shows where it is.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(inner.adjusted(1, 1, -2, -2));
    }
    QRect textRect = r;
    if (sunken)
        textRect.translate(1, 1);
    p.setFont(font());
    if (isEnabled()) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(textRect, Qt::AlignCenter, text());
    } else {
        p.setPen(Colors::rgb(Colors::clBtnHighlight));
        p.drawText(textRect.translated(1, 1), Qt::AlignCenter, text());
        p.setPen(Colors::rgb(Colors::clBtnShadow));
        p.drawText(textRect, Qt::AlignCenter, text());
    }
}
