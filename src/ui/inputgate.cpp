// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/inputgate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

quint32 keyCodeOf(const QKeyEvent *e)
{
    if (e->nativeScanCode())
        return e->nativeScanCode();
    if (e->key())
        return 0x80000000u | quint32(e->key());
    return e->text().isEmpty() ? 0 : 0x40000000u | e->text().at(0).unicode();
}

// A character the drill acts on, typed without Ctrl, Alt or the Windows key.
static bool isDrillKey(const QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return e->text().size() == 1 && QStringLiteral("-*/0123456789+").contains(e->text().at(0));
}

// Qt hands a key or mouse event on to the parents of a control that did not
// take it; each of those is seen here too, but only the first is the
// child's. A key goes first to the control with the focus; a click comes
// from the window system (Qt's copies for the parents do not).
static bool firstStop(QWidget *w, QEvent *event, bool key)
{
    if (!key)
        return event->spontaneous();
    QWidget *focus = w->window()->focusWidget();
    return focus ? w == focus : w == w->window();
}

InputGate::InputGate(QWidget *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

InputGate::~InputGate()
{
    qApp->removeEventFilter(this);
}

bool InputGate::ours(QObject *o) const
{
    auto *w = qobject_cast<QWidget *>(o);
    return w && w->window() == m_window;
}

void InputGate::hold()
{
    m_holding = true;
}

void InputGate::release(const std::function<void()> &first)
{
    m_holding = false;
    if (first)
        first();
    replay();
}

void InputGate::drop()
{
    m_waiting.clear();
}

void InputGate::beginErrorBox()
{
    ++m_errorBoxes;
}

void InputGate::endErrorBox()
{
    if (--m_errorBoxes == 0)
        replay();
}

bool InputGate::keep(QWidget *receiver, QEvent *event)
{
    event->accept(); // taken: Qt hands it on no further
    switch (event->type()) {
    case QEvent::KeyPress: {
        const quint32 key = keyCodeOf(static_cast<QKeyEvent *>(event));
        // In a pause, the same key again and again (held, or pounded) counts
        // once; keys typed ahead while an error box came up all count.
        if (m_holding && !m_waiting.empty() && m_waiting.back().event->type() == QEvent::KeyPress
            && m_waiting.back().key == key)
            return true;
        Waiting w;
        w.event.reset(event->clone());
        w.key = key;
        m_waiting.push_back(std::move(w));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        for (const Waiting &w : m_waiting) {
            if (w.event->type() == QEvent::MouseButtonPress || w.event->type() == QEvent::MouseButtonDblClick) {
                m_droppingClick = true; // the first click stands for all
                return true;
            }
        }
        m_droppingClick = false;
        break;
    case QEvent::MouseButtonRelease:
        if (std::exchange(m_droppingClick, false))
            return true;
        break;
    default:
        return true; // key releases: the press is what acts
    }
    Waiting w;
    w.receiver = receiver;
    w.event.reset(event->clone());
    m_waiting.push_back(std::move(w));
    return true;
}

bool InputGate::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                       || type == QEvent::MouseButtonRelease;
    if (!key && !mouse)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || event == m_replayed || !firstStop(w, event, key))
        return false;
    if (m_holding && ours(w))
        return keep(w, event);
    if (type == QEvent::MouseButtonRelease)
        m_droppingClick = false; // a dropped press's release that came after the pause
    if ((type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease) && ours(w))
        QMetaObject::invokeMethod(this, &InputGate::acted, Qt::QueuedConnection);
    if (m_errorBoxes > 0) {
        if (key && isDrillKey(static_cast<QKeyEvent *>(event)))
            return keep(nullptr, event);
        if (ours(w)) {
            event->accept();
            return true; // the box stands in front of the window
        }
    }
    return false;
}

void InputGate::replay()
{
    if (m_replaying)
        return; // handled by the loop below, which is still going
    m_replaying = true;
    // What is handled may begin another pause or open an error box: the rest
    // waits again, and what comes meanwhile joins it.
    while (!m_holding && m_errorBoxes == 0 && !m_waiting.empty()) {
        Waiting w = std::move(m_waiting.front());
        m_waiting.pop_front();
        QWidget *to = w.receiver;
        if (w.event->type() == QEvent::KeyPress)
            to = m_window->focusWidget() ? m_window->focusWidget() : m_window; // where the keyboard is now
        if (!to)
            continue; // the control went away
        m_replayed = w.event.get();
        QCoreApplication::sendEvent(to, m_replayed);
        m_replayed = nullptr;
    }
    m_replaying = false;
}
