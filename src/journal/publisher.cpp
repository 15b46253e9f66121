#include "journal/publisher.h"

#include "journal/schema.h"
#include "platform/wholefile.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace {

// How long the snapshot's read waits for the journal's writer to finish a
// commit (it holds the file for a few milliseconds).
constexpr int BusyTimeoutMs = 2000;
// How long closing waits for the last snapshot to reach the share.
constexpr auto CloseWait = std::chrono::seconds(5);

const char *const Columns = "t, utc_offset, kind, dan, kake, typed, result, ms, mode";

// A connection of its own for one snapshot, removed again with it.
class Connection {
public:
    Connection(const QString &path, const QString &options)
        : name_(QStringLiteral("kuku-publish-%1").arg(counter_.fetch_add(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        open_ = db.open();
        if (!open_)
            error_ = db.lastError().text();
    }
    ~Connection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isOpen() const { return open_; }
    const QString &error() const { return error_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    sqlite3 *handle() const
    {
        const QVariant v = db().driver()->handle();
        if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
            return nullptr;
        return *static_cast<sqlite3 *const *>(v.constData());
    }
    // Runs one statement; false with `why` set (and SQLite's primary result
    // code in `code`) when it fails.
    bool exec(const QString &sql, QString *why, int *code = nullptr) const
    {
        QSqlQuery q(db());
        if (!q.exec(sql)) {
            *why = q.lastError().text();
            if (code)
                *code = primaryCode(q.lastError());
            return false;
        }
        return true;
    }

    // SQLite's result code without the detail extended codes add.
    static int primaryCode(const QSqlError &e) { return e.nativeErrorCode().toInt() & 0xff; }

private:
    static std::atomic<int> counter_;
    QString name_;
    QString error_;
    bool open_ = false;
};

std::atomic<int> Connection::counter_{0};

QString cols() { return QString::fromLatin1(Columns); }

// Copies the journal at `path` into the attached database `schema` of `into`:
// one short read of the journal, whatever the writer does meanwhile.
bool backUp(const QString &path, const Connection &into, const char *schema, QString *why)
{
    // No memory-mapped reads: a file damaged under the program can fail a
    // read, never end the program.
    const Connection source(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!source.isOpen()) {
        *why = source.error();
        return false;
    }
    if (!source.exec(QStringLiteral("PRAGMA mmap_size = 0"), why))
        return false;
    QSqlDatabase db = source.db();
    if (!JournalSchema::check(db, why))
        return false;
    sqlite3 *from = source.handle();
    sqlite3 *to = into.handle();
    if (!from || !to) {
        *why = QStringLiteral("no SQLite handle");
        return false;
    }
    sqlite3_backup *backup = sqlite3_backup_init(to, schema, from, "main");
    if (!backup) {
        *why = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        *why = QStringLiteral("backup: %1").arg(QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished)));
        return false;
    }
    return true;
}


// What is in the folder already under the target's name.
enum class Existing {
    None,       // nothing, or an empty file
    Journal,    // a snapshot to merge with
    Damaged,    // a journal that cannot be read: replaced
    Foreign,    // not a journal, or one of a newer program: left alone
    Unreadable, // the share failed while it was read: try again later
};

Existing attachExisting(const Connection &snap, const QString &target, QString *why)
{
    const QFileInfo info(target);
    // An empty file holds nothing to keep.
    if (!info.exists() || (info.isFile() && info.size() == 0))
        return Existing::None;
    if (!info.isFile()) {
        *why = QStringLiteral("%1 is not a file").arg(target);
        return Existing::Foreign;
    }
    // Immutable: no lock and no file of SQLite's own beside it on the share;
    // the snapshot there is only ever replaced whole, never changed in place.
    QSqlQuery q(snap.db());
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS other"));
    q.addBindValue(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                   + QStringLiteral("?immutable=1"));
    if (!q.exec()) {
        *why = q.lastError().text();
        return Existing::Unreadable;
    }
    QSqlQuery check(snap.db());
    QVariantList values;
    for (const char *sql : {"PRAGMA other.application_id", "PRAGMA other.user_version",
                            "SELECT type FROM other.sqlite_master WHERE name = 'entry'"}) {
        if (!check.exec(QString::fromLatin1(sql))) {
            *why = check.lastError().text();
            // A file that is not SQLite's at all may be anyone's: left alone.
            switch (Connection::primaryCode(check.lastError())) {
            case SQLITE_CORRUPT:
                return Existing::Damaged;
            case SQLITE_NOTADB:
                return Existing::Foreign;
            default:
                return Existing::Unreadable;
            }
        }
        values.append(check.next() ? check.value(0) : QVariant());
    }
    const int appId = values[0].toInt();
    const int version = values[1].toInt();
    if (appId != JournalSchema::ApplicationId) {
        *why = QStringLiteral("%1 is not a journal (application_id %2)").arg(target).arg(appId);
        return Existing::Foreign;
    }
    if (version > JournalSchema::Version) {
        *why = QStringLiteral("%1 was made by a newer program (schema version %2)").arg(target).arg(version);
        return Existing::Foreign;
    }
    // Only a plain table is read: a view there could make the read endless.
    if (values[2].toString() != QLatin1String("table")) {
        *why = QStringLiteral("%1 has no table of entries").arg(target);
        return Existing::Damaged;
    }
    return Existing::Journal;
}

} // namespace

bool publishJournal(const QString &journalPath, const QString &target, QString *why)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        *why = QStringLiteral("no folder %1").arg(folder);
        return false;
    }
    if (!QFileInfo(journalPath).isFile()) {
        *why = QStringLiteral("no journal at %1").arg(journalPath);
        return false;
    }

    // The snapshot is made in memory, with the journal's copy in a temporary
    // database beside it (SQLite keeps that on disk once it grows).
    const Connection snap(QStringLiteral(":memory:"), QString());
    if (!snap.isOpen()) {
        *why = snap.error();
        return false;
    }
    QSqlDatabase snapDb = snap.db();
    if (!JournalSchema::create(snapDb, why) || !snap.exec(QStringLiteral("ATTACH DATABASE '' AS mine"), why))
        return false;
    if (!backUp(journalPath, snap, "mine", why))
        return false;

    QString existingWhy;
    const Existing existing = attachExisting(snap, target, &existingWhy);
    if (existing == Existing::Foreign || existing == Existing::Unreadable) {
        *why = existingWhy;
        return false;
    }
    // Both journals' entries, each once, in the order they were made. Rows the
    // table's checks refuse (from a damaged file) are left out.
    const QString merged = existing == Existing::Journal
        ? QStringLiteral("INSERT OR IGNORE INTO main.entry (%1) SELECT %1 FROM"
                         " (SELECT %1, 0 AS src, id FROM mine.entry UNION ALL SELECT %1, 1 AS src, id FROM other.entry)"
                         " GROUP BY %1 ORDER BY t, min(src), min(id)")
              .arg(cols())
        : QStringLiteral("INSERT INTO main.entry (%1) SELECT %1 FROM mine.entry ORDER BY id").arg(cols());
    if (!snap.exec(QStringLiteral("BEGIN"), why))
        return false;
    int code = 0;
    if (!snap.exec(merged, why, &code)) {
        QString ignored;
        snap.exec(QStringLiteral("ROLLBACK"), &ignored);
        // A snapshot of ours that cannot be read to its end (damaged, or
        // without the columns of ours) is replaced by this computer's; the
        // others' answers come back with their next one. A share that fails
        // while it is read is tried again later.
        if (existing != Existing::Journal || code == SQLITE_IOERR || code == SQLITE_BUSY || code == SQLITE_LOCKED
            || code == SQLITE_NOMEM || code == SQLITE_INTERRUPT)
            return false;
        if (!snap.exec(QStringLiteral("BEGIN"), why)
            || !snap.exec(QStringLiteral("INSERT INTO main.entry (%1) SELECT %1 FROM mine.entry ORDER BY id").arg(cols()), why))
            return false;
    }
    if (!snap.exec(QStringLiteral("COMMIT"), why))
        return false;
    QString ignored;
    if (existing != Existing::None)
        snap.exec(QStringLiteral("DETACH DATABASE other"), &ignored);
    snap.exec(QStringLiteral("DETACH DATABASE mine"), &ignored);

    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(snap.handle(), "main", &size, 0);
    if (!bytes) {
        *why = QStringLiteral("the snapshot could not be serialised");
        return false;
    }
    const QByteArray file(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    switch (writeWholeFile(target, file, WholeFileInPlace::Refused)) {
    case WholeFileResult::Written:
        return true;
    case WholeFileResult::CannotCreate:
        *why = QStringLiteral("cannot make a file in %1").arg(folder);
        return false;
    case WholeFileResult::WriteFailed:
        *why = QStringLiteral("cannot write %1 (full?)").arg(target);
        return false;
    }
    return false;
}

struct JournalPublisher::State {
    QString journalPath;
    QString target;
    std::chrono::milliseconds interval;
    std::function<void(const QString &)> failed;

    std::mutex m;
    std::condition_variable wake;
    std::condition_variable settled;
    bool dirty = false;   // committed records not in a snapshot yet
    bool urgent = false;  // publish without waiting for the interval
    bool stopping = false;
    bool finished = false;
    std::thread thread;

    static void run(std::shared_ptr<State> self);
};

void JournalPublisher::State::run(std::shared_ptr<State> self)
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(self->m);
    Clock::time_point next = Clock::now();
    for (;;) {
        while (!self->stopping && !(self->dirty && (self->urgent || Clock::now() >= next))) {
            if (self->dirty)
                self->wake.wait_until(lock, next);
            else
                self->wake.wait(lock);
        }
        if (!self->dirty)
            break;
        const bool last = self->stopping;
        self->dirty = false;
        self->urgent = false;
        lock.unlock();
        QString why;
        const bool ok = publishJournal(self->journalPath, self->target, &why);
        if (!ok && self->failed)
            self->failed(why);
        lock.lock();
        next = Clock::now() + self->interval;
        // The next snapshot catches up with what this one missed.
        if (!ok)
            self->dirty = true;
        if (last)
            break;
    }
    self->finished = true;
    self->settled.notify_all();
}

JournalPublisher::JournalPublisher(const QString &journalPath, const QString &target,
                                   std::chrono::milliseconds interval, std::function<void(const QString &)> failed)
    : d_(std::make_shared<State>())
{
    d_->journalPath = journalPath;
    d_->target = target;
    d_->interval = interval;
    d_->failed = std::move(failed);
    d_->thread = std::thread(&State::run, d_);
}

JournalPublisher::~JournalPublisher()
{
    bool finished = false;
    {
        std::unique_lock<std::mutex> lock(d_->m);
        d_->stopping = true;
        d_->wake.notify_all();
        finished = d_->settled.wait_for(lock, CloseWait, [this] { return d_->finished; });
    }
    // A share that hangs keeps only this thread (it holds its own share of
    // the state), never the closing program.
    if (finished)
        d_->thread.join();
    else
        d_->thread.detach();
}

void JournalPublisher::changed(bool now)
{
    std::lock_guard<std::mutex> lock(d_->m);
    d_->dirty = true;
    d_->urgent = d_->urgent || now;
    d_->wake.notify_all();
}
