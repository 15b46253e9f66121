// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The few file operations a snapshot in a shared class folder needs, each the
// system's own call: looking at a name without following a link, a file of
// our own that others can tell is being written, and renames that replace a
// file or refuse to.
#pragma once

#include <QString>

namespace ShareFiles {

// What a name in a folder is, never following a symbolic link.
struct Look {
    bool exists = false;
    bool regular = false; // a plain file (not a link, folder, FIFO, device ...)
    bool link = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    // The same file with the same content as far as the file system tells:
    // neither replaced nor written since.
    bool sameAs(const Look &o) const
    {
        return exists == o.exists && regular == o.regular && link == o.link && device == o.device && inode == o.inode
            && size == o.size && modifiedNs == o.modifiedNs && changedNs == o.changedNs;
    }
};
Look look(const QString &path);

// A new file in `folder`, named `prefix` + six random characters + `suffix`,
// made by this call alone (never one that exists, never through a link),
// and marked as being written for as long as this object holds it, so that
// another computer cleaning up never removes it meanwhile. Removed when
// destroyed unless it was renamed away.
class NewFile {
public:
    NewFile() = default;
    ~NewFile();
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    bool create(const QString &folder, const QString &prefix, const QString &suffix, QString *why);
    const QString &path() const { return path_; }
    // Flushes what was written through any handle of the file to the disk.
    bool sync(QString *why);
    // The file has been renamed to `to`: it is no longer removed, and the
    // mark goes.
    void renamed();

private:
    QString path_;
    int fd_ = -1;
};

// Whether a file of ours is being written by someone (this program on any
// computer): false for one left behind by a program that ended while
// writing it. Where the file system cannot tell, a file untouched for an hour
// counts as left behind.
bool beingWritten(const QString &path);

// Renames `from` to `to`, replacing what is there.
bool replace(const QString &from, const QString &to, QString *why);
// Renames `from` to `to` only while nothing is there; `taken` is set when
// something is.
bool renameNew(const QString &from, const QString &to, bool *taken, QString *why);
// Makes the folder's entries (a rename) reach the disk.
void syncFolder(const QString &folder);
bool remove(const QString &path);

} // namespace ShareFiles
