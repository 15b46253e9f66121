// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The child's input to the main window, seen on its way in.
//
// In auto mode the mark of a judgement stays on show for a pause before the
// drill moves on. The window keeps painting during the pause (a compositor
// shows nothing of a window that stops), while the child's keys and clicks
// wait and are handled after the advance, in their order and exactly as
// made, against the question then shown: "4 4" is 44, a wrong answer the
// child must see judged, and a command clicked after a keypad key still
// comes. Only a held key's repeats are not the child's presses: of them one
// counts per pause, so that the drill stops soon after the child lets go, on
// a busy computer too. A repeat is told by the events themselves: a press of
// a key not let go since its last press, or (X11 without detectable
// auto-repeat) a release and a press of the key with one time stamp.
//
// While an error box of the drill is open, the window takes no other input,
// and the digits and command keys typed (into the box, or into the window
// as the box came up) wait for the drill: the box came up as the child typed,
// and the keys were meant for the answer.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QKeyEvent;

class InputGate : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Watches the input to `window` and its controls, and the keys typed
    // into the program's other windows while an error box is open.
    explicit InputGate(QWidget *window);
    ~InputGate() override;

    // From now on the window's input waits.
    void hold();
    // The waiting input is handled now, in the order it was made, after
    // `first` (which runs once the input no longer waits); input that begins
    // another pause waits again.
    void release(const std::function<void()> &first = {});
    bool holding() const { return m_holding; }
    // The input being handled now was made during a pause, before the
    // question it acts on was on show.
    bool handlingAhead() const { return m_replayed && m_replayedAhead; }
    // Forgets what waits (the window is closing).
    void drop();

    // An error box is open: the window takes no input, and drill keys typed
    // anywhere wait (nested calls count).
    void beginErrorBox();
    void endErrorBox();

signals:
    // The child did something in the window: a key or a mouse button came up
    // (told once what it did has been handled).
    void acted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Waiting {
        QPointer<QWidget> receiver; // none for a key: it goes to the control with the focus
        std::unique_ptr<QEvent> event;
        bool ahead = false;         // made during a pause
    };
    // What the keyboard has done: a key is down from its press to its
    // release; the time stamp of its last release.
    struct KeyState {
        bool down = false;
        quint64 releasedAt = 0;
    };
    bool keep(QWidget *receiver, QEvent *event, bool repeat);
    bool ours(QObject *o) const;
    bool noteKey(const QKeyEvent *e);
    quint64 timeOf(const QKeyEvent *e);
    void replay();

    QWidget *m_window;
    bool m_holding = false;
    int m_errorBoxes = 0;
    bool m_replaying = false;
    QEvent *m_replayed = nullptr; // the waiting event being handled now
    bool m_replayedAhead = false;
    std::deque<Waiting> m_waiting;
    QHash<quint32, KeyState> m_keys;
    QSet<quint32> m_keptThisPause; // keys of which a press waits from this pause
    // The X server's key events not yet made into key events.
    struct XKey {
        bool release = false;
        quint32 keycode = 0;
        quint32 time = 0;
    };
    std::deque<XKey> m_xKeys;
};

// The code that tells keys apart: the keyboard's own, where the window system
// gives one.
quint32 keyCodeOf(const QKeyEvent *e);
