// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader (Orca, through AT-SPI on Linux) learns of the window's
// own controls: each one's role, the text the child sees on it, and its
// state, and a notice whenever a question, a reading, a mark or a clock
// changes. Qt's stock widgets speak for themselves; these are for the classic
// panels, labels, toggle buttons, the score grid and the record log, which
// paint their text.
#pragma once

#include <functional>

class QObject;
class QString;
class QWidget;
class ScoreGrid;

// Makes the program's own widget classes accessible; call once, before the
// windows are built (calling again does nothing).
void installAccessibility();

// Tell assistive technology that the caption of a Panel or Label changed from
// `before` to what it shows now. Nothing is said of a control out of sight.
void notifyTextChanged(QWidget *control, const QString &before);

// Tell assistive technology that the score grid's current cell moved.
void notifyCurrentCell(ScoreGrid *grid);

// Whether a screen reader listens, as Qt sees it (on Linux: the accessibility
// bus says that one is enabled). `changed` is called each time that changes,
// for as long as `context` lives.
bool screenReaderActive();
void watchScreenReader(QObject *context, std::function<void(bool)> changed);
