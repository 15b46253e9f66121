#include "app/childstart.h"

#include "journal/journal.h"
#include "ui/childchooser.h"

std::optional<Child> chooseChild()
{
    Children children;
    const QList<Child> all = children.list();
    if (all.size() == 1)
        return all.first();
    QStringList names;
    int focused = 0;
    const int last = children.current().id;
    for (const Child &c : all) {
        if (c.id == last)
            focused = int(names.size());
        names << Children::displayName(c);
    }
    ChildChooser chooser(names, focused);
    if (chooser.exec() != QDialog::Accepted || chooser.chosen() < 0)
        return std::nullopt;
    const Child child = all[chooser.chosen()];
    children.setCurrent(child.id);
    return child;
}

void openJournalOf(Journal &journal, const Child &child)
{
    journal.open(Children::journalPath(child.id));
    const Children children;
    const QString folder = children.classFolder();
    if (!folder.isEmpty())
        journal.publishTo(folder, Children::publishedName(child), children.publishInterval());
}
