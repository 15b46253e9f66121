// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/publisher.h"

#include "journal/schema.h"
#include "journal/sharefiles.h"
#include "journal/sqlite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How long a snapshot waits for the journal's writer (a commit holds the
// file for milliseconds) and for another computer's snapshot of the same
// child (one adds in well under a second).
constexpr int LocalBusyMs = 2000;
constexpr int TargetBusyMs = 5000;
// Entries read from the journal in one read, so that the writer is never
// held off for long whatever the journal's length.
constexpr qint64 ChunkRows = 20000;
// A file that changed while it was merged is read again, this often before
// the snapshot waits for the next turn.
constexpr int Attempts = 3;
// The work a whole write may cost: SQLite's virtual machine steps, counted
// every ProgressEvery, at most StepsPerByte for each byte of the two files
// (a real merge needs about a tenth of that), plus BaseSteps.
constexpr int ProgressEvery = 1000;
constexpr qint64 StepsPerByte = 64;
constexpr qint64 BaseSteps = 10000000;
// The page cache of a whole write; SQLite's sorter spills to temporary files
// beyond it.
const char *const CacheKiB = "-4096";
// Snapshots in a row that find the file held by another before that is said.
constexpr int BusyTimesSaid = 3;
// A value longer than this is no entry of ours.
constexpr int MaxValueBytes = 1 << 20;

// This computer's place in the file: how far it holds this journal (its
// entries up to id `upto`, whose time is `upto_t`). Readers of the file
// read `entry` alone.
const char *const PublishedTable = "CREATE TABLE IF NOT EXISTS %1.published"
                                   " (source TEXT PRIMARY KEY, upto INTEGER NOT NULL, upto_t INTEGER NOT NULL)";

QString cols() { return QString::fromLatin1(JournalSchema::EntryColumns); }

QString uri(const QString &path, const char *query)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QLatin1String(query);
}

// The journal being published, read in short reads only.
class Local {
public:
    bool open(const QString &path, QString *why, JournalSchema::Problem *problem)
    {
        if (!QFileInfo(path).isFile()) {
            *why = QStringLiteral("no journal at %1").arg(path);
            *problem = JournalSchema::Problem::NotJournal;
            return false;
        }
        if (!db_.open(path, SQLITE_OPEN_READONLY, why))
            return false;
        sqlite3_busy_timeout(db_.handle(), LocalBusyMs);
        QString ignored;
        db_.exec("PRAGMA mmap_size = 0", &ignored);
        return JournalSchema::check(db_.handle(), why, problem);
    }
    // Names this journal in the files it is published into: the time of its
    // first entry, which a copy of it (a roaming profile) shares. Empty when
    // the journal holds nothing yet.
    bool source(QString *key, QString *why)
    {
        Sqlite::Statement s = db_.prepare("SELECT t FROM entry ORDER BY id LIMIT 1", why);
        if (!s)
            return false;
        const int rc = s.step();
        if (rc == SQLITE_ROW)
            *key = QString::number(s.int64(0));
        else if (rc != SQLITE_DONE)
            return fail(why);
        return true;
    }
    // Whether entry `id` has time `t`.
    bool holds(qint64 id, qint64 t, bool *holds, QString *why)
    {
        Sqlite::Statement s = db_.prepare("SELECT t FROM entry WHERE id = ?1", why);
        if (!s)
            return false;
        s.bind(1, id);
        const int rc = s.step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return fail(why);
        *holds = rc == SQLITE_ROW && s.int64(0) == t;
        return true;
    }
    bool last(qint64 *id, qint64 *t, QString *why)
    {
        Sqlite::Statement s = db_.prepare("SELECT id, t FROM entry ORDER BY id DESC LIMIT 1", why);
        if (!s)
            return false;
        const int rc = s.step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return fail(why);
        *id = rc == SQLITE_ROW ? s.int64(0) : 0;
        *t = rc == SQLITE_ROW ? s.int64(1) : 0;
        return true;
    }

private:
    bool fail(QString *why)
    {
        *why = db_.error();
        return false;
    }
    Sqlite::Database db_;
};

// Entries read from the journal, their values copied, to be added elsewhere.
constexpr int Columns = 9; // JournalSchema::EntryColumns
constexpr int T = 0;
class Chunk {
public:
    Chunk() = default;
    ~Chunk()
    {
        for (sqlite3_value *v : values_)
            sqlite3_value_free(v);
    }
    Chunk(const Chunk &) = delete;
    Chunk &operator=(const Chunk &) = delete;
    // Takes the row `s` stands on: its id, then the columns.
    void take(sqlite3_stmt *s)
    {
        ids_.push_back(sqlite3_column_int64(s, 0));
        for (int c = 0; c < Columns; ++c) {
            sqlite3_value *v = sqlite3_value_dup(sqlite3_column_value(s, c + 1));
            if (!v)
                throw std::bad_alloc();
            values_.push_back(v);
        }
    }
    bool empty() const { return ids_.empty(); }
    std::size_t size() const { return ids_.size(); }
    qint64 id(std::size_t row) const { return ids_[row]; }
    sqlite3_value *value(std::size_t row, int column) const { return values_[row * Columns + std::size_t(column)]; }

private:
    std::vector<qint64> ids_;
    std::vector<sqlite3_value *> values_;
};

// The work a connection may do: interrupted beyond `allowed` steps.
struct Budget {
    qint64 calls = 0;
    qint64 allowed = 0;
    static int progress(void *self)
    {
        auto *b = static_cast<Budget *>(self);
        return ++b->calls > b->allowed ? 1 : 0;
    }
    bool spent() const { return calls > allowed; }
};

QString setAsideName(const QString &target)
{
    return target + QLatin1Char('.') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// Renames a snapshot that cannot be merged out of the way, never over
// anything.
bool setAside(const QString &target, QString *name, QString *why)
{
    for (int n = 1; n < 100; ++n) {
        *name = setAsideName(target) + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".set-aside");
        bool taken = false;
        if (ShareFiles::renameNew(target, *name, &taken, why)) {
            ShareFiles::syncFolder(QFileInfo(target).absolutePath());
            return true;
        }
        if (!taken)
            return false;
    }
    return false;
}

// Whether the file at `path` is a journal of ours cut off while it was
// written: empty, or shorter than its header says.
bool cutOff(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (f.size() == 0)
        return true;
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArray("SQLite format 3\0", 16)))
        return false;
    const auto big = [&h](int at, int bytes) {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | quint8(h[at + i]);
        return v;
    };
    const quint64 pageSize = big(16, 2) == 1 ? 65536 : big(16, 2);
    return big(68, 4) == quint64(JournalSchema::ApplicationId) && quint64(f.size()) < pageSize * big(28, 4);
}

// Files of ours that a snapshot cut off left beside the target: the new
// files of this program (NAME.sqlite.XXXXXX.part) when no one writes them,
// and those of earlier versions (NAME.sqlite.XXXXXX) an hour after they were
// last written, when they are cut off (never a whole copy someone named so).
void removeLeftovers(const QString &target)
{
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QRegularExpression ours(QStringLiteral("^%1\\.[A-Za-z0-9]{6}(\\.part)?$")
                                      .arg(QRegularExpression::escape(info.fileName())));
    const QStringList names = folder.entryList({info.fileName() + QStringLiteral(".*")},
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = ours.match(name);
        if (!m.hasMatch())
            continue;
        const QString path = folder.filePath(name);
        const ShareFiles::Look look = ShareFiles::look(path);
        if (!look.regular)
            continue;
        const bool current = m.capturedLength(1) > 0;
        const bool old = look.modifiedNs / 1000000000 < QDateTime::currentSecsSinceEpoch() - 3600;
        if (current ? !ShareFiles::beingWritten(path) : old && cutOff(path))
            ShareFiles::remove(path);
    }
}

class Publish {
public:
    Publish(const QString &journalPath, const QString &target, const std::function<void()> &beforeReplace)
        : journalPath_(journalPath), target_(target), folder_(QFileInfo(target).absolutePath()),
          beforeReplace_(beforeReplace)
    {
    }

    Snapshot run()
    {
        if (!QFileInfo(folder_).isDir())
            return failed(QStringLiteral("no folder %1").arg(folder_));
        removeLeftovers(target_);
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            if (!once())
                return out_;
        }
        return failed(QStringLiteral("%1 changed while it was merged, %2 times").arg(target_).arg(Attempts));
    }

private:
    // One try; true when it must be tried again (the file changed meanwhile).
    bool once()
    {
        QString why;
        // A journal not made yet, or without an entry, has nothing to
        // publish; one still in the form of an earlier version (WAL) waits
        // for the writer to turn it, rather than have its index mapped here.
        if (!QFileInfo::exists(journalPath_) || JournalSchema::inWalMode(journalPath_))
            return done(nothingYet());
        Local local;
        JournalSchema::Problem problem = JournalSchema::Problem::None;
        if (!local.open(journalPath_, &why, &problem))
            return done(problem == JournalSchema::Problem::Empty ? nothingYet() : failed(why));
        if (!local.source(&source_, &why))
            return done(failed(why));
        if (source_.isEmpty())
            return done(nothingYet());
        const ShareFiles::Look there = ShareFiles::look(target_);
        if (there.exists && !there.regular)
            return done(leftAlone(QStringLiteral("%1 is %2, not a plain file").arg(target_, there.link ? QStringLiteral("a link") : QStringLiteral("no file"))));
        for (const char *side : {"-journal", "-wal", "-shm"}) {
            const ShareFiles::Look l = ShareFiles::look(target_ + QLatin1String(side));
            if (l.exists && !l.regular)
                return done(leftAlone(QStringLiteral("%1%2 is not a plain file").arg(target_, QLatin1String(side))));
        }
        if (!there.exists || there.size == 0)
            return whole(local, nullptr, Merge::None, there);
        if (there.size > MaxSnapshotBytes)
            return setAsideAndAgain(QStringLiteral("%1 holds %2 bytes, more than a snapshot may").arg(target_).arg(there.size));
        // A journal in WAL mode (copied in from an earlier version) is never
        // opened as one on a share: it is read as it is, and replaced whole.
        if (JournalSchema::inWalMode(target_)) {
            if (ShareFiles::look(target_ + QStringLiteral("-wal")).size > 0)
                return done(failed(QStringLiteral("%1 is in use in WAL mode").arg(target_)));
            Sqlite::Database asItIs;
            if (!asItIs.open(uri(target_, "?mode=ro&immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, &why))
                return done(failed(why));
            if (!JournalSchema::check(asItIs.handle(), &why, &problem)) {
                if (problem != JournalSchema::Problem::Damaged)
                    return done(leftAlone(QStringLiteral("%1: %2").arg(target_, why)));
                asItIs.close();
                return setAsideAndAgain(QStringLiteral("%1 is damaged: %2").arg(target_, why));
            }
            asItIs.close();
            return whole(local, nullptr, Merge::AsItIs, there);
        }

        Sqlite::Database shared;
        if (!shared.open(target_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, &why)) {
            if (ShareFiles::look(target_).link)
                return done(leftAlone(QStringLiteral("%1 is a link").arg(target_)));
            return done(failed(why));
        }
        sqlite3_busy_timeout(shared.handle(), TargetBusyMs);
        sqlite3_limit(shared.handle(), SQLITE_LIMIT_LENGTH, MaxValueBytes);
        QString ignored;
        shared.exec("PRAGMA mmap_size = 0", &ignored);
        if (!JournalSchema::check(shared.handle(), &why, &problem)) {
            switch (problem) {
            case JournalSchema::Problem::NotJournal:
            case JournalSchema::Problem::Newer:
            case JournalSchema::Problem::Empty:
                return done(leftAlone(QStringLiteral("%1: %2").arg(target_, why)));
            case JournalSchema::Problem::Damaged:
            case JournalSchema::Problem::None:
                break;
            }
            if (!looksLikeSqlite(target_))
                return done(leftAlone(QStringLiteral("%1 is not a journal").arg(target_)));
            // Not in the form this program writes (a view, other columns), or
            // not readable as SQLite says: damaged.
            return unreadable(shared, problem == JournalSchema::Problem::Damaged && shared.code() == SQLITE_OK ? SQLITE_CORRUPT : shared.code(), why);
        }
        // The file is this snapshot's until it ends: another computer's
        // snapshot of the same child waits, readers go on reading.
        if (!shared.exec("BEGIN IMMEDIATE", &why))
            return done(failed(why, shared.code()));
        const ShareFiles::Look held = ShareFiles::look(target_);
        if (!held.sameAs(there))
            return true;

        // Nothing is written to the file until entries are added: a
        // transaction that wrote would leave its rollback journal beside the
        // file, which must not outlive the file a merge replaces.
        qint64 upto = 0, uptoT = 0, lastT = 0;
        bool known = false;
        {
            Sqlite::Statement s = shared.prepare(
                "SELECT count(*) FROM sqlite_schema WHERE name = 'published' AND type = 'table'", &why);
            if (!s || s.step() != SQLITE_ROW)
                return unreadable(shared, shared.code(), s ? shared.error() : why);
            const bool places = s.int64(0) > 0;
            s = Sqlite::Statement();
            if (places) {
                s = shared.prepare("SELECT upto, upto_t FROM published WHERE source = ?1", &why);
                if (!s)
                    return unreadable(shared, shared.code(), why);
                s.bind(1, source_);
                const int rc = s.step();
                if (rc == SQLITE_ROW) {
                    upto = s.int64(0);
                    uptoT = s.int64(1);
                    if (!local.holds(upto, uptoT, &known, &why))
                        return done(failed(why));
                } else if (rc != SQLITE_DONE) {
                    return unreadable(shared, shared.code(), shared.error());
                }
            }
            s = shared.prepare("SELECT t FROM entry ORDER BY id DESC LIMIT 1", &why);
            if (!s)
                return unreadable(shared, shared.code(), why);
            const int rc = s.step();
            if (rc == SQLITE_ROW)
                lastT = s.int64(0);
            else if (rc != SQLITE_DONE)
                return unreadable(shared, shared.code(), shared.error());
        }
        if (known) {
            bool inOrder = true, theirs = false;
            if (!add(shared, upto, lastT, &inOrder, &theirs, &why)) {
                const int code = shared.code();
                shared.exec("ROLLBACK", &ignored);
                return theirs ? unreadable(shared, code, why) : done(failed(why, code));
            }
            if (inOrder) {
                if (out_.added == 0) {
                    shared.exec("ROLLBACK", &ignored);
                    return done(published());
                }
                if (!shared.exec("COMMIT", &why)) {
                    const int code = shared.code();
                    shared.exec("ROLLBACK", &ignored);
                    return done(failed(why, code));
                }
                // Replaced meanwhile by someone who does not take SQLite's
                // locks (renamed over): what was added went with the old file.
                const ShareFiles::Look after = ShareFiles::look(target_);
                if (after.device != held.device || after.inode != held.inode) {
                    out_.added = 0;
                    return true;
                }
                return done(published());
            }
        }
        const bool again = whole(local, &shared, Merge::Locked, there);
        if (shared.isOpen())
            shared.exec("ROLLBACK", &ignored);
        return again;
    }

    // The file there cannot be read to its end: set aside when it is
    // damaged, tried again later when anything else failed (the share, a
    // lock, a full disk). `code`: SQLite's, taken before anything else ran.
    bool unreadable(Sqlite::Database &shared, int code, const QString &why)
    {
        if (!damage(code))
            return done(failed(why, code));
        QString ignored;
        shared.exec("ROLLBACK", &ignored);
        shared.close();
        return setAsideAndAgain(QStringLiteral("%1 is damaged: %2").arg(target_, why));
    }

    // Adds this journal's entries after `upto` to the file, in chunks of a
    // short read each, unless the first of them is older than the file's
    // last entry (`inOrder` false, nothing added).
    // `theirs`: the failure was the file's, not the journal's.
    bool add(Sqlite::Database &shared, qint64 upto, qint64 lastT, bool *inOrder, bool *theirs, QString *why)
    {
        Sqlite::Database reader;
        if (!reader.open(journalPath_, SQLITE_OPEN_READONLY, why))
            return false;
        sqlite3_busy_timeout(reader.handle(), LocalBusyMs);
        QString ignored;
        reader.exec("PRAGMA mmap_size = 0", &ignored);
        Sqlite::Statement read = reader.prepare(
            QStringLiteral("SELECT id, %1 FROM entry WHERE id > ?1 ORDER BY id LIMIT %2").arg(cols()).arg(ChunkRows), why);
        Sqlite::Statement insert = shared.prepare(
            QStringLiteral("INSERT INTO entry (%1) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)").arg(cols()), why);
        if (!read || !insert)
            return false;
        qint64 from = upto, lastTime = 0;
        for (;;) {
            // A chunk's rows are copied out before its read ends, so that the
            // journal is read for a moment only.
            Chunk rows;
            read.bind(1, from);
            int rc;
            while ((rc = read.step()) == SQLITE_ROW)
                rows.take(read.get());
            read.reset();
            if (rc != SQLITE_DONE) {
                *why = reader.error();
                return false;
            }
            if (rows.empty())
                break;
            if (from == upto) {
                if (sqlite3_value_int64(rows.value(0, T)) < lastT) {
                    *inOrder = false;
                    return true;
                }
                if (!shared.exec(QString::fromLatin1(PublishedTable).arg(QLatin1String("main")), why)) {
                    *theirs = true;
                    return false;
                }
            }
            for (std::size_t r = 0; r < rows.size(); ++r) {
                for (int c = 0; c < Columns; ++c)
                    sqlite3_bind_value(insert.get(), c + 1, rows.value(r, c));
                if (insert.step() != SQLITE_DONE) {
                    *why = shared.error();
                    *theirs = true;
                    return false;
                }
                insert.reset();
                ++out_.added;
            }
            from = rows.id(rows.size() - 1);
            lastTime = sqlite3_value_int64(rows.value(rows.size() - 1, T));
            if (qint64(rows.size()) < ChunkRows)
                break;
        }
        if (from == upto)
            return true;
        Sqlite::Statement mark = shared.prepare(
            "INSERT OR REPLACE INTO published (source, upto, upto_t) VALUES (?1, ?2, ?3)", why);
        if (!mark) {
            *theirs = true;
            return false;
        }
        mark.bind(1, source_);
        mark.bind(2, from);
        mark.bind(3, lastTime);
        if (mark.step() != SQLITE_DONE) {
            *why = shared.error();
            *theirs = true;
            return false;
        }
        return true;
    }

    // How the file there takes part in a whole write.
    enum class Merge {
        None,   // not at all: there is none, or it is empty
        Locked, // merged, read under SQLite's locks, `shared` holding its write lock
        AsItIs, // merged, read as it is (a file in WAL mode, which is not opened as one)
    };

    // Writes the file whole: this journal, merged with the file there, into
    // a new file beside it that then takes its place.
    bool whole(Local &local, Sqlite::Database *shared, Merge merge, const ShareFiles::Look &there)
    {
        QString why;
        qint64 lastId = 0, lastT = 0;
        if (!local.last(&lastId, &lastT, &why))
            return done(failed(why));
        ShareFiles::NewFile file;
        if (!file.create(folder_, QFileInfo(target_).fileName() + QLatin1Char('.'), QStringLiteral(".part"), &why))
            return done(failed(why));
        Budget budget;
        budget.allowed = (BaseSteps + StepsPerByte * (QFileInfo(journalPath_).size() + there.size)) / ProgressEvery;
        bool damaged = false;
        int code = SQLITE_OK;
        if (!build(file.path(), merge, &budget, &damaged, &code, &why)) {
            if (merge != Merge::None && damaged) {
                if (shared) {
                    QString ignored;
                    shared->exec("ROLLBACK", &ignored);
                    shared->close();
                }
                return setAsideAndAgain(why);
            }
            return done(failed(why, code));
        }
        if (!file.sync(&why))
            return done(failed(why));
        if (beforeReplace_)
            beforeReplace_();
        // Never over a file that changed since it was read: it is read again.
        if (!ShareFiles::look(target_).sameAs(there))
            return true;
        if (there.exists) {
            if (!ShareFiles::replace(file.path(), target_, &why))
                return done(failed(why));
        } else {
            bool taken = false;
            if (!ShareFiles::renameNew(file.path(), target_, &taken, &why))
                return taken ? true : done(failed(why));
        }
        file.renamed();
        ShareFiles::syncFolder(folder_);
        out_.whole = true;
        out_.added = lastId; // about: every entry of the journal is there
        return done(published());
    }

    // The new file at `path`: this journal, merged with the file at the
    // target as `how` says. `damaged`: the target could not be read to its end.
    bool build(const QString &path, Merge how, Budget *budget, bool *damaged, int *code, QString *why)
    {
        const bool merge = how != Merge::None;
        Sqlite::Database fresh;
        // SQLite's code of whatever failed, for the caller.
        const auto codeOnExit = qScopeGuard([&] { *code = fresh.code(); });
        if (!fresh.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, why))
            return false;
        sqlite3 *h = fresh.handle();
        sqlite3_limit(h, SQLITE_LIMIT_LENGTH, MaxValueBytes);
        sqlite3_busy_timeout(h, LocalBusyMs);
        // A file no one reads until it is renamed: no rollback journal, no
        // syncs but the one before the rename.
        if (!fresh.exec(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA mmap_size = 0;"
                                       " PRAGMA temp_store = FILE; PRAGMA cache_size = %1")
                            .arg(QLatin1String(CacheKiB)),
                        why)
            || !JournalSchema::create(h, why) || !fresh.exec(QString::fromLatin1(PublishedTable).arg(QLatin1String("main")), why))
            return false;
        sqlite3_progress_handler(h, ProgressEvery, &Budget::progress, budget);
        const auto spent = [&](const QString &what) {
            if (budget->spent())
                *why = QStringLiteral("%1 takes more work than files of this size need").arg(what);
            return false;
        };

        // This journal first, into the new file itself or, for a merge, into
        // a temporary database (on the local disk) to merge from.
        const char *into = merge ? "mine" : "main";
        if (merge && (!fresh.exec("ATTACH DATABASE '' AS mine", why) || !JournalSchema::create(h, why, "mine")))
            return spent(QStringLiteral("copying"));
        {
            Sqlite::Statement attach = fresh.prepare("ATTACH DATABASE ?1 AS local", why);
            if (!attach)
                return false;
            attach.bind(1, uri(journalPath_, "?mode=ro"));
            if (attach.step() != SQLITE_DONE) {
                *why = fresh.error();
                return false;
            }
        }
        {
            Sqlite::Statement copy = fresh.prepare(
                QStringLiteral("INSERT INTO %1.entry (%2) SELECT %2 FROM local.entry WHERE id > ?1 AND id <= ?2 ORDER BY id")
                    .arg(QLatin1String(into), cols()),
                why);
            Sqlite::Statement last = fresh.prepare("SELECT max(id), (SELECT t FROM local.entry ORDER BY id DESC LIMIT 1) FROM local.entry", why);
            if (!copy || !last)
                return false;
            if (last.step() != SQLITE_ROW) {
                *why = fresh.error();
                return false;
            }
            const qint64 lastId = last.int64(0);
            const qint64 lastT = last.int64(1);
            last = Sqlite::Statement();
            // Each chunk its own statement and its own short read of the
            // journal.
            for (qint64 from = 0; from < lastId; from += ChunkRows) {
                copy.bind(1, from);
                copy.bind(2, std::min(from + ChunkRows, lastId));
                if (copy.step() != SQLITE_DONE) {
                    *why = fresh.error();
                    return spent(QStringLiteral("copying"));
                }
                copy.reset();
            }
            Sqlite::Statement mark = fresh.prepare(
                "INSERT OR REPLACE INTO main.published (source, upto, upto_t) VALUES (?1, ?2, ?3)", why);
            if (!mark)
                return false;
            mark.bind(1, source_);
            mark.bind(2, lastId);
            mark.bind(3, lastT);
            if (!source_.isEmpty() && mark.step() != SQLITE_DONE) {
                *why = fresh.error();
                return false;
            }
        }
        if (!fresh.exec("DETACH DATABASE local", why))
            return false;
        if (!merge)
            return true;

        {
            Sqlite::Statement attach = fresh.prepare("ATTACH DATABASE ?1 AS other", why);
            if (!attach)
                return false;
            attach.bind(1, uri(target_, how == Merge::AsItIs ? "?mode=ro&immutable=1" : "?mode=ro"));
            if (attach.step() != SQLITE_DONE) {
                *why = fresh.error();
                return false;
            }
        }
        JournalSchema::Problem problem = JournalSchema::Problem::None;
        if (!JournalSchema::check(h, why, &problem, "other")) {
            *damaged = problem == JournalSchema::Problem::Damaged && !transient(fresh.code());
            return false;
        }
        // Both files' entries, each once, in the order they were made; of
        // entries made in the same millisecond, the file's first, then this
        // journal's, each in its own order. Rows the table's checks refuse
        // (from a damaged file) are left out.
        const QString merged = QStringLiteral(
            "INSERT OR IGNORE INTO main.entry (%1) SELECT %1 FROM"
            " (SELECT %1, 0 AS src, id FROM other.entry UNION ALL SELECT %1, 1 AS src, id FROM mine.entry)"
            " GROUP BY %1 ORDER BY t, min(src), min(id)")
                                   .arg(cols());
        if (!fresh.exec(merged, why)) {
            const int code = fresh.code();
            *damaged = damage(code) || budget->spent();
            return spent(QStringLiteral("merging %1").arg(target_));
        }
        // The other computers' places in the file stay as they were.
        Sqlite::Statement hasPlaces = fresh.prepare(
            "SELECT count(*) FROM other.sqlite_schema WHERE name = 'published' AND type = 'table'", why);
        if (!hasPlaces || hasPlaces.step() != SQLITE_ROW) {
            *why = fresh.error();
            return false;
        }
        const bool places = hasPlaces.int64(0) > 0;
        hasPlaces = Sqlite::Statement();
        if (places) {
            Sqlite::Statement copy = fresh.prepare(
                "INSERT OR IGNORE INTO main.published (source, upto, upto_t)"
                " SELECT source, upto, upto_t FROM other.published WHERE typeof(source) = 'text'"
                " AND typeof(upto) = 'integer' AND typeof(upto_t) = 'integer'",
                why);
            if (!copy || copy.step() != SQLITE_DONE) {
                *why = fresh.error();
                *damaged = damage(fresh.code());
                return false;
            }
        }
        return fresh.exec("DETACH DATABASE other", why) && fresh.exec("DETACH DATABASE mine", why);
    }

    // Sets a snapshot that cannot be merged aside and publishes in its place.
    bool setAsideAndAgain(const QString &reason)
    {
        QString name, why;
        if (!setAside(target_, &name, &why))
            return done(failed(QStringLiteral("%1; setting it aside failed: %2").arg(reason, why)));
        out_.setAside = name;
        out_.why = reason;
        return true;
    }

    // What SQLite says of a file that is damaged, rather than out of reach.
    static bool damage(int code)
    {
        switch (code) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG:
        case SQLITE_RANGE:
            return true;
        default:
            return false;
        }
    }

    static bool transient(int code)
    {
        switch (code) {
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return true;
        default:
            return false;
        }
    }

    static bool looksLikeSqlite(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
    }

    // `code`: SQLite's, when it said why.
    Snapshot failed(const QString &why, int code = SQLITE_OK)
    {
        Snapshot s = out_;
        s.result = Snapshot::Failed;
        s.why = why;
        s.busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        return s;
    }
    Snapshot leftAlone(const QString &why)
    {
        Snapshot s = out_;
        s.result = Snapshot::LeftAlone;
        s.why = why;
        return s;
    }
    Snapshot nothingYet()
    {
        Snapshot s = published();
        s.journalReady = false;
        return s;
    }
    Snapshot published()
    {
        Snapshot s = out_;
        s.result = Snapshot::Published;
        return s;
    }
    bool done(const Snapshot &s)
    {
        out_ = s;
        return false;
    }

    QString journalPath_;
    QString target_;
    QString folder_;
    const std::function<void()> &beforeReplace_;
    QString source_;
    Snapshot out_;
};

} // namespace

Snapshot publishSnapshot(const QString &journalPath, const QString &target, const std::function<void()> &beforeReplace)
{
    // Nothing thrown here ends the program: a snapshot that runs out of
    // memory fails, and the next one tries again.
    try {
        return Publish(journalPath, target, beforeReplace).run();
    } catch (const std::exception &e) {
        Snapshot s;
        s.why = QString::fromLocal8Bit(e.what());
        return s;
    } catch (...) {
        Snapshot s;
        s.why = QStringLiteral("unknown error");
        return s;
    }
}

bool publishJournal(const QString &journalPath, const QString &target, QString *why)
{
    const Snapshot s = publishSnapshot(journalPath, target);
    if (s.result != Snapshot::Published)
        *why = s.why;
    return s.result == Snapshot::Published;
}

struct JournalPublisher::State {
    QString target;
    std::chrono::milliseconds interval;
    std::function<void(const Snapshot &)> report;

    std::mutex m;
    std::condition_variable wake;
    std::condition_variable settled;
    QString journal;
    bool dirty = false;   // committed records not in a snapshot yet
    bool urgent = false;  // publish without waiting for the interval
    bool stopping = false;
    bool busy = false;    // a snapshot under way
    bool finished = false;
    bool lastOk = true;   // the last snapshot reached the folder
    int busyInARow = 0;   // snapshots that found the file held by another

    static void run(std::shared_ptr<State> self);
};

void JournalPublisher::State::run(std::shared_ptr<State> self)
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(self->m);
    Clock::time_point next = Clock::now();
    for (;;) {
        const auto ready = [&] { return self->dirty && !self->journal.isEmpty() && (self->urgent || Clock::now() >= next); };
        while (!self->stopping && !ready()) {
            if (self->dirty && !self->journal.isEmpty())
                self->wake.wait_until(lock, next);
            else
                self->wake.wait(lock);
        }
        if (!self->dirty || self->journal.isEmpty())
            break;
        const bool last = self->stopping;
        const QString journal = self->journal;
        self->dirty = false;
        self->urgent = false;
        self->busy = true;
        lock.unlock();
        Snapshot s = publishSnapshot(journal, self->target);
        // Another computer's snapshot of the same child, or a reader that
        // does not let go, holds the file a while: said only when it lasts.
        self->busyInARow = s.busy ? self->busyInARow + 1 : 0;
        if (s.busy && self->busyInARow < BusyTimesSaid)
            s.quiet = true;
        if ((s.result != Snapshot::Published || !s.setAside.isEmpty()) && self->report) {
            try {
                self->report(s);
            } catch (...) {
            }
        }
        lock.lock();
        self->busy = false;
        self->lastOk = s.result == Snapshot::Published;
        // The journal's first record is published as soon as it is written.
        if (s.journalReady)
            next = Clock::now() + self->interval;
        // The next snapshot catches up with what this one missed.
        if (s.result == Snapshot::Failed)
            self->dirty = true;
        self->settled.notify_all();
        if (last)
            break;
    }
    self->finished = true;
    self->settled.notify_all();
}

JournalPublisher::JournalPublisher(const QString &target, std::chrono::milliseconds interval,
                                   std::function<void(const Snapshot &)> report)
    : d_(std::make_shared<State>())
{
    d_->target = target;
    d_->interval = interval;
    d_->report = std::move(report);
    // The thread holds its own share of the state and ends by itself.
    std::thread(&State::run, d_).detach();
}

JournalPublisher::~JournalPublisher()
{
    std::lock_guard<std::mutex> lock(d_->m);
    d_->stopping = true;
    d_->wake.notify_all();
}

void JournalPublisher::setJournal(const QString &path)
{
    std::lock_guard<std::mutex> lock(d_->m);
    d_->journal = path;
    d_->dirty = true;
    d_->urgent = true;
    d_->wake.notify_all();
}

void JournalPublisher::changed(bool now)
{
    std::lock_guard<std::mutex> lock(d_->m);
    d_->dirty = true;
    d_->urgent = d_->urgent || now;
    d_->wake.notify_all();
}

bool JournalPublisher::finish(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(d_->m);
    d_->stopping = true;
    d_->urgent = true;
    d_->wake.notify_all();
    const bool ended = d_->settled.wait_for(lock, wait, [this] { return d_->finished; });
    return ended && d_->lastOk && !d_->dirty;
}
