// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A push button of the keypad. The window sees every key typed while it has
// the focus (through an event filter) and acts on the characters; the button
// itself takes Enter and Space, which press it, as on Windows. Disabled, its
// caption is greyed and embossed, whatever colour the palette gives it.
#pragma once

#include <QPushButton>

class KeyButton : public QPushButton {
    Q_OBJECT
public:
    explicit KeyButton(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};
