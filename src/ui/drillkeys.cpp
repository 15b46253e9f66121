// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/drillkeys.h"

#include <QKeyEvent>

const DrillKeyEntry DrillKeys[14] = {
    {'-', {DrillAction::Back}},     {'*', {DrillAction::Show}},     {'/', {DrillAction::Retype}},
    {'0', {DrillAction::Digit, 0}}, {'1', {DrillAction::Digit, 1}}, {'2', {DrillAction::Digit, 2}},
    {'3', {DrillAction::Digit, 3}}, {'4', {DrillAction::Digit, 4}}, {'5', {DrillAction::Digit, 5}},
    {'6', {DrillAction::Digit, 6}}, {'7', {DrillAction::Digit, 7}}, {'8', {DrillAction::Digit, 8}},
    {'9', {DrillAction::Digit, 9}}, {'+', {DrillAction::Next}},
};

// Ctrl, Alt and the Windows key make a key a shortcut, not a character; Shift
// and the numeric keypad do not.
static bool typesNoCharacter(const QKeyEvent *e)
{
    return e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

DrillKey drillKeyOf(const QString &typed)
{
    if (typed.size() != 1)
        return {};
    for (const DrillKeyEntry &k : DrillKeys)
        if (typed.at(0) == QLatin1Char(k.typed))
            return k.does;
    return {};
}

bool reachesDrill(const QKeyEvent *e)
{
    // The keys below Escape in Qt's numbering are those of characters.
    return !e->text().isEmpty() || (typesNoCharacter(e) && e->key() > 0 && e->key() < Qt::Key_Escape);
}

QString typedForDrill(const QKeyEvent *e)
{
    return typesNoCharacter(e) ? QString() : e->text();
}

DrillKey drillKeyOf(const QKeyEvent *e)
{
    return drillKeyOf(typedForDrill(e));
}
