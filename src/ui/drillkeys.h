// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The keys of the drill and what each does, in one place: the main window
// acts on them, and the input gate keeps them for the drill while an error
// box is open. The two must agree, or a key typed into the box would be lost
// or taken from the box.
//
// A key acts by the character it types, from the main keyboard or the
// numeric keypad. With Ctrl, Alt or the Windows key held it types none for
// the drill: it does what a key that is no command does.
#pragma once

#include <QString>

class QKeyEvent;

// What a keypad button or a key does.
enum class DrillAction { None, Next, Back, Show, Retype, Digit };

struct DrillKey {
    DrillAction action = DrillAction::None;
    int digit = 0; // the digit of a Digit
};

// Every key of the drill, by the character it types.
struct DrillKeyEntry {
    char typed;
    DrillKey does;
};
extern const DrillKeyEntry DrillKeys[14];

// What a typed character does. A key arrives as one character; a longer
// text (an input method's) does nothing.
DrillKey drillKeyOf(const QString &typed);

// Whether a key press comes to the drill at all: it types a character, or
// would (a letter, digit or sign) but for Ctrl, Alt or the Windows key.
bool reachesDrill(const QKeyEvent *e);

// The character a key press types for the drill: none with Ctrl, Alt or the
// Windows key held.
QString typedForDrill(const QKeyEvent *e);

// What a key press does.
DrillKey drillKeyOf(const QKeyEvent *e);
