// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/afterfirstframe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace {
// The longest a window takes to be painted on a slow, busy computer.
constexpr int FallbackMs = 3000;
}

AfterFirstFrame::AfterFirstFrame(QWidget *window, std::function<void()> work)
    : m_window(window), m_work(std::move(work))
{
    // The window's own area may be all covered by its children, which then
    // get the first paint event instead of it.
    QCoreApplication::instance()->installEventFilter(this);
    m_fallback.setSingleShot(true);
    connect(&m_fallback, &QTimer::timeout, this, [this] { runNow(); });
    m_fallback.start(FallbackMs);
}

void AfterFirstFrame::runNow()
{
    if (!m_work)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    m_fallback.stop();
    const std::function<void()> work = std::exchange(m_work, nullptr);
    work();
}

bool AfterFirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The window is painted in one go, and put on the screen when the whole
    // of it is drawn: the work waits for the next turn of the event loop.
    if (event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_window) {
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { runNow(); });
    }
    return false;
}
