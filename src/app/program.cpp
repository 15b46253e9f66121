#include "app/program.h"

#include "app/childstart.h"
#include "app/journalevents.h"
#include "journal/journal.h"
#include "platform/systemclock.h"
#include "platform/dialogs.h"
#include "platform/singleinstance.h"
#include "platform/wavplayer.h"
#include "ui/accessible.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>

static const char *const AppName = "Rimpo";

static void showMainWindow(QWidget *w)
{
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

int runProgram(QApplication &app)
{
    app.setStyle(QStringLiteral("Fusion"));
    installAccessibility();
    app.setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));

    SingleInstance instance(QString::fromLatin1(AppName));
    // Only a live copy holding the lock refuses the start: a lock that cannot
    // be had for any other reason (a read-only or full runtime folder) counts
    // as no other copy.
    if (instance.tryLock() == SingleInstance::HeldByAnother) {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(AppName),
                        QStringLiteral("%1 は二重起動できません").arg(QLatin1String(AppName)), QMessageBox::Ok);
        box.exec();
        instance.askToShow();
        return 0;
    }

    // The mark that a later copy finds: set before the windows exist, and
    // kept up for the whole run even where it cannot be set at first.
    TForm1 *form1 = nullptr;
    instance.listen([&form1] {
        if (form1)
            showMainWindow(form1);
        else if (QWidget *chooser = QApplication::activeModalWidget())
            showMainWindow(chooser);
    });

    // The names under which the answer history and the settings are kept,
    // the same for the report program: $XDG_DATA_HOME/Rimpo/kuku99. (What the
    // task bar shows is the main window's caption.)
    Journal::setProgramNames();

    SystemClock clock;
    WavPlayer sound;
    MessageBoxDialogs dialogs;
    // Every answer goes to the history as it is given; a history that cannot
    // be written is said once, and the drill goes on without it.
    Journal journal;
    journal.setErrorHandler([&dialogs](const QString &text) { dialogs.error(text); });
    if (!chooseChild(journal)) {
        instance.stopListening();
        return 0;
    }
    JournalEvents history(journal);
    Services services;
    services.clock = &clock;
    services.sound = &sound;
    services.dialogs = &dialogs;
    services.events = &history;
    services.recLogPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("RecLog.txt"));

    {
        TForm1 Form1(services);
        form1 = &Form1;
        TForm2 Form2(&Form1);
        Form1.attachPracticeSheet(&Form2);
        Form1.show();
        app.exec();
        form1 = nullptr;
    }
    instance.stopListening();
    return 0;
}
