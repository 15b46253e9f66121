// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/programfiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A folder counts as holding the sounds when either is there: a folder with
// one of them missing is still the program's, and the missing one is said
// at its first judgement.
bool holdsSounds(const QString &folder)
{
    const QDir dir(folder);
    return QFileInfo::exists(dir.filePath(QStringLiteral("OK.WAV")))
        || QFileInfo::exists(dir.filePath(QStringLiteral("NG.WAV")));
}

} // namespace

QString ProgramFiles::sound(const QString &name) const
{
    return QDir(sounds).filePath(name);
}

QString ProgramFiles::picture(const QString &relative) const
{
    return QDir(pictures).filePath(relative);
}

ProgramFiles findProgramFiles(const QString &programFolder, const QString &dataFolder)
{
    ProgramFiles f;
    const QString own = QDir::cleanPath(programFolder);
    const QString shared = QDir::cleanPath(own + QStringLiteral("/../share/kuku99"));
    if (holdsSounds(own) || !holdsSounds(shared)) {
        // The program folder's own files win; with none anywhere it is still
        // the program folder, whose missing sounds are then reported.
        f.sounds = f.pictures = own;
        f.recLog = QDir(own).filePath(QStringLiteral("RecLog.txt"));
        return f;
    }
    f.installed = true;
    f.sounds = shared;
    // The family's own pictures in the data folder win over any a
    // computer's administrator put beside the sounds.
    const QString data = QDir::cleanPath(dataFolder);
    f.pictures = QFileInfo::exists(QDir(data).filePath(QStringLiteral("icn/ic01.bmp"))) ? data : shared;
    f.recLog = QDir(data).filePath(QStringLiteral("RecLog.txt"));
    return f;
}
