// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The child's input to the main window, seen on its way in.
//
// In auto mode the mark of a judgement stays on show for a pause before the
// drill moves on. The window keeps painting during the pause (a compositor
// shows nothing of a window that stops), while the child's keys and clicks
// wait and are handled after the advance, against the question then shown.
// What waits collapses, so that a held key or a pounded mouse button cannot
// keep the drill judging for minutes after the child stopped: presses of one
// key one after the other (a held key's repeats among them, whether or not Qt
// could mark them as repeats) count once, and of the clicks only the first
// counts; keys typed ahead for the next answer are kept in order. No answer
// needs one key twice in a row: no product of the table has two equal digits.
//
// While an error box of the drill is open, the window takes no other input,
// and the digits and command keys typed (into the box, or into the window
// as the box came up) wait for the drill: the box came up as the child typed,
// and the keys were meant for the answer.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QKeyEvent;

class InputGate : public QObject {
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

private:
    struct Waiting {
        QPointer<QWidget> receiver; // none for a key: it goes to the control with the focus
        std::unique_ptr<QEvent> event;
        quint32 key = 0;            // a key press: the key
    };
    bool keep(QWidget *receiver, QEvent *event);
    bool ours(QObject *o) const;
    void replay();

    QWidget *m_window;
    bool m_holding = false;
    int m_errorBoxes = 0;
    bool m_replaying = false;
    QEvent *m_replayed = nullptr; // the waiting event being handled now
    bool m_droppingClick = false; // the press of this click was dropped: its release goes too
    std::deque<Waiting> m_waiting;
};

// The code that tells keys apart: the keyboard's own, where the window system
// gives one.
quint32 keyCodeOf(const QKeyEvent *e);
