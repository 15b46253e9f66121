// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the drill finds its sounds and the family's own pictures, and where it
// writes RecLog.txt. A program folder of its own (a build folder, the
// home-folder install, the portable archive) holds OK.WAV and NG.WAV beside
// the program and takes RecLog.txt too. A program installed under a prefix
// (/usr/bin/kuku99) finds its sounds in PREFIX/share/kuku99, which the user
// cannot write, so RecLog.txt and the family's own icn/ go to the user's data
// folder, beside the answer history.
#pragma once

#include <QString>

struct ProgramFiles {
    QString sounds;   // the folder holding OK.WAV and NG.WAV
    QString pictures; // the folder whose icn/ may hold ic01.bmp ... ic09.bmp
    QString recLog;   // the path RecLog.txt is written to
    bool installed = false;

    // A sound's or a picture's path in its folder.
    QString sound(const QString &name) const;
    QString picture(const QString &relative) const;
};

// programFolder: the folder of the running executable; dataFolder: the
// user's data folder of the drill (the answer history's).
ProgramFiles findProgramFiles(const QString &programFolder, const QString &dataFolder);
