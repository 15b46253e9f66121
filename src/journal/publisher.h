// A child's journal published into a class folder on the school's file share,
// as NAME.sqlite, for the teacher's kuku99-report FOLDER.
//
// A snapshot is taken with SQLite's online backup (a moment's read of the
// journal, never a half-written answer), merged with the snapshot already in
// the folder, and written beside it before it replaces it in one rename. The
// folder only ever holds whole snapshots, whoever reads it meanwhile.
//
// Two computers publishing the same child (a PC room where a child sits at
// another computer each day) merge: every answer either of them holds stays.
// If both replace the file at the very same moment, the later rename wins that
// round, and the other computer's newest answers come back with its next
// snapshot.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// One snapshot of the journal at `journalPath` into `target` (FOLDER/NAME.sqlite),
// merged with the journal already there. The folder is never made: a share that
// is not mounted is a failure, not a new local folder. A file in its place that
// is not a journal, or one made by a newer program, is left as it is. False
// with `why` (English, for the log) when nothing was published.
bool publishJournal(const QString &journalPath, const QString &target, QString *why);

// Publishes on a thread of its own, so that a slow or hanging share never
// holds up the drill or the journal's writer.
class JournalPublisher {
public:
    // `failed` is called on the publisher's thread with the reason each time a
    // snapshot could not be published.
    JournalPublisher(const QString &journalPath, const QString &target, std::chrono::milliseconds interval,
                     std::function<void(const QString &why)> failed);
    // Publishes what changed since the last snapshot, waiting at most a few
    // seconds for the share.
    ~JournalPublisher();
    JournalPublisher(const JournalPublisher &) = delete;
    JournalPublisher &operator=(const JournalPublisher &) = delete;

    // Records were committed: a snapshot follows once `interval` has passed
    // since the last one, or at once when `now` (the end of a session). The
    // first snapshot goes at once.
    void changed(bool now);

    struct State; // with the thread

private:
    std::shared_ptr<State> d_;
};
