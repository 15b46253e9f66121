// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program.h"

#include "app/afterfirstframe.h"
#include "app/childstart.h"
#include "app/journalevents.h"
#include "journal/journal.h"
#include "platform/dialogs.h"
#include "platform/programfiles.h"
#include "platform/qttranslations.h"
#include "platform/singleinstance.h"
#include "platform/systemclock.h"
#include "platform/wavplayer.h"
#include "ui/accessible.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <optional>

static const char *const AppName = "Rimpo";

// On Wayland a window may come forward only with the activation token of the
// start that asks for it; Qt's xdg-shell takes it from the environment when
// the window is activated. Elsewhere the token changes nothing.
static void showMainWindow(QWidget *w, const QByteArray &token)
{
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token);
    w->activateWindow();
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

int runProgram(QApplication &app)
{
    app.setStyle(QStringLiteral("Fusion"));
    installJapaneseQtTexts(app);
    installAccessibility();
    // The menu entry's name: on Wayland the windows' app id, by which the
    // dock shows the entry's icon and name for them.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.rimpo.kuku99"));

    // The sounds, the family's pictures and RecLog.txt: beside the program in
    // a program folder of its own, else (installed under a prefix) the sounds
    // in PREFIX/share/kuku99 and the rest in the answer history's folder.
    const QString dataFolder = QFileInfo(Journal::defaultPath()).path();
    const ProgramFiles files = findProgramFiles(QCoreApplication::applicationDirPath(), dataFolder);
    if (files.installed)
        QDir().mkpath(dataFolder);

    // Let go of before the program's last writes (see the end).
    std::optional<SingleInstance> instance;
    instance.emplace(QString::fromLatin1(AppName), SingleInstance::places(QFileInfo(files.recLog).path()));
    // Only a live copy holding the lock refuses the start: when no place at
    // all can hold a lock, the program starts unguarded.
    if (instance->tryLock() == SingleInstance::HeldByAnother) {
        // The token the desktop started this copy with is for the running
        // copy's window: taken before this copy's box could use it up.
        const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
        qunsetenv("XDG_ACTIVATION_TOKEN");
        app.setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(AppName),
                        QStringLiteral("%1 は二重起動できません").arg(QLatin1String(AppName)), QMessageBox::Ok);
        box.exec();
        instance->askToShow(token);
        return 0;
    }

    // The mark that a later copy finds: set before the windows exist, and
    // kept up for the whole run even where it cannot be set at first.
    TForm1 *form1 = nullptr;
    instance->listen([&form1](const QByteArray &token) {
        if (form1)
            showMainWindow(form1, token);
        else if (QWidget *chooser = QApplication::activeModalWidget())
            showMainWindow(chooser, token);
    });

    // The names under which the answer history and the settings are kept,
    // the same for the report program: $XDG_DATA_HOME/Rimpo/kuku99. (What the
    // task bar shows is the main window's caption.)
    Journal::setProgramNames();

    SystemClock clock;
    WavPlayer sound;
    MessageBoxDialogs dialogs;
    // Every answer goes to the history as it is given; a history that cannot
    // be written is said once, when no answer is being typed, and the drill
    // goes on without it.
    Journal journal;
    journal.setErrorHandler([&dialogs, &form1](const QString &text) {
        if (form1)
            form1->reportError(text);
        else
            dialogs.error(text);
    });
    const std::optional<Child> child = chooseChild(dialogs);
    if (!child) {
        instance->stopListening();
        return 0;
    }
    JournalEvents history(journal);
    Services services;
    services.clock = &clock;
    services.sound = &sound;
    services.dialogs = &dialogs;
    services.events = &history;
    services.recLogPath = files.recLog;
    services.soundFolder = files.sounds;
    services.pictureFolder = files.pictures;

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
            openJournalOf(journal, *child);
            sound.warmUp({files.sound(QStringLiteral("OK.WAV")), files.sound(QStringLiteral("NG.WAV"))});
            Form1.attachPracticeSheet(new TForm2(&Form1));
            app.setWindowIcon(QIcon(QStringLiteral(":/icon.svg")));
        });
        app.exec();
        rest.runNow(); // should the window never have been painted
        form1 = nullptr;
    }
    // The window is gone; the answer history's last records and its last
    // snapshot in the class folder may take a while yet, and a child who
    // starts the drill again meanwhile gets it at once.
    instance.reset();
    closeJournal(journal, dialogs);
    return 0;
}
