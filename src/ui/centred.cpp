// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/centred.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

CentredOnScreen::CentredOnScreen(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    place(); // the content centred, until the frame is known
}

void CentredOnScreen::place()
{
    QScreen *screen = m_window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = m_window->windowHandle() ? m_window->windowHandle()->frameMargins() : QMargins();
    const QSize outer = m_window->size().grownBy(frame);
    // A frame larger than the screen keeps its title bar in reach.
    const int x = room.left() + qMax(0, (room.width() - outer.width()) / 2);
    const int y = room.top() + qMax(0, (room.height() - outer.height()) / 2);
    m_window->move(x, y); // a window's position is its frame's
}

bool CentredOnScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle()) {
        m_window->removeEventFilter(this);
        m_window->windowHandle()->installEventFilter(this);
    } else if (m_window && watched == m_window->windowHandle() && event->type() == QEvent::Expose
               && m_window->windowHandle()->isExposed()) {
        // The window manager has framed the window by the time it shows it.
        watched->removeEventFilter(this);
        if (!m_window->windowHandle()->frameMargins().isNull())
            place();
    }
    return false;
}
