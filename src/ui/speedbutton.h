// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A latching toggle button in the window's classic look. A click flips it and
// then emits clicked(); setting it from code emits nothing. Buttons of one
// group (groupIndex > 0, same parent) are exclusive, but all may be up. It
// takes no keyboard focus, except from the Tab key while a screen reader runs
// (toggletabs.h).
#pragma once

#include <QAbstractButton>

class SpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget *parent = nullptr);

    void setGroupIndex(int group) { m_group = group; }
    int groupIndex() const { return m_group; }

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void raiseOthersInGroup();
    int m_group = 0;
};
