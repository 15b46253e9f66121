#include "journal/journal.h"

#include "journal/publisher.h"
#include "journal/schema.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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
// and the class-folder snapshot hold it while they read (well under a second
// even for a long history). The writer's own thread waits, never the drill.
// And how often a failed journal is tried again.
constexpr int BusyTimeoutMs = 2000;
constexpr auto RetryInterval = std::chrono::seconds(2);
// Records kept for a journal that cannot be written; beyond this, new ones are
// dropped (a whole day of practice is far less).
constexpr std::size_t MaxPending = 100000;
// How long the destructor waits for the last records to be written.
constexpr auto CloseWait = std::chrono::seconds(5);

struct Record {
    // Turned into ms and UTC offset by the writer: finding the offset of a
    // local time costs more than all the rest of handing a record over.
    QDateTime t;
    int kind = 0;
    int dan = 0;
    int kake = 0;
    QString typed;
    int result = -1;
    qint64 ms = -1;
    int mode = -1;
};

struct Item {
    bool isOpen = false;
    QString path;
    Record record;
};

// The writer thread's side: the connection, and the records not yet written.
class Writer {
public:
    Writer() : connection_(QStringLiteral("kuku-journal-%1").arg(quintptr(this), 0, 16)) {}
    ~Writer() { close(); }

    void setPath(const QString &path)
    {
        close();
        path_ = path;
        broken_ = false;
    }
    const QString &path() const { return path_; }

    void add(Record &&r)
    {
        if (pending_.size() < MaxPending)
            pending_.push_back(std::move(r));
    }

    bool waitingForRetry() const { return broken_ && !pending_.empty() && !path_.isEmpty(); }
    std::chrono::steady_clock::time_point retryAt() const { return retryAt_; }

    // Whether records were committed since the last call, and whether the
    // end of a session was among them.
    bool takeCommitted(bool *sessionEnded)
    {
        const bool any = committed_;
        *sessionEnded = sessionEnded_;
        committed_ = sessionEnded_ = false;
        return any;
    }

    // Writes the pending records in one commit: each answer has one of its
    // own as it comes, and records that waited (behind a slow disk, or a
    // retry) go in together, since a synced commit costs a disk's round
    // trip however much it holds. Returns false with `why` set when the
    // journal has just failed (not on a quiet retry that fails again); the
    // records then stay pending, none half written. `lastChance` retries at
    // once instead of waiting.
    bool drain(bool lastChance, QString *why)
    {
        if (pending_.empty() || path_.isEmpty())
            return true;
        if (broken_ && !lastChance && std::chrono::steady_clock::now() < retryAt_)
            return true;
        const bool wasBroken = broken_;
        QString reason;
        if (!insert_ && !openDatabase(&reason))
            return fail(wasBroken, reason, why);
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (!db.transaction())
            return fail(wasBroken, db.lastError().text(), why);
        bool sessionEnded = false;
        for (const Record &r : pending_) {
            if (!write(r, &reason)) {
                db.rollback();
                return fail(wasBroken, reason, why);
            }
            sessionEnded = sessionEnded || r.kind == JournalSchema::SessionEnd;
        }
        insert_->finish();
        if (!db.commit()) {
            reason = db.lastError().text();
            db.rollback();
            return fail(wasBroken, reason, why);
        }
        committed_ = true;
        sessionEnded_ = sessionEnded_ || sessionEnded;
        pending_.clear();
        broken_ = false;
        return true;
    }

    void close()
    {
        if (!insert_ && !QSqlDatabase::contains(connection_))
            return;
        insert_.reset();
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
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
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path_);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
        if (!db.open()) {
            *why = db.lastError().text();
            return false;
        }
        QSqlQuery q(db);
        // No file is mapped into memory: a file beside the journal (or the
        // journal itself) emptied or damaged while the program runs can fail
        // a write, which is said and tried again, but never end the drill.
        if (!q.exec(QStringLiteral("PRAGMA mmap_size = 0"))) {
            *why = q.lastError().text();
            return false;
        }
        q.finish();
        // Nothing is changed in a file that is not a journal of ours.
        if (!JournalSchema::prepare(db, why))
            return false;
        // A rollback journal, not WAL: WAL's index is a file mapped into the
        // memory of every program that opens the journal, and one emptied
        // under it ends that program (SIGBUS). A journal of an earlier
        // version, in WAL, is turned back here, its answers all kept.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) || !q.next()
            || q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
            *why = q.lastError().isValid() ? q.lastError().text() : QStringLiteral("the journal is still in WAL mode (open elsewhere)");
            return false;
        }
        q.finish();
        // EXTRA: the journal file and the folder are synced at every commit,
        // so a committed record survives a power cut too, not only a killed
        // program.
        if (!q.exec(QStringLiteral("PRAGMA synchronous = EXTRA"))) {
            *why = q.lastError().text();
            return false;
        }
        // Records are only appended, so a small page cache does: the drill's
        // memory stays the drill's.
        if (!q.exec(QStringLiteral("PRAGMA cache_size = -128"))) {
            *why = q.lastError().text();
            return false;
        }
        q.finish();
        auto insert = std::make_unique<QSqlQuery>(db);
        if (!insert->prepare(QString::fromLatin1(JournalSchema::InsertSql))) {
            *why = insert->lastError().text();
            return false;
        }
        insert_ = std::move(insert);
        return true;
    }

    bool write(const Record &r, QString *why)
    {
        const auto orNull = [](bool has, const QVariant &v) { return has ? v : QVariant(); };
        const bool isAnswer = r.kind == JournalSchema::Answer;
        QSqlQuery &q = *insert_;
        q.bindValue(QStringLiteral(":t"), r.t.toMSecsSinceEpoch());
        q.bindValue(QStringLiteral(":utc_offset"), r.t.offsetFromUtc());
        q.bindValue(QStringLiteral(":kind"), r.kind);
        q.bindValue(QStringLiteral(":dan"), orNull(isAnswer, r.dan));
        q.bindValue(QStringLiteral(":kake"), orNull(isAnswer, r.kake));
        q.bindValue(QStringLiteral(":typed"), orNull(isAnswer, r.typed.isNull() ? QString(QLatin1String("")) : r.typed));
        q.bindValue(QStringLiteral(":result"), orNull(isAnswer, r.result));
        q.bindValue(QStringLiteral(":ms"), orNull(isAnswer && r.ms >= 0, r.ms));
        q.bindValue(QStringLiteral(":mode"), orNull(r.mode >= 0, r.mode));
        if (!q.exec()) {
            *why = q.lastError().text();
            return false;
        }
        return true;
    }

    QString connection_;
    QString path_;
    std::unique_ptr<QSqlQuery> insert_;
    std::deque<Record> pending_;
    bool broken_ = false;
    bool committed_ = false;
    bool sessionEnded_ = false;
    std::chrono::steady_clock::time_point retryAt_;
};

} // namespace

struct Journal::Shared {
    std::mutex m;
    std::condition_variable wake;    // the writer: new items, or stop
    std::condition_variable settled; // flush and the destructor
    std::deque<Item> queue;
    quint64 handed = 0;  // items handed to the writer so far
    quint64 done = 0;    // items the writer has finished with
    bool stopping = false;
    bool finished = false;
    std::thread thread;
    QObject *receiver = nullptr; // lives on the Journal's thread; null once closing
    std::atomic<bool> errorSent{false};
    std::atomic<bool> publishErrorSent{false};
    QString path; // of the last open
    std::unique_ptr<JournalPublisher> publisher;

    // The Journal's thread only.
    std::function<void(const QString &)> handler;
    QString undelivered;

    void push(Item &&item)
    {
        std::lock_guard<std::mutex> lock(m);
        queue.push_back(std::move(item));
        ++handed;
        wake.notify_one();
    }

    // From the writer or the publisher, with `m` held: hands the text to the
    // Journal's thread, once for each flag.
    static void reportLocked(const std::shared_ptr<Shared> &self, const QString &text, std::atomic<bool> &sent)
    {
        if (sent.exchange(true) || !self->receiver)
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
        const auto drain = [&](bool lastChance) {
            if (!writer.drain(lastChance, &why) && failedPath.isEmpty())
                failedPath = writer.path();
        };
        for (Item &item : batch) {
            if (item.isOpen) {
                drain(stopping);
                writer.setPath(item.path);
            } else {
                writer.add(std::move(item.record));
            }
        }
        drain(stopping);

        bool sessionEnded = false;
        const bool committed = writer.takeCommitted(&sessionEnded);
        lock.lock();
        if (committed && self->publisher)
            self->publisher->changed(sessionEnded);
        self->done += batch.size();
        self->settled.notify_all();
        if (!failedPath.isEmpty()) {
            qWarning("journal: %s: %s", qPrintable(QDir::toNativeSeparators(failedPath)), qPrintable(why));
            reportLocked(self, Journal::errorText(failedPath), self->errorSent);
        }
        if (stopping && self->queue.empty())
            break;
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
    QObject *receiver = nullptr;
    bool finished = true;
    {
        std::unique_lock<std::mutex> lock(d_->m);
        receiver = d_->receiver;
        d_->receiver = nullptr;
        d_->stopping = true;
        d_->wake.notify_all();
        if (d_->thread.joinable())
            finished = d_->settled.wait_for(lock, CloseWait, [this] { return d_->finished; });
    }
    if (d_->thread.joinable()) {
        // A disk that hangs keeps only the writer thread (it holds its own
        // share of the state), never the closing program.
        if (finished)
            d_->thread.join();
        else
            d_->thread.detach();
    }
    // The last snapshot, with the end of the session, once the writer is done.
    std::unique_ptr<JournalPublisher> publisher;
    {
        std::lock_guard<std::mutex> lock(d_->m);
        publisher = std::move(d_->publisher);
    }
    publisher.reset();
    delete receiver;
}

const char *const Journal::OrganizationName = "Rimpo";
const char *const Journal::ProgramName = "kuku99";

void Journal::setProgramNames()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(OrganizationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramName));
}

QString Journal::defaultPath()
{
    // The report names its windows for its own menu entry: the folder is
    // asked for under the drill's names, which are then put back.
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    setProgramNames();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);
    return folder + QStringLiteral("/journal.sqlite");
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

void Journal::open(const QString &path)
{
    {
        std::lock_guard<std::mutex> lock(d_->m);
        d_->path = path;
        if (!d_->thread.joinable())
            d_->thread = std::thread(&Shared::run, d_);
    }
    Item item;
    item.isOpen = true;
    item.path = path;
    d_->push(std::move(item));
}

void Journal::publishTo(const QString &folder, const QString &name, std::chrono::milliseconds interval)
{
    std::weak_ptr<Shared> weak = d_;
    const QString target = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
    auto failed = [weak, folder](const QString &why) {
        auto self = weak.lock();
        if (!self)
            return;
        qWarning("journal: cannot publish into %s: %s", qPrintable(QDir::toNativeSeparators(folder)), qPrintable(why));
        std::lock_guard<std::mutex> lock(self->m);
        Shared::reportLocked(self, Journal::publishErrorText(folder), self->publishErrorSent);
    };
    std::unique_ptr<JournalPublisher> old;
    std::lock_guard<std::mutex> lock(d_->m);
    old = std::move(d_->publisher);
    // The first snapshot follows the first record committed.
    d_->publisher = std::make_unique<JournalPublisher>(d_->path, target, interval, failed);
}

void Journal::setErrorHandler(std::function<void(const QString &)> handler)
{
    d_->handler = std::move(handler);
    if (!d_->undelivered.isEmpty() && d_->handler) {
        std::weak_ptr<Shared> weak = d_;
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
    item.record.t = t;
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
