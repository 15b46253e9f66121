// Which child practises now, and that child's journal.
#pragma once

#include "journal/children.h"

#include <optional>

class Journal;

// With more than one child set up on this computer, asks 「だれがれんしゅうする？」
// and remembers the answer for the report; with one child (the default) it
// only reads the settings and shows nothing. Empty when the question was
// closed without a choice: the program then ends.
//
// Runs after the single-instance check (a second copy never asks) and before
// the main window exists.
std::optional<Child> chooseChild();

// Opens the child's journal, published into the class folder when one is set.
void openJournalOf(Journal &journal, const Child &child);
