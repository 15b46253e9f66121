// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Places a window in the middle of its screen with its frame: the window
// manager's frame (the title bar above all) is known only once the window is
// on the screen, so the window is placed again then, its frame centred and
// kept on the screen. Without that, the content alone is centred and the
// title bar pushes the window down, off an 800 × 600 screen.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class CentredOnScreen : public QObject {
public:
    explicit CentredOnScreen(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_window;
};
