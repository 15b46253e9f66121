// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/inputgate.h"

#include "ui/drillkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstring>

quint32 keyCodeOf(const QKeyEvent *e)
{
    if (e->nativeScanCode())
        return e->nativeScanCode();
    if (e->key())
        return 0x80000000u | quint32(e->key());
    return e->text().isEmpty() ? 0 : 0x40000000u | e->text().at(0).unicode();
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
    qApp->installNativeEventFilter(this);
}

InputGate::~InputGate()
{
    qApp->removeNativeEventFilter(this);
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
    m_keptThisPause.clear();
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

// The X server's key events, before Qt makes key events of them: Qt 6.4
// gives its key events no time stamp. The fields are the X protocol's own
// layout of KeyPress (2) and KeyRelease (3): the code, the key, a sequence
// number, then the server's time in ms.
bool InputGate::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *bytes = static_cast<const uchar *>(message);
    const int code = bytes[0] & 0x7f;
    if (code != 2 && code != 3)
        return false;
    XKey k;
    k.release = code == 3;
    k.keycode = bytes[1];
    std::memcpy(&k.time, bytes + 4, sizeof k.time);
    m_xKeys.push_back(k);
    if (m_xKeys.size() > 64)
        m_xKeys.pop_front(); // never made into key events of ours (another program's grab)
    return false;
}

quint64 InputGate::timeOf(const QKeyEvent *e)
{
    if (e->timestamp())
        return e->timestamp();
    // The X server's events come to key events in their order.
    const bool release = e->type() == QEvent::KeyRelease;
    while (!m_xKeys.empty()) {
        const XKey k = m_xKeys.front();
        m_xKeys.pop_front();
        if (k.release == release && k.keycode == e->nativeScanCode())
            return k.time;
    }
    return 0;
}

// Notes what a key did; returns whether a press is a held key's repeat.
bool InputGate::noteKey(const QKeyEvent *e)
{
    KeyState &k = m_keys[keyCodeOf(e)];
    const quint64 time = timeOf(e);
    if (e->type() == QEvent::KeyRelease) {
        k.down = false;
        k.releasedAt = time;
        return false;
    }
    // The X server without detectable auto-repeat lets the key up and down
    // again at one instant, which no finger does; Qt marks the pair only
    // when both are in its queue at once.
    const bool repeat = e->isAutoRepeat() || k.down || (time != 0 && time == k.releasedAt);
    k.down = true;
    return repeat;
}

bool InputGate::keep(QWidget *receiver, QEvent *event, bool repeat)
{
    event->accept(); // taken: Qt hands it on no further
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A held key counts once per pause; every press of the child's own,
        // the same key again included, counts.
        const quint32 key = keyCodeOf(static_cast<QKeyEvent *>(event));
        if (m_holding) {
            if (repeat && m_keptThisPause.contains(key))
                return true;
            m_keptThisPause.insert(key);
        }
        receiver = nullptr;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return true; // key releases: the press is what acts
    }
    Waiting w;
    w.receiver = receiver;
    w.event.reset(event->clone());
    w.ahead = m_holding;
    m_waiting.push_back(std::move(w));
    return true;
}

bool InputGate::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationStateChange && QGuiApplication::applicationState() != Qt::ApplicationActive) {
        m_keys.clear(); // keys let go in another program's window are never seen to come up
        return false;
    }
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                       || type == QEvent::MouseButtonRelease;
    if (!key && !mouse)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || event == m_replayed || !firstStop(w, event, key))
        return false;
    const bool repeat = key && noteKey(static_cast<QKeyEvent *>(event));
    if (m_holding && ours(w))
        return keep(w, event, repeat);
    if ((type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease) && ours(w))
        QMetaObject::invokeMethod(this, &InputGate::acted, Qt::QueuedConnection);
    if (m_errorBoxes > 0) {
        if (key && drillKeyOf(static_cast<QKeyEvent *>(event)).action != DrillAction::None)
            return keep(nullptr, event, repeat);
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
        m_replayedAhead = w.ahead;
        QCoreApplication::sendEvent(to, m_replayed);
        m_replayed = nullptr;
    }
    m_replaying = false;
}
