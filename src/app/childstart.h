// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Which child practises now, and that child's journal from the start of the
// program to its end.
#pragma once

#include "settings/settings.h"

#include <optional>

class Dialogs;
class Journal;

// With more than one child set up on this computer, asks 「だれがれんしゅうする？」
// and remembers the answer for the report; with one child (the default) it
// only reads the settings and shows nothing. Empty when the question was
// closed without a choice: the program then ends. What a hand-written
// settings file gets refused or changed (see Settings::problems) is said
// first, in the standard error box.
//
// Runs after the single-instance check (a second copy never asks) and before
// the main window exists.
std::optional<Child> chooseChild(Dialogs &dialogs);

// Opens the child's journal, published into the class folder when one is set.
void openJournalOf(Journal &journal, const Child &child);

// Closes the journal at the end of the program, once the window is gone:
// answers that can be written neither to the journal nor to its side queue
// (a full disk) are said, and written again as long as the family, having
// made room, answers はい.
void closeJournal(Journal &journal, Dialogs &dialogs);
