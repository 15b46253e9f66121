#include "app/childstart.h"

#include "journal/children.h"
#include "journal/journal.h"
#include "ui/childchooser.h"

bool chooseChild(Journal &journal)
{
    Children children;
    const QList<Child> all = children.list();
    Child child = all.first();
    if (all.size() > 1) {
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
            return false;
        child = all[chooser.chosen()];
        children.setCurrent(child.id);
    }
    const QString path = Children::journalPath(child.id);
    journal.open(path);
    const QString folder = children.classFolder();
    if (!folder.isEmpty())
        journal.publishTo(folder, Children::publishedName(child), children.publishInterval());
    return true;
}
