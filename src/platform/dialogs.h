// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The standard message boxes of the program, behind one seam so that window
// tests can answer them as scripted.
#pragma once

#include <QString>

class QWidget;

// The application title, also the title of the standard error box.
extern const char *const AppTitle; // "九九をおぼえよう！"

// The standard error box's rule: a "." is appended when the last character
// sorts after ".".
QString withFullStop(const QString &text);

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Standard confirmation box ("確認", はい/いいえ); true only for はい.
    virtual bool confirm(const QString &text) = 0;
    // Standard error box: error icon, one OK button, the application title.
    virtual void error(const QString &text) = 0;
    // The same box, for a caller whose window takes no input while it is
    // open by a means of its own: Qt drops the keys that reach a window
    // that a modal box blocks, and a child typing as the box comes up would
    // lose them. Returns once the box is closed.
    virtual void errorKeepingKeys(const QString &text) { error(text); }
};

class MessageBoxDialogs : public Dialogs {
public:
    bool confirm(const QString &text) override;
    void error(const QString &text) override;
    void errorKeepingKeys(const QString &text) override;
};
