// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The toggles and the row buttons in the Tab order while a screen reader
// runs. They are drawn buttons that never take the focus, which suits the
// mouse; a child who cannot see the screen reaches them with Tab instead:
// after the designed controls come the seven toggles (オート … ×なおし) and
// the nine row buttons, each read with whether it is down. Space or Enter
// presses the one that has the focus, and the focus stays on it, so that the
// screen reader tells its new state; a digit or a command key ("+", "-", "*",
// "/") typed there acts as on the keypad. With no screen reader nothing
// changes: the buttons take no focus and the designed Tab order stands.
#pragma once

#include <QObject>
#include <QList>

class QWidget;
class SpeedButton;
struct Form1Controls;

class ToggleTabs : public QObject {
    Q_OBJECT
public:
    explicit ToggleTabs(const Form1Controls &ui, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setReachable(bool on);

    QWidget *m_after;     // the last of the designed controls in the Tab order
    QWidget *m_keyTarget; // a control on which typed keys act as on the keypad
    QList<SpeedButton *> m_buttons;
};
