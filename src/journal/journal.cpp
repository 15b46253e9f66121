// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/journal.h"

#include "journal/publisher.h"
#include "journal/schema.h"
#include "journal/sqlite.h"
#include "platform/wholefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSet>
#include <QStandardPaths>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

QString journalModeName(JournalMode mode)
{
    switch (mode) {
    case JournalMode::Free: return QStringLiteral("free");
    case JournalMode::Test: return QStringLiteral("test");
    case JournalMode::Random: return QStringLiteral("random");
    case JournalMode::Redo: return QStringLiteral("redo");
    }
    return QString();
}

QString journalResultName(JournalResult result)
{
    switch (result) {
    case JournalResult::Right: return QStringLiteral("right");
    case JournalResult::Wrong: return QStringLiteral("wrong");
    case JournalResult::Shown: return QStringLiteral("shown");
    }
    return QString();
}

namespace {

// How long a write waits for another program holding the file: the report
// reads in short reads, and the class-folder snapshot holds it while it
// reads a chunk. The writer's own thread waits, never the drill.
// And how often a failed journal is tried again.
constexpr int BusyTimeoutMs = 2000;
constexpr auto RetryInterval = std::chrono::seconds(2);
// Records kept for a journal that cannot be written; beyond this, new ones are
// dropped (a whole day of practice is far less).
constexpr std::size_t MaxPending = 100000;
// How long closing waits for the last records to be written, and then for
// the last snapshot to reach the class folder (the window is gone and a new
// start is let in by then).
constexpr auto CloseWait = std::chrono::seconds(5);
constexpr auto PublishCloseWait = std::chrono::seconds(30);

// A line for the program's log from any thread, also once the application
// object is gone: the standard error stream alone.
void log(const QString &text)
{
    const QByteArray line = QStringLiteral("journal: %1\n").arg(text).toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
}

struct Record {
    // The moment; turned into ms and UTC offset by the writer: finding the
    // offset of a local time costs more than all the rest of handing a
    // record over. A record from a side queue has them already.
    QDateTime at;
    qint64 t = 0;
    int offset = 0;
    int kind = 0;
    int dan = 0;
    int kake = 0;
    QString typed;
    int result = -1;
    qint64 ms = -1;
    int mode = -1;

    void settle()
    {
        if (at.isValid()) {
            t = at.toMSecsSinceEpoch();
            offset = at.offsetFromUtc();
            at = QDateTime();
        }
    }
    bool isAnswer() const { return kind == JournalSchema::Answer; }
    // The values as the file holds them, for telling equal entries apart.
    QByteArray key() const
    {
        return QByteArray::number(t) + ' ' + QByteArray::number(offset) + ' ' + QByteArray::number(kind) + ' '
            + (isAnswer() ? QByteArray::number(dan) + ' ' + QByteArray::number(kake) + ' ' + typed.toUtf8() + ' '
                       + QByteArray::number(result) + ' ' + QByteArray::number(ms)
                          : QByteArray())
            + ' ' + QByteArray::number(mode);
    }
};

struct Item {
    bool isOpen = false;
    QString path;
    QStringList queues;
    Record record;
};

// Binds a record to the entry's insert statement (JournalSchema::InsertSql).
void bindRecord(Sqlite::Statement &q, const Record &r)
{
    q.bind(1, r.t);
    q.bind(2, qint64(r.offset));
    q.bind(3, qint64(r.kind));
    if (r.isAnswer()) {
        q.bind(4, qint64(r.dan));
        q.bind(5, qint64(r.kake));
        q.bind(6, r.typed.isNull() ? QString(QLatin1String("")) : r.typed);
        q.bind(7, qint64(r.result));
    } else {
        for (int i = 4; i <= 7; ++i)
            q.bindNull(i);
    }
    if (r.isAnswer() && r.ms >= 0)
        q.bind(8, r.ms);
    else
        q.bindNull(8);
    if (r.mode >= 0)
        q.bind(9, qint64(r.mode));
    else
        q.bindNull(9);
}

// The records of a side queue, in their order; empty when there is none or
// it cannot be read.
std::vector<Record> readQueue(const QString &path)
{
    std::vector<Record> out;
    if (!QFileInfo(path).isFile())
        return out;
    Sqlite::Database db;
    QString why;
    if (!db.open(path, SQLITE_OPEN_READONLY, &why) || !JournalSchema::check(db.handle(), &why)) {
        log(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why));
        return out;
    }
    Sqlite::Statement s = db.prepare(
        QStringLiteral("SELECT %1 FROM entry ORDER BY id").arg(QLatin1String(JournalSchema::EntryColumns)), &why);
    if (!s)
        return out;
    while (s.step() == SQLITE_ROW) {
        Record r;
        r.t = s.int64(0);
        r.offset = int(s.int64(1));
        r.kind = int(s.int64(2));
        r.dan = int(s.int64(3));
        r.kake = int(s.int64(4));
        r.typed = s.isNull(5) ? QString() : s.text(5);
        r.result = int(s.int64(6, -1));
        r.ms = s.int64(7, -1);
        r.mode = int(s.int64(8, -1));
        out.push_back(r);
    }
    return out;
}

// Writes `records` as the side queue at the first of `places` that takes it;
// its path, or empty when none did.
QString writeQueue(const std::vector<Record> &records, const QStringList &places, QString *why)
{
    Sqlite::Database db;
    if (!db.open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why)
        || !JournalSchema::create(db.handle(), why) || !db.exec("BEGIN", why))
        return QString();
    Sqlite::Statement insert = db.prepare(JournalSchema::InsertSql, why);
    if (!insert)
        return QString();
    for (const Record &r : records) {
        bindRecord(insert, r);
        if (insert.step() != SQLITE_DONE) {
            *why = db.error();
            return QString();
        }
        insert.reset();
    }
    if (!db.exec("COMMIT", why))
        return QString();
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(db.handle(), "main", &size, 0);
    if (!bytes) {
        *why = QStringLiteral("the side queue could not be serialised");
        return QString();
    }
    const QByteArray file(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    for (const QString &place : places) {
        if (!QDir().mkpath(QFileInfo(place).absolutePath()))
            continue;
        if (writeWholeFile(place, file) == WholeFileResult::Written)
            return place;
        *why = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(place));
    }
    return QString();
}

// The writer thread's side: the connection, and the records not yet written.
class Writer {
public:
    ~Writer() { close(); }

    void setPath(const QString &path, const QStringList &queues)
    {
        close();
        path_ = path;
        queues_ = queues;
        queueLoaded_ = false;
        broken_ = false;
    }
    const QString &path() const { return path_; }

    void add(Record &&r) { pending_.push_back(std::move(r)); }

    bool waitingForRetry() const { return broken_ && (!pending_.empty() || !queueLoaded_) && !path_.isEmpty(); }
    std::chrono::steady_clock::time_point retryAt() const { return retryAt_; }

    // Handed-over records committed since the last call, and whether the end
    // of a session was among them.
    std::size_t takeCommitted(bool *any, bool *sessionEnded)
    {
        const std::size_t n = committedHanded_;
        *any = committed_;
        *sessionEnded = sessionEnded_;
        committedHanded_ = 0;
        committed_ = sessionEnded_ = false;
        return n;
    }

    // Writes the pending records in one commit: each answer has one of its
    // own as it comes, and records that waited (behind a slow disk, or a
    // retry, or in the side queue) go in together, since a synced commit
    // costs a disk's round trip however much it holds. Returns false with
    // `why` set when the journal has just failed (not on a quiet retry that
    // fails again); the records then stay pending, none half written.
    // `lastChance` retries at once instead of waiting.
    bool drain(bool lastChance, QString *why)
    {
        if (path_.isEmpty() || (pending_.empty() && queueLoaded_))
            return true;
        if (broken_ && !lastChance && std::chrono::steady_clock::now() < retryAt_)
            return true;
        const bool wasBroken = broken_;
        QString reason;
        if (!insert_ && !openDatabase(&reason))
            return fail(wasBroken, reason, why);
        if (!queueLoaded_)
            loadQueues();
        if (pending_.empty())
            return true;
        if (!db_.exec("BEGIN IMMEDIATE", &reason))
            return fail(wasBroken, reason, why);
        bool sessionEnded = false;
        for (Record &r : pending_) {
            r.settle();
            bindRecord(insert_, r);
            const int rc = insert_.step();
            insert_.reset();
            if (rc != SQLITE_DONE) {
                reason = db_.error();
                QString ignored;
                db_.exec("ROLLBACK", &ignored);
                return fail(wasBroken, reason, why);
            }
            sessionEnded = sessionEnded || r.kind == JournalSchema::SessionEnd;
        }
        if (!db_.exec("COMMIT", &reason)) {
            QString ignored;
            db_.exec("ROLLBACK", &ignored);
            return fail(wasBroken, reason, why);
        }
        committed_ = true;
        sessionEnded_ = sessionEnded_ || sessionEnded;
        committedHanded_ += pending_.size() - fromQueue_;
        pending_.clear();
        // What the side queue held is in the journal now.
        for (const QString &q : std::as_const(loadedFrom_))
            QFile::remove(q);
        loadedFrom_.clear();
        fromQueue_ = 0;
        broken_ = false;
        return true;
    }

    // At the close: the records that could not be written go into the side
    // queue. Returns how many are in neither, with `queue` set to where they
    // went.
    std::size_t queueRest(QString *queue)
    {
        if (pending_.empty() || path_.isEmpty())
            return path_.isEmpty() ? pending_.size() : 0;
        std::vector<Record> records;
        records.reserve(pending_.size());
        for (Record &r : pending_) {
            r.settle();
            records.push_back(r);
        }
        QString why;
        *queue = writeQueue(records, queues_, &why);
        if (queue->isEmpty()) {
            log(QStringLiteral("%1 answers could not be kept: %2").arg(records.size()).arg(why));
            return records.size();
        }
        // Each record is in the new side queue alone.
        for (const QString &q : std::as_const(loadedFrom_))
            if (q != *queue)
                QFile::remove(q);
        log(QStringLiteral("%1 records wait in %2 for the next start").arg(records.size()).arg(QDir::toNativeSeparators(*queue)));
        pending_.clear();
        return 0;
    }

    void close()
    {
        insert_ = Sqlite::Statement();
        db_.close();
    }

private:
    bool fail(bool wasBroken, const QString &reason, QString *why)
    {
        close();
        broken_ = true;
        retryAt_ = std::chrono::steady_clock::now() + RetryInterval;
        if (wasBroken)
            return true;
        *why = reason;
        return false;
    }

    bool openDatabase(QString *why)
    {
        const QFileInfo info(path_);
        if (!QDir().mkpath(info.absolutePath())) {
            *why = QStringLiteral("cannot make the folder %1").arg(info.absolutePath());
            return false;
        }
        // SQLite would wait for ever on a FIFO or a device in the file's place.
        if (info.exists() && !info.isFile()) {
            *why = QStringLiteral("not a regular file");
            return false;
        }
        if (!db_.open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why))
            return false;
        sqlite3_busy_timeout(db_.handle(), BusyTimeoutMs);
        // No file is mapped into memory: a file beside the journal (or the
        // journal itself) emptied or damaged while the program runs can fail
        // a write, which is said and tried again, but never end the drill.
        if (!db_.exec("PRAGMA mmap_size = 0", why))
            return false;
        // A rollback journal, not WAL: WAL's index is a file mapped into the
        // memory of every program that opens the journal, and one emptied
        // under it ends that program (SIGBUS).
        if (!JournalSchema::migrateWalToRollback(db_.handle(), path_, why))
            return false;
        // Nothing is changed in a file that is not a journal of ours.
        if (!JournalSchema::prepare(db_.handle(), why))
            return false;
        QString mode;
        if (!db_.text("PRAGMA journal_mode", &mode, why))
            return false;
        if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
            *why = QStringLiteral("the journal is in %1 mode").arg(mode);
            return false;
        }
        // EXTRA: the journal file and the folder are synced at every commit,
        // so a committed record survives a power cut too, not only a killed
        // program. Records are only appended, so a small page cache does: the
        // drill's memory stays the drill's.
        if (!db_.exec("PRAGMA synchronous = EXTRA; PRAGMA cache_size = -128", why))
            return false;
        insert_ = db_.prepare(JournalSchema::InsertSql, why);
        return bool(insert_);
    }

    // Puts the records of the side queues before those pending, leaving out
    // any the journal already holds (a closing program and a new start
    // may both have written them).
    void loadQueues()
    {
        queueLoaded_ = true;
        std::vector<Record> loaded;
        QSet<QByteArray> seen;
        qint64 first = std::numeric_limits<qint64>::max();
        for (const QString &q : std::as_const(queues_)) {
            std::vector<Record> records = readQueue(q);
            if (records.empty())
                continue;
            loadedFrom_ << q;
            for (Record &r : records) {
                if (seen.contains(r.key()))
                    continue;
                seen.insert(r.key());
                first = std::min(first, r.t);
                loaded.push_back(std::move(r));
            }
        }
        if (loaded.empty())
            return;
        // The journal's entries from the queue's first time on, newest first.
        QSet<QByteArray> held;
        QString why;
        Sqlite::Statement s = db_.prepare(
            QStringLiteral("SELECT %1 FROM entry ORDER BY id DESC").arg(QLatin1String(JournalSchema::EntryColumns)), &why);
        while (s && s.step() == SQLITE_ROW) {
            Record r;
            r.t = s.int64(0);
            if (r.t < first)
                break;
            r.offset = int(s.int64(1));
            r.kind = int(s.int64(2));
            r.dan = int(s.int64(3));
            r.kake = int(s.int64(4));
            r.typed = s.text(5);
            r.result = int(s.int64(6, -1));
            r.ms = s.int64(7, -1);
            r.mode = int(s.int64(8, -1));
            held.insert(r.key());
        }
        s = Sqlite::Statement();
        std::size_t kept = 0;
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
            if (held.contains(it->key()))
                continue;
            pending_.push_front(std::move(*it));
            ++kept;
        }
        fromQueue_ = kept;
        log(QStringLiteral("%1 records from the side queue go into %2 first").arg(kept).arg(QDir::toNativeSeparators(path_)));
    }

    QString path_;
    QStringList queues_;
    QStringList loadedFrom_;
    bool queueLoaded_ = true;
    std::size_t fromQueue_ = 0;
    Sqlite::Database db_;
    Sqlite::Statement insert_;
    std::deque<Record> pending_;
    bool broken_ = false;
    bool committed_ = false;
    std::size_t committedHanded_ = 0;
    bool sessionEnded_ = false;
    std::chrono::steady_clock::time_point retryAt_;
};

} // namespace

struct Journal::Shared {
    std::mutex m;
    std::condition_variable wake;    // the writer: new items, or stop
    std::condition_variable settled; // flush and close
    std::deque<Item> queue;
    // Every record handed over and not yet committed, in order: what the
    // close puts into the side queue should the writer hang.
    std::deque<Record> unsaved;
    quint64 handed = 0;  // items handed to the writer so far
    quint64 done = 0;    // items the writer has finished with
    std::size_t dropped = 0;
    bool stopping = false;
    bool finished = false;
    bool abandoned = false; // the close took the unsaved records
    Journal::Closed closed; // as the writer left it
    std::thread thread;
    QString path;           // of the last open
    QStringList queues;     // its side queues
    std::unique_ptr<JournalPublisher> publisher;

    // Texts for the error handler, handed to the Journal's thread. Their own
    // lock, so that a report never waits for the writer or a publisher.
    std::mutex reportM;
    QObject *receiver = nullptr; // lives on the Journal's thread; null once closing
    std::atomic<bool> errorSent{false};
    std::atomic<bool> publishErrorSent{false};
    std::atomic<bool> setAsideSent{false};

    // The Journal's thread only.
    std::function<void(const QString &)> handler;
    QString undelivered;

    // Hands a record or an open to the writer; false when closed.
    void push(Item &&item)
    {
        std::lock_guard<std::mutex> lock(m);
        if (stopping)
            return;
        if (!item.isOpen) {
            if (unsaved.size() >= MaxPending) {
                ++dropped;
                return;
            }
            unsaved.push_back(item.record);
        }
        queue.push_back(std::move(item));
        ++handed;
        wake.notify_one();
    }

    // From any thread: hands the text to the Journal's thread, once for each
    // flag.
    static void report(const std::shared_ptr<Shared> &self, const QString &text, std::atomic<bool> &sent)
    {
        std::lock_guard<std::mutex> lock(self->reportM);
        if (!self->receiver || sent.exchange(true))
            return;
        std::weak_ptr<Shared> weak = self;
        QMetaObject::invokeMethod(
            self->receiver,
            [weak, text] {
                if (auto s = weak.lock())
                    s->deliver(text);
            },
            Qt::QueuedConnection);
    }

    void deliver(const QString &text)
    {
        if (!handler) {
            undelivered = text;
            return;
        }
        undelivered.clear();
        handler(text);
    }

    static void run(std::shared_ptr<Shared> self);
};

void Journal::Shared::run(std::shared_ptr<Shared> self)
{
    Writer writer;
    std::unique_lock<std::mutex> lock(self->m);
    for (;;) {
        while (self->queue.empty() && !self->stopping) {
            if (writer.waitingForRetry()) {
                if (self->wake.wait_until(lock, writer.retryAt()) == std::cv_status::timeout)
                    break;
            } else {
                self->wake.wait(lock);
            }
        }
        std::deque<Item> batch;
        batch.swap(self->queue);
        const bool stopping = self->stopping;
        lock.unlock();

        QString why;
        QString failedPath;
        // Nothing thrown (memory running out) ends the program: the records
        // stay pending and are tried again.
        const auto drain = [&](bool lastChance) {
            try {
                if (!writer.drain(lastChance, &why) && failedPath.isEmpty())
                    failedPath = writer.path();
            } catch (...) {
                why = QStringLiteral("out of memory");
                failedPath = writer.path();
            }
        };
        for (Item &item : batch) {
            if (item.isOpen) {
                drain(stopping);
                writer.setPath(item.path, item.queues);
            } else {
                writer.add(std::move(item.record));
            }
        }
        drain(stopping);

        bool committed = false, sessionEnded = false;
        const std::size_t written = writer.takeCommitted(&committed, &sessionEnded);
        QString queue;
        std::size_t lost = 0;
        if (stopping && self->queue.empty()) {
            try {
                lost = writer.queueRest(&queue);
            } catch (...) {
                lost = 1;
            }
        }
        lock.lock();
        if (!self->abandoned)
            self->unsaved.erase(self->unsaved.begin(), self->unsaved.begin() + std::ptrdiff_t(std::min(written, self->unsaved.size())));
        if (committed && self->publisher)
            self->publisher->changed(sessionEnded);
        self->done += batch.size();
        self->settled.notify_all();
        if (!failedPath.isEmpty()) {
            log(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(failedPath), why));
            report(self, Journal::errorText(failedPath), self->errorSent);
        }
        if (stopping && self->queue.empty()) {
            if (!self->abandoned) {
                self->closed.queue = queue;
                self->closed.unsaved = int(lost);
                if (lost == 0)
                    self->unsaved.clear();
            }
            break;
        }
    }
    lock.unlock();
    writer.close();
    lock.lock();
    self->finished = true;
    self->settled.notify_all();
}

Journal::Journal() : d_(std::make_shared<Shared>())
{
    d_->receiver = new QObject;
}

Journal::~Journal()
{
    close();
}

Journal::Closed Journal::close()
{
    QObject *receiver = nullptr;
    {
        std::lock_guard<std::mutex> lock(d_->reportM);
        receiver = d_->receiver;
        d_->receiver = nullptr;
    }
    if (!receiver)
        return d_->closed; // closed before
    d_->closed.journal = d_->path;
    bool finished = true;
    std::vector<Record> rest;
    {
        std::unique_lock<std::mutex> lock(d_->m);
        d_->stopping = true;
        d_->wake.notify_all();
        if (d_->thread.joinable())
            finished = d_->settled.wait_for(lock, CloseWait, [this] { return d_->finished; });
        if (!finished) {
            // A disk that hangs: what the writer has not committed goes into
            // the side queue from here, and the writer is left to itself.
            d_->abandoned = true;
            rest.assign(d_->unsaved.begin(), d_->unsaved.end());
            d_->unsaved.clear();
        }
    }
    if (d_->thread.joinable()) {
        // A disk that hangs keeps only the writer thread (it holds its own
        // share of the state), never the closing program.
        if (finished)
            d_->thread.join();
        else
            d_->thread.detach();
    }
    if (!rest.empty() && !d_->path.isEmpty()) {
        for (Record &r : rest)
            r.settle();
        // The cache folder first: the journal's own disk is the one hanging.
        QStringList places = d_->queues;
        if (places.size() > 1)
            places.move(0, places.size() - 1);
        QString why;
        d_->closed.queue = writeQueue(rest, places, &why);
        if (d_->closed.queue.isEmpty()) {
            d_->closed.unsaved = int(rest.size());
            log(QStringLiteral("%1 records could not be kept: %2").arg(rest.size()).arg(why));
            std::lock_guard<std::mutex> lock(d_->m);
            d_->unsaved.assign(rest.begin(), rest.end());
        } else {
            log(QStringLiteral("%1 records wait in %2 for the next start").arg(rest.size()).arg(QDir::toNativeSeparators(d_->closed.queue)));
        }
    }
    if (d_->dropped)
        log(QStringLiteral("%1 records were dropped: the journal could not be written for too long").arg(d_->dropped));

    // The last snapshot, with the end of the session, once the writer is
    // done with it.
    std::unique_ptr<JournalPublisher> publisher;
    {
        std::lock_guard<std::mutex> lock(d_->m);
        publisher = std::move(d_->publisher);
    }
    if (publisher) {
        d_->closed.published = publisher->finish(PublishCloseWait);
        log(d_->closed.published ? QStringLiteral("the class folder holds every answer of this session")
                                 : QStringLiteral("the last snapshot has not reached the class folder: the next start publishes it"));
    }
    publisher.reset();
    delete receiver;
    return d_->closed;
}

Journal::Closed Journal::retryUnsaved()
{
    std::vector<Record> records;
    {
        std::lock_guard<std::mutex> lock(d_->m);
        if (!d_->finished || d_->abandoned || d_->unsaved.empty())
            return d_->closed;
        records.assign(d_->unsaved.begin(), d_->unsaved.end());
    }
    Writer writer;
    writer.setPath(d_->path, d_->queues);
    for (Record &r : records)
        writer.add(std::move(r));
    QString why, queue;
    writer.drain(true, &why);
    const std::size_t lost = writer.queueRest(&queue);
    writer.close();
    std::lock_guard<std::mutex> lock(d_->m);
    d_->closed.unsaved = int(lost);
    if (!queue.isEmpty())
        d_->closed.queue = queue;
    if (lost == 0)
        d_->unsaved.clear();
    return d_->closed;
}

const char *const Journal::OrganizationName = "Rimpo";
const char *const Journal::ProgramName = "kuku99";

void Journal::setProgramNames()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(OrganizationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramName));
}

namespace {

// The folder QStandardPaths' AppDataLocation gives for the drill's names,
// found without setting them: the generic folder and the names below it
// (on Windows the roaming AppData folder, where AppDataLocation is).
QString dataFolder()
{
#ifdef Q_OS_WIN
    const QString base = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return base + QLatin1Char('/') + QLatin1String(Journal::OrganizationName) + QLatin1Char('/')
        + QLatin1String(Journal::ProgramName);
}

} // namespace

QString Journal::defaultPath()
{
    return dataFolder() + QStringLiteral("/journal.sqlite");
}

QStringList Journal::sideQueuePaths(const QString &path)
{
    const QFileInfo info(path);
    // In the cache folder, the journal's own folder tells two journals of
    // the same name apart.
    const QByteArray folder = QCryptographicHash::hash(info.absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QStringList paths{info.absoluteFilePath() + QStringLiteral("-queue")};
    if (!cache.isEmpty())
        paths << QStringLiteral("%1/%2/%3/%4-%5-queue")
                     .arg(cache, QLatin1String(OrganizationName), QLatin1String(ProgramName), info.fileName(),
                          QString::fromLatin1(folder));
    return paths;
}

QString Journal::errorText(const QString &path)
{
    return QStringLiteral("九九のきろく %1 に書き込めません。練習はこのまま続けられます")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QString Journal::publishErrorText(const QString &folder)
{
    return QStringLiteral("クラスのフォルダ %1 に九九のきろくを置けません。練習はこのまま続けられます")
        .arg(QDir::toNativeSeparators(folder));
}

QString Journal::setAsideText(const QString &file, const QString &asideAs)
{
    return QStringLiteral("クラスのフォルダの %1 は読めないため、%2 としてよけました。練習はこのまま続けられます")
        .arg(QDir::toNativeSeparators(file), QFileInfo(asideAs).fileName());
}

QString Journal::unsavedText(const QString &path, int count)
{
    return QStringLiteral("九九のきろく %1 に、この回の答え %2 こを書き込めません。"
                          "ディスクの空きを作ってから「はい」を押すと、もういちど書き込みます。"
                          "「いいえ」を押すと、書き込まずにおわります")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))
        .arg(count);
}

void Journal::open(const QString &path)
{
    const QStringList queues = sideQueuePaths(path);
    {
        std::lock_guard<std::mutex> lock(d_->m);
        if (d_->stopping)
            return;
        d_->path = path;
        d_->queues = queues;
        if (!d_->thread.joinable())
            d_->thread = std::thread(&Shared::run, d_);
        if (d_->publisher)
            d_->publisher->setJournal(path);
    }
    Item item;
    item.isOpen = true;
    item.path = path;
    item.queues = queues;
    d_->push(std::move(item));
}

void Journal::publishTo(const QString &folder, const QString &name, std::chrono::milliseconds interval)
{
    std::weak_ptr<Shared> weak = d_;
    const QString target = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
    auto report = [weak, folder, target](const Snapshot &s) {
        if (!s.setAside.isEmpty()) {
            log(QStringLiteral("%1 set aside as %2: %3")
                    .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(s.setAside), s.why));
            if (auto self = weak.lock())
                Shared::report(self, Journal::setAsideText(target, s.setAside), self->setAsideSent);
        }
        if (s.result == Snapshot::Published)
            return;
        log(QStringLiteral("cannot publish into %1: %2").arg(QDir::toNativeSeparators(folder), s.why));
        if (s.quiet)
            return;
        if (auto self = weak.lock())
            Shared::report(self, Journal::publishErrorText(folder), self->publishErrorSent);
    };
    // Made and put in place apart from the journal's lock, and the one it
    // replaces let go of after it: a publisher's end never waits for its
    // snapshot, whatever holds the lock.
    auto fresh = std::make_unique<JournalPublisher>(target, interval, report);
    std::unique_ptr<JournalPublisher> old;
    {
        std::lock_guard<std::mutex> lock(d_->m);
        if (d_->stopping)
            return;
        old = std::move(d_->publisher);
        d_->publisher = std::move(fresh);
        // Whatever was committed before goes at once.
        if (!d_->path.isEmpty())
            d_->publisher->setJournal(d_->path);
    }
}

void Journal::setErrorHandler(std::function<void(const QString &)> handler)
{
    d_->handler = std::move(handler);
    if (!d_->undelivered.isEmpty() && d_->handler) {
        std::weak_ptr<Shared> weak = d_;
        std::lock_guard<std::mutex> lock(d_->reportM);
        if (!d_->receiver)
            return;
        QMetaObject::invokeMethod(
            d_->receiver,
            [weak] {
                auto s = weak.lock();
                if (s && !s->undelivered.isEmpty())
                    s->deliver(s->undelivered);
            },
            Qt::QueuedConnection);
    }
}

namespace {

Item mark(const QDateTime &t, JournalSchema::Kind kind, int mode = -1)
{
    Item item;
    item.record.at = t;
    item.record.kind = kind;
    item.record.mode = mode;
    return item;
}

} // namespace

void Journal::sessionStart(const QDateTime &t) { d_->push(mark(t, JournalSchema::SessionStart)); }
void Journal::sessionEnd(const QDateTime &t) { d_->push(mark(t, JournalSchema::SessionEnd)); }
void Journal::runBegin(const QDateTime &t, JournalMode mode) { d_->push(mark(t, JournalSchema::RunBegin, int(mode))); }
void Journal::runEnd(const QDateTime &t) { d_->push(mark(t, JournalSchema::RunEnd)); }
void Journal::redoBegin(const QDateTime &t) { d_->push(mark(t, JournalSchema::RedoBegin)); }
void Journal::redoEnd(const QDateTime &t) { d_->push(mark(t, JournalSchema::RedoEnd)); }

void Journal::answer(const QDateTime &t, int dan, int kake, const QString &typed, JournalResult result,
                     qint64 msOnScreen, JournalMode mode)
{
    // A fact outside the table would be refused by the file's checks and stop
    // the journal; it can only be a mistake of the caller.
    if (dan < 1 || dan > 9 || kake < 1 || kake > 9) {
        qWarning("journal: no such fact %d x %d", dan, kake);
        return;
    }
    Item item = mark(t, JournalSchema::Answer, int(mode));
    item.record.dan = dan;
    item.record.kake = kake;
    item.record.typed = typed;
    item.record.result = int(result);
    item.record.ms = msOnScreen < 0 ? -1 : msOnScreen;
    d_->push(std::move(item));
}

bool Journal::flush(int msecs)
{
    std::unique_lock<std::mutex> lock(d_->m);
    const quint64 target = d_->handed;
    if (!d_->thread.joinable())
        return d_->queue.empty();
    return d_->settled.wait_for(lock, std::chrono::milliseconds(msecs),
                                [&] { return d_->done >= target || d_->finished; });
}
