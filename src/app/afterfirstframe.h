// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up work that the first frame of the window does not need: it runs
// once the window has been painted for the first time, so that the window
// shows sooner. Should the window not be painted within a few seconds (it
// may start hidden behind others, or on a display that paints late), the
// work runs anyway.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget *window, std::function<void()> work);

    // Runs the work now unless it has run already: before the program ends,
    // whatever became of the window.
    void runNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_work;
    QTimer m_fallback;
};
