// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/childstart.h"

#include "journal/journal.h"
#include "platform/dialogs.h"
#include "ui/childchooser.h"

#include <QDir>

// Reads the settings to settle on one child, opens the journal at that child's path, and at the
// end closes it, retrying while answers remain unsaved. The Child returned by chooseChild is what
// openJournalOf takes; the journal itself belongs to the caller. Nothing is kept here between
// calls.
std::optional<Child> chooseChild(Dialogs &dialogs)
{
    Settings settings;
    const QStringList problems = settings.problems();
    if (!problems.isEmpty()) {
        qWarning("settings: %s", qPrintable(problems.join(QLatin1Char('\n'))));
        dialogs.error(QStringLiteral("設定ファイル %1 をたしかめてください。\n%2")
                          .arg(QDir::toNativeSeparators(Settings::path()), problems.join(QLatin1Char('\n'))));
    }
    const QList<Child> all = settings.children();
    if (all.size() == 1)
        return all.first();
    QStringList names, said;
    int focused = 0;
    const int last = settings.currentChild().id;
    for (const Child &c : all) {
        // The size before this child's name is added is its row: for the third child two names are
        // in, so 2. With no match the first row stays focused.
        if (c.id == last)
            focused = int(names.size());
        names << Settings::displayName(c);
        said << Settings::spokenName(c);
    }
    ChildChooser chooser(names, focused, nullptr, said);
    if (chooser.exec() != QDialog::Accepted || chooser.chosen() < 0)
        return std::nullopt;
    // The chooser's rows were filled in the order of `all`, so its index fits both; a negative one
    // has already returned above.
    const Child child = all[chooser.chosen()];
    settings.setCurrentChild(child.id);
    return child;
}

void openJournalOf(Journal &journal, const Child &child)
{
    // The journal first, then its class folder: the first snapshot holds
    // whatever the journal has committed by then.
    journal.open(Settings::journalPath(child.id));
    const Settings settings;
    const QString folder = settings.classFolder();
    if (!folder.isEmpty())
        journal.publishTo(folder, settings.publishedName(child), settings.publishInterval());
}

void closeJournal(Journal &journal, Dialogs &dialogs)
{
    Journal::Closed closed = journal.close();
    // Each retry replaces `closed`, so the next question gives the count still unsaved; a refusal
    // leaves it above 0 for the warning.
    while (closed.unsaved > 0 && dialogs.confirm(Journal::unsavedText(closed.journal, closed.unsaved)))
        closed = journal.retryUnsaved();
    if (closed.unsaved > 0)
        qWarning("journal: %d answers of this session were not kept", closed.unsaved);
}
