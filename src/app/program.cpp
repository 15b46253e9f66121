#include "app/program.h"

#include "app/afterfirstframe.h"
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

    SingleInstance instance(QString::fromLatin1(AppName));
    // Only a live copy holding the lock refuses the start: a lock that cannot
    // be had for any other reason (a read-only or full runtime folder) counts
    // as no other copy.
    if (instance.tryLock() == SingleInstance::HeldByAnother) {
        app.setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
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
    });

    // The names under which the answer history is kept, the same for the
    // report program: $XDG_DATA_HOME/Rimpo/kuku99. (What the task bar shows is
    // the main window's caption.)
    QCoreApplication::setOrganizationName(QString::fromLatin1(AppName));
    QCoreApplication::setApplicationName(QStringLiteral("kuku99"));

    SystemClock clock;
    WavPlayer sound;
    MessageBoxDialogs dialogs;
    // Every answer goes to the history as it is given; a history that cannot
    // be written is said once, and the drill goes on without it.
    Journal journal;
    journal.setErrorHandler([&dialogs](const QString &text) { dialogs.error(text); });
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
        Form1.show();
        // What the first frame does not need comes right after it. The
        // journal keeps the records made before its file is open (the
        // session's start, and any answer given meanwhile); the practice
        // sheet stays hidden until a redo ends; the sounds are first needed
        // at the first judgement, and the window's icon only by the desktop.
        AfterFirstFrame rest(&Form1, [&] {
            journal.open(Journal::defaultPath());
            sound.warmUp({QStringLiteral("OK.WAV"), QStringLiteral("NG.WAV")});
            Form1.attachPracticeSheet(new TForm2(&Form1));
            app.setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
        });
        app.exec();
        rest.runNow(); // should the window never have been painted
        form1 = nullptr;
    }
    instance.stopListening();
    return 0;
}
