// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal: every answer, and the starts and ends of sessions, runs and
// redos, appended as they happen to an SQLite file in the user's data folder,
// so that a family can look back at weeks of practice with kuku99-report.
//
// The calls only hand a record to a writer thread, which commits each record on
// its own (a rollback journal, synchronous=EXTRA): the drill never waits for
// the disk, and a killed program or a power cut loses at most the record being
// written. A journal that cannot be opened or written never stops the drill:
// the error handler is told once, and records are kept and retried now and
// then. Records that still cannot be written when the journal closes (a full
// disk, a reader holding the file) go into a side queue, a small journal of
// their own beside it (or, when that cannot be written either, in the user's
// cache folder), which the next start writes first and the report reads
// meanwhile. No file is mapped into memory, so no damaged file beside the
// journal can end the program.
//
// The journal can also be published into a class folder on a school's file
// share, as a snapshot that the teacher's kuku99-report reads.
//
// The writer's thread, and the publisher's, may outlive the application
// object when a disk or share hangs as the program ends: they touch only
// their own state, SQLite's library and the system's file calls, and hand
// texts to the error handler only while the Journal lives.
#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

enum class JournalMode { Free, Test, Random, Redo };
enum class JournalResult { Right, Wrong, Shown };

// The names used in the CSV export: free, test, random, redo; right, wrong, shown.
QString journalModeName(JournalMode mode);
QString journalResultName(JournalResult result);

class Journal {
public:
    Journal();
    // close(), when it has not been called.
    ~Journal();
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    // The names that decide where journals and the settings live, the same
    // for both programs: organisation "Rimpo", application "kuku99".
    static const char *const OrganizationName;
    static const char *const ProgramName;
    // Runs the program under those names (the drill does; the report keeps
    // a name of its own for its windows).
    static void setProgramNames();
    // The user's data folder for those names (QStandardPaths'
    // AppDataLocation of the drill) + "/journal.sqlite": the first child's.
    // Whatever names the program runs under, and changing none.
    static QString defaultPath();
    // Where the side queue of the journal at `path` may be: beside it
    // (PATH-queue), then in the user's cache folder. The report reads both.
    static QStringList sideQueuePaths(const QString &path);

    // Opens (or starts a new) journal at `path`, making its folder if needed.
    // Returns at once: the file is opened by the writer thread. Records made
    // before the first open are kept for it.
    void open(const QString &path);

    // Called at most once per Journal, from the event loop of the thread that
    // made the Journal, with a short Japanese text for the standard error box.
    void setErrorHandler(std::function<void(const QString &text)> handler);

    void sessionStart(const QDateTime &t);
    void sessionEnd(const QDateTime &t);
    void runBegin(const QDateTime &t, JournalMode mode); // Test or Random
    void runEnd(const QDateTime &t);
    void redoBegin(const QDateTime &t);
    void redoEnd(const QDateTime &t);
    // One judgement (Right, Wrong) or one answer shown without typing (Shown);
    // msOnScreen: how long the question was on screen before it, negative
    // when that is not known (stored as NULL).
    void answer(const QDateTime &t, int dan, int kake, const QString &typed, JournalResult result,
                qint64 msOnScreen, JournalMode mode);

    // Waits until every record handed over so far is committed or has failed
    // (kept for a later retry). False when `msecs` ran out first.
    bool flush(int msecs = 5000);

    // Publishes the journal opened last into `folder` as `name`.sqlite (see
    // publisher.h): at once, whatever was committed before; then at most
    // every `interval` while records are written, at the end of each session
    // and when the Journal closes. Called before or after open(), and again
    // for another folder. The snapshots are made on a thread of their own; a
    // folder that is gone, full or read-only, or a file in the snapshot's
    // place that is not ours, is said once through the error handler
    // (publishErrorText), and the next snapshot catches up. A damaged or
    // over-large snapshot set aside is said once too (setAsideText).
    void publishTo(const QString &folder, const QString &name, std::chrono::milliseconds interval);

    // What became of the records at the close.
    struct Closed {
        int unsaved = 0;        // in neither the journal nor a side queue
        QString queue;          // the side queue the others wait in, if any
        QString journal;        // the journal they are for
        bool published = true;  // the last snapshot reached the class folder
    };
    // Writes what is still queued, waiting at most a few seconds for a disk
    // that does not answer, puts what cannot be written into the side queue,
    // and closes the file; then waits a while for the last snapshot, which
    // otherwise the next start publishes. Records made after it are
    // dropped. The second call returns what the first did.
    Closed close();
    // After a close that left records unsaved: tries the journal and the
    // side queue once more (the family has made room).
    Closed retryUnsaved();

    // The text given to the error handler; %1 is the file's full name.
    static QString errorText(const QString &path);
    static QString publishErrorText(const QString &folder);
    static QString setAsideText(const QString &file, const QString &asideAs);
    // Asks, at a close that left `count` answers unsaved, whether to try
    // again.
    static QString unsavedText(const QString &path, int count);

    struct Shared; // with the writer thread

private:
    std::shared_ptr<Shared> d_;
};
