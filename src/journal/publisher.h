// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A child's journal published into a class folder on the school's file share,
// as NAME.sqlite, for the teacher's kuku99-report FOLDER.
//
// NAME.sqlite is a journal like the child's own, which any reader opens as
// one. A snapshot adds to it what is new since the one before: the answers
// this computer's journal holds beyond the last one it published there
// (the file keeps, per computer, how far it holds that computer's journal).
// They go in as one SQLite transaction on the file itself, with its rollback
// journal beside it, so a reader sees the file before or after a snapshot,
// never between, and a computer switched off in the middle leaves the file
// as it was (SQLite puts it back as the next program opens it). This needs a
// share whose file locks work between computers, as SMB's and NFS's do.
//
// The file is written whole, instead, the first time, and whenever adding
// would put answers out of the order they were given (two computers'
// answers interleaved in time, or this computer's journal not the one the
// file knows): the file and this computer's journal are merged, every entry
// of either kept once, in a new file beside it that replaces it in one
// rename, and only if the file is still as it was when it was read (a file
// copied in by hand meanwhile is read again and merged again).
//
// What is in the folder under the name already:
// - a link, a folder, anything but a plain file, and a file that is not a
//   journal of this program or one of a newer program: left alone, never
//   followed, read or replaced, and the snapshot fails;
// - a journal of ours that is damaged, or larger than MaxSnapshotBytes: set
//   aside (renamed NAME.sqlite.DATE-TIME.set-aside, kept for whoever wants
//   it), and this computer's journal is published in its place;
// - files of ours left behind by a snapshot that was cut off (a program
//   ended while writing one): removed.
// Every merge runs through SQLite's own statements and sorter, with little
// memory whatever the files' size, and bounded work per byte of them.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// A snapshot in the class folder larger than this is set aside rather than
// merged: some 7 million entries, more than ten years of a child's daily
// practice.
constexpr qint64 MaxSnapshotBytes = qint64(256) << 20;

struct Snapshot {
    enum Result {
        Published, // the folder holds every entry of the journal
        Failed,    // the folder could not be written or read now: tried again later
        LeftAlone, // a file that is not ours is in the snapshot's place
    };
    Result result = Failed;
    QString why;      // when not Published: English, for the log
    QString setAside; // the name a damaged or over-large snapshot was given
    bool whole = false; // written as a new file, not added to
    qint64 added = 0;   // entries of the journal new in the folder
    bool journalReady = true; // false: the journal has nothing to publish yet
    bool busy = false;  // Failed: the file was held by another program too long
    bool quiet = false; // a failure for the log only
};

// One snapshot of the journal at `journalPath` into `target`
// (FOLDER/NAME.sqlite). The folder is never made: a share that is not mounted
// is a failure, not a new local folder. `beforeReplace` runs just before a
// file written whole replaces the one there (tests copy a file in then).
Snapshot publishSnapshot(const QString &journalPath, const QString &target,
                         const std::function<void()> &beforeReplace = {});
// The same, true when Published.
bool publishJournal(const QString &journalPath, const QString &target, QString *why);

// Publishes on a thread of its own, so that a slow or hanging share never
// holds up the drill or the journal's writer.
//
// The thread may outlive the application object (a share that hangs as the
// program ends): it touches only its own state, files through SQLite's and
// the system's own calls, and the reporting function, never an object of
// Qt's that the application tears down.
class JournalPublisher {
public:
    // `report` is called on the publisher's thread after each snapshot that
    // was not simply published, or that set a file aside.
    JournalPublisher(const QString &target, std::chrono::milliseconds interval,
                     std::function<void(const Snapshot &)> report);
    // Stops without waiting: a snapshot under way goes on to its end on the
    // thread, which then ends.
    ~JournalPublisher();
    JournalPublisher(const JournalPublisher &) = delete;
    JournalPublisher &operator=(const JournalPublisher &) = delete;

    // The journal to publish. A snapshot follows at once: one the journal
    // committed before this call (or before the publisher was set) is
    // published too.
    void setJournal(const QString &path);
    // Records were committed: a snapshot follows once `interval` has passed
    // since the last one, or at once when `now` (the end of a session).
    void changed(bool now);
    // The last snapshot, of every record committed so far, waited for at
    // most `wait`. True when it is in the folder (or there was nothing new);
    // false when it failed or is still under way: the next start publishes it.
    bool finish(std::chrono::milliseconds wait);

    struct State; // with the thread

private:
    std::shared_ptr<State> d_;
};
