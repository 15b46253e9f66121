// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/history.h"

#include "journal/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUrl>
#include <QVariant>
#include <QtConcurrent/QtConcurrentMap>
#include <atomic>
#include <limits>
#include <memory>
#include <numeric>
#include <sqlite3.h>

qint64 journalDayNumber(qint64 t, qint32 offset)
{
    // Floor division, for times before 1970 too.
    const qint64 local = t + qint64(offset) * 1000;
    constexpr qint64 DayMs = 24 * 60 * 60 * 1000;
    qint64 days = local / DayMs;
    if (local % DayMs < 0)
        --days;
    return days;
}

QDate journalDay(qint64 t, qint32 offset) { return QDate(1970, 1, 1).addDays(journalDayNumber(t, offset)); }

QDate HistoryAnswer::day() const { return journalDay(t, offset); }
QDate HistoryMark::day() const { return journalDay(t, offset); }

namespace {

// The text of journalTimeText, worked out with integers alone, as the export
// writes it for every answer: the civil date of a day number by Howard
// Hinnant's civil_from_days, for any year of four digits.
constexpr int TimeTextLength = 29; // 2026-12-15T09:30:00.123+09:00

void writeDigits(char *at, qint64 value, int digits)
{
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
}

void writeTimeText(char *out, qint64 t, qint32 offset)
{
    constexpr qint64 DayMs = 24 * 60 * 60 * 1000;
    const qint64 days = journalDayNumber(t, offset);
    const qint64 ms = t + qint64(offset) * 1000 - days * DayMs;
    const qint64 z = days + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const qint64 day = doy - (153 * mp + 2) / 5 + 1;
    const qint64 month = mp < 10 ? mp + 3 : mp - 9;
    const qint64 year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    writeDigits(out, year, 4);
    out[4] = '-';
    writeDigits(out + 5, month, 2);
    out[7] = '-';
    writeDigits(out + 8, day, 2);
    out[10] = 'T';
    writeDigits(out + 11, ms / 3600000, 2);
    out[13] = ':';
    writeDigits(out + 14, ms / 60000 % 60, 2);
    out[16] = ':';
    writeDigits(out + 17, ms / 1000 % 60, 2);
    out[19] = '.';
    writeDigits(out + 20, ms % 1000, 3);
    out[23] = offset < 0 ? '-' : '+';
    const int minutes = qAbs(offset) / 60;
    writeDigits(out + 24, minutes / 60, 2);
    out[26] = ':';
    writeDigits(out + 27, minutes % 60, 2);
}

} // namespace

QString journalTimeText(qint64 t, qint32 offset)
{
    char text[TimeTextLength];
    writeTimeText(text, t, offset);
    return QString::fromLatin1(text, TimeTextLength);
}

namespace {

// A journal holds times of the years 2000 to 2200 (as the child's clock
// showed them) and UTC offsets of at most 14 hours; anything else is not an
// entry the program wrote.
constexpr qint64 FirstMs = 946684800000;  // 2000-01-01T00:00
constexpr qint64 EndMs = 7289654400000;   // 2201-01-01T00:00
constexpr qint64 MaxOffset = 14 * 3600;
constexpr int MaxTypedDigits = 2;         // 81 has two

// What reading may cost: SQLite's virtual machine steps, counted by a
// progress handler every ProgressEvery of them, at most StepsPerByte for
// each byte of the file and its -wal beside it (a real read needs well under
// one tenth of that), plus BaseSteps for the checks. A value longer than
// MaxValueBytes is refused rather than read into memory, and what SQLite must
// keep aside while reading stays in memory instead of filling the disk.
constexpr int ProgressEvery = 1000;
constexpr qint64 StepsPerByte = 16;
constexpr qint64 BaseSteps = 10000000;
constexpr int MaxValueBytes = 1 << 20;

struct StatementDeleter {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// One read-only connection for the life of a reading, opened by Qt's SQLite
// driver; the rows themselves are read through its handle, which spares a
// QVariant for every value.
class Reader {
public:
    explicit Reader(const QString &path)
        : name_(QStringLiteral("kuku-journal-read-%1").arg(counter_.fetch_add(1)))
    {
        const QFileInfo info(path);
        if (!info.exists()) {
            fail(QStringLiteral("no journal at %1").arg(path), HistoryProblem::Missing);
            return;
        }
        if (!info.isFile()) {
            fail(QStringLiteral("%1 is not a file").arg(path), HistoryProblem::Unopenable);
            return;
        }
        allowedCalls_ = (BaseSteps + StepsPerByte * (info.size() + QFileInfo(path + QStringLiteral("-wal")).size()))
            / ProgressEvery;
        if (open(path, false))
            return;
        // A journal copied into a folder that cannot be written (a locked USB
        // stick, a read-only share) cannot be read the usual way, as SQLite
        // needs a file of its own beside it. Opened as immutable it can; only
        // answers still in a -wal file beside it are then not seen.
        const QString first = error_;
        const HistoryProblem firstProblem = problem_;
        error_.clear();
        close();
        if (!open(path, true)) {
            error_ = first;
            problem_ = firstProblem;
        }
        if (problem_ == HistoryProblem::Damaged && !looksLikeSqlite(path))
            problem_ = HistoryProblem::NotJournal;
    }
    ~Reader() { close(); }
    const QString &error() const { return error_; }
    HistoryProblem problem() const { return problem_; }
    sqlite3 *handle() const { return handle_; }

    // A statement on this connection; null with error() set when it cannot be
    // made.
    Statement prepare(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(handle_, sql, -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            failed();
            return nullptr;
        }
        return Statement(s);
    }
    // Called when a statement ends with `rc` other than SQLITE_DONE.
    void failed()
    {
        if (calls_ > allowedCalls_)
            fail(QStringLiteral("reading takes more work than a journal of this size needs"), HistoryProblem::Damaged);
        else
            fail(QString::fromUtf8(sqlite3_errmsg(handle_)), HistoryProblem::Damaged);
    }

private:
    bool open(const QString &path, bool immutable)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        if (immutable) {
            db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                               + QStringLiteral("?immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        } else {
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        }
        if (!db.open()) {
            fail(db.lastError().text(), HistoryProblem::Unopenable);
            return false;
        }
        const QVariant v = db.driver()->handle();
        if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0 || !(handle_ = *static_cast<sqlite3 *const *>(v.constData()))) {
            fail(QStringLiteral("no SQLite handle"), HistoryProblem::Unopenable);
            return false;
        }
        calls_ = 0;
        sqlite3_progress_handler(handle_, ProgressEvery, &Reader::progress, this);
        sqlite3_limit(handle_, SQLITE_LIMIT_LENGTH, MaxValueBytes);
        // Reading never changes a child's journal.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA query_only = 1")) || !q.exec(QStringLiteral("PRAGMA temp_store = MEMORY"))) {
            fail(q.lastError().text(), HistoryProblem::Damaged);
            return false;
        }
        q.finish();
        JournalSchema::Problem problem = JournalSchema::Problem::None;
        QString why;
        if (!JournalSchema::check(db, &why, &problem)) {
            fail(why, problemOf(problem));
            return false;
        }
        return true;
    }
    void close()
    {
        handle_ = nullptr;
        if (!QSqlDatabase::contains(name_))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    void fail(const QString &why, HistoryProblem problem)
    {
        error_ = why;
        problem_ = problem;
    }
    static HistoryProblem problemOf(JournalSchema::Problem p)
    {
        switch (p) {
        case JournalSchema::Problem::None: return HistoryProblem::None;
        case JournalSchema::Problem::Empty: return HistoryProblem::Empty;
        case JournalSchema::Problem::NotJournal: return HistoryProblem::NotJournal;
        case JournalSchema::Problem::Newer: return HistoryProblem::Newer;
        case JournalSchema::Problem::Damaged: break;
        }
        return HistoryProblem::Damaged;
    }
    // SQLite calls every damaged file "not a database"; one that does not
    // even begin as an SQLite file was never a journal.
    static bool looksLikeSqlite(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
    }
    static int progress(void *self)
    {
        auto *r = static_cast<Reader *>(self);
        return ++r->calls_ > r->allowedCalls_ ? 1 : 0;
    }

    static std::atomic<int> counter_;
    QString name_;
    QString error_;
    HistoryProblem problem_ = HistoryProblem::None;
    sqlite3 *handle_ = nullptr;
    qint64 calls_ = 0;
    qint64 allowedCalls_ = 0;
};

std::atomic<int> Reader::counter_{0};

// The columns every reading asks for, in the order of the Column numbers, of
// the entries from one id to another, in chunks of ChunkRows entries. NOT
// INDEXED: in the order of the table itself, whatever indexes a file may
// bring. Each chunk is a read of its own, so that the journal's writer
// (the drill, answering meanwhile) waits at most for one chunk, never for a
// whole long history; the entries are only ever appended, so the chunks
// make one consistent history.
const char *const SelectSql = "SELECT t, utc_offset, kind, dan, kake, typed, result, ms, mode, id"
                              " FROM entry NOT INDEXED WHERE id BETWEEN ?1 AND ?2 ORDER BY id LIMIT 20000";
constexpr int ChunkRows = 20000;
enum Column { T, Offset, Kind, Dan, Kake, Typed, Result, Ms, Mode, Id };

// The values of one row, each column's type and integer taken once: every
// call into SQLite for a value costs about as much as the checks on it.
struct Values {
    sqlite3_value *v[Mode + 1];
    int types[Mode + 1];
    qint64 integers[Mode + 1];
    explicit Values(sqlite3_stmt *s)
    {
        for (int c = T; c <= Mode; ++c)
            take(c, sqlite3_column_value(s, c));
    }
    // The arguments of a call of an SQL function given the same columns.
    explicit Values(sqlite3_value **arguments)
    {
        for (int c = T; c <= Mode; ++c)
            take(c, arguments[c]);
    }
    int type(int c) const { return types[c]; }
    qint64 integer(int c) const { return integers[c]; }
    bool inRange(int c, qint64 low, qint64 high) const
    {
        return types[c] == SQLITE_INTEGER && integers[c] >= low && integers[c] <= high;
    }

private:
    void take(int c, sqlite3_value *value)
    {
        v[c] = value;
        types[c] = sqlite3_value_type(value);
        integers[c] = types[c] == SQLITE_INTEGER ? sqlite3_value_int64(value) : 0;
    }
};

enum class Row { Answer, Mark, Skipped };

// One row of the entries' statement, checked against what the program writes: an answer
// into `a`, a mark into `m`, or Skipped for anything else.
Row decode(const Values &row, HistoryAnswer &a, HistoryMark &m)
{
    if (row.type(T) != SQLITE_INTEGER || !row.inRange(Offset, -MaxOffset, MaxOffset) || !row.inRange(Kind, 0, 6))
        return Row::Skipped;
    const qint64 t = row.integer(T);
    const qint32 offset = qint32(row.integer(Offset));
    // The local time, which gives the child's day; t is bounded first so that
    // adding the offset cannot overflow.
    if (t < FirstMs - MaxOffset * 1000 || t >= EndMs + MaxOffset * 1000)
        return Row::Skipped;
    const qint64 local = t + qint64(offset) * 1000;
    if (local < FirstMs || local >= EndMs)
        return Row::Skipped;
    const int kind = int(row.integer(Kind));
    const bool noMode = row.type(Mode) == SQLITE_NULL;
    if (kind != JournalSchema::Answer) {
        if (!noMode && !row.inRange(Mode, 0, 3))
            return Row::Skipped;
        m = HistoryMark{t, offset, quint8(kind), qint8(noMode ? -1 : row.integer(Mode)), 0};
        return Row::Mark;
    }
    if (!row.inRange(Dan, 1, 9) || !row.inRange(Kake, 1, 9) || !row.inRange(Result, 0, 2) || !row.inRange(Mode, 0, 3))
        return Row::Skipped;
    const bool noMs = row.type(Ms) == SQLITE_NULL;
    if (!noMs && !row.inRange(Ms, 0, std::numeric_limits<qint32>::max()))
        return Row::Skipped;
    switch (row.type(Typed)) {
    case SQLITE_NULL:
        break;
    case SQLITE_TEXT: {
        const unsigned char *typed = sqlite3_value_text(row.v[Typed]);
        const int bytes = sqlite3_value_bytes(row.v[Typed]);
        if (bytes > MaxTypedDigits)
            return Row::Skipped;
        for (int i = 0; i < bytes; ++i) {
            if (typed[i] < '0' || typed[i] > '9')
                return Row::Skipped;
        }
        break;
    }
    default:
        return Row::Skipped;
    }
    a = HistoryAnswer{t,
                      offset,
                      noMs ? -1 : qint32(row.integer(Ms)),
                      quint8(row.integer(Dan)),
                      quint8(row.integer(Kake)),
                      JournalResult(row.integer(Result)),
                      JournalMode(row.integer(Mode))};
    return Row::Answer;
}

// Steps through the entries with ids in [from, to], a chunk at a time.
class Entries {
public:
    Entries(Reader &reader, qint64 from, qint64 to) : s_(reader.prepare(SelectSql)), next_(from), to_(to) {}
    explicit operator bool() const { return bool(s_); }
    sqlite3_stmt *get() const { return s_.get(); }
    // SQLITE_ROW, SQLITE_DONE at the end, or SQLite's error.
    int step()
    {
        for (;;) {
            if (!active_) {
                if (finished_)
                    return SQLITE_DONE;
                sqlite3_bind_int64(s_.get(), 1, next_);
                sqlite3_bind_int64(s_.get(), 2, to_);
                active_ = true;
                rows_ = 0;
            }
            const int rc = sqlite3_step(s_.get());
            if (rc == SQLITE_ROW) {
                ++rows_;
                const qint64 id = sqlite3_column_int64(s_.get(), Id);
                finished_ = id >= to_;
                next_ = finished_ ? to_ : id + 1;
                return rc;
            }
            // The end of a chunk ends its read.
            sqlite3_reset(s_.get());
            active_ = false;
            if (rc != SQLITE_DONE)
                return rc;
            if (rows_ < ChunkRows)
                finished_ = true;
        }
    }

private:
    Statement s_;
    qint64 next_;
    qint64 to_;
    int rows_ = 0;
    bool active_ = false;
    bool finished_ = false;
};

struct Slice {
    std::vector<HistoryAnswer> answers;
    std::vector<HistoryMark> marks; // answersBefore counted within the slice
    int skipped = 0;
    QString error;
    HistoryProblem problem = HistoryProblem::None;
};

// Reads the entries with ids in [from, to] over `reader`; `expected`
// entries are room made for at once.
Slice readSlice(Reader &reader, qint64 from, qint64 to, qint64 expected)
{
    Slice slice;
    slice.answers.reserve(std::size_t(qBound<qint64>(0, expected, qint64(1) << 26)));
    Entries s(reader, from, to);
    int rc = SQLITE_DONE;
    if (s) {
        HistoryAnswer a;
        HistoryMark m;
        while ((rc = s.step()) == SQLITE_ROW) {
            switch (decode(Values(s.get()), a, m)) {
            case Row::Answer:
                slice.answers.push_back(a);
                break;
            case Row::Mark:
                m.answersBefore = qint32(slice.answers.size());
                slice.marks.push_back(m);
                break;
            case Row::Skipped:
                ++slice.skipped;
                break;
            }
        }
        if (rc != SQLITE_DONE)
            reader.failed();
    }
    if (!reader.error().isEmpty()) {
        slice.error = reader.error();
        slice.problem = reader.problem();
    }
    return slice;
}

Slice readSlice(const QString &path, qint64 from, qint64 to, qint64 expected)
{
    Reader reader(path);
    if (!reader.error().isEmpty()) {
        Slice slice;
        slice.error = reader.error();
        slice.problem = reader.problem();
        return slice;
    }
    return readSlice(reader, from, to, expected);
}

// The largest id, found at once, and about the number of entries; -1 with
// the reader's error set when it cannot be asked.
qint64 lastId(Reader &reader)
{
    Statement s = reader.prepare("SELECT max(id) FROM entry");
    if (!s)
        return -1;
    if (sqlite3_step(s.get()) != SQLITE_ROW) {
        reader.failed();
        return -1;
    }
    return sqlite3_column_int64(s.get(), 0);
}

void take(History &h, Slice &&slice)
{
    h.error = slice.error;
    h.problem = slice.problem;
    h.skipped = slice.skipped;
    if (h.ok()) {
        h.answers = std::move(slice.answers);
        h.marks = std::move(slice.marks);
    }
}

// A long history is read in two halves at once, each over a connection of its
// own; what is added meanwhile comes with the second half.
constexpr qint64 Split = 200000;

} // namespace

std::vector<History> readHistories(const QStringList &paths)
{
    std::vector<History> out(std::size_t(paths.size()));
    std::vector<qint64> last(out.size(), -1); // of the long ones, left for the halves
    std::vector<int> files(out.size());
    std::iota(files.begin(), files.end(), 0);
    // Each file opened and checked; the short ones read at once.
    QtConcurrent::blockingMap(files, [&](int i) {
        History &h = out[std::size_t(i)];
        h.path = paths[i];
        h.name = QFileInfo(h.path).completeBaseName();
        Reader reader(h.path);
        const qint64 lastEntry = reader.error().isEmpty() ? lastId(reader) : -1;
        if (!reader.error().isEmpty()) {
            h.error = reader.error();
            h.problem = reader.problem();
        } else if (lastEntry >= Split) {
            last[std::size_t(i)] = lastEntry;
        } else {
            take(h, readSlice(reader, 0, std::numeric_limits<qint64>::max(), lastEntry));
        }
    });
    struct Half {
        int file;
        qint64 from;
        qint64 to;
        qint64 expected;
    };
    std::vector<Half> halves;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (last[i] < 0)
            continue;
        const qint64 middle = last[i] / 2;
        halves.push_back(Half{int(i), 0, middle, middle});
        halves.push_back(Half{int(i), middle + 1, std::numeric_limits<qint64>::max(), last[i] - middle});
    }
    QList<Slice> slices = QtConcurrent::blockingMapped<QList<Slice>>(halves, [&](const Half &half) {
        return readSlice(paths[half.file], half.from, half.to, half.expected);
    });
    for (qsizetype k = 0; k + 1 < slices.size(); k += 2) {
        History &h = out[std::size_t(halves[std::size_t(k)].file)];
        Slice first = std::move(slices[k]);
        const Slice &second = slices[k + 1];
        if (first.error.isEmpty() && !second.error.isEmpty()) {
            first.error = second.error;
            first.problem = second.problem;
        }
        const qint32 before = qint32(first.answers.size());
        first.answers.insert(first.answers.end(), second.answers.begin(), second.answers.end());
        first.marks.reserve(first.marks.size() + second.marks.size());
        for (HistoryMark m : second.marks) {
            m.answersBefore += before;
            first.marks.push_back(m);
        }
        first.skipped += second.skipped;
        take(h, std::move(first));
    }
    return out;
}

namespace {

// Appends the entries waiting in the journal's side queue (what the drill
// could not write when it closed, written by its next start), leaving out
// any the journal holds as well.
void addSideQueues(History &h)
{
    if (!h.ok())
        return;
    for (const QString &queue : Journal::sideQueuePaths(h.path)) {
        if (!QFileInfo(queue).isFile())
            continue;
        Slice slice = readSlice(queue, 0, std::numeric_limits<qint64>::max(), 0);
        if (!slice.error.isEmpty() || (slice.answers.empty() && slice.marks.empty()))
            continue;
        qint64 first = std::numeric_limits<qint64>::max();
        for (const HistoryAnswer &a : slice.answers)
            first = std::min(first, a.t);
        for (const HistoryMark &m : slice.marks)
            first = std::min(first, m.t);
        const auto answerKey = [](const HistoryAnswer &a) {
            return QByteArray::number(a.t) + ' ' + QByteArray::number(a.offset) + ' ' + QByteArray::number(a.ms) + ' '
                + QByteArray::number(a.dan) + ' ' + QByteArray::number(a.kake) + ' ' + QByteArray::number(int(a.result))
                + ' ' + QByteArray::number(int(a.mode));
        };
        const auto markKey = [](const HistoryMark &m) {
            return QByteArray::number(m.t) + ' ' + QByteArray::number(m.offset) + ' ' + QByteArray::number(m.kind) + ' '
                + QByteArray::number(m.mode);
        };
        QSet<QByteArray> held;
        for (auto a = h.answers.rbegin(); a != h.answers.rend() && a->t >= first; ++a)
            held.insert(answerKey(*a));
        for (auto m = h.marks.rbegin(); m != h.marks.rend() && m->t >= first; ++m)
            held.insert(markKey(*m));
        // The marks count the answers before them anew, without those left out.
        std::vector<qint32> keptBefore(slice.answers.size() + 1, 0);
        const qint32 base = qint32(h.answers.size());
        for (std::size_t i = 0; i < slice.answers.size(); ++i) {
            const bool keep = !held.contains(answerKey(slice.answers[i]));
            keptBefore[i + 1] = keptBefore[i] + (keep ? 1 : 0);
            if (keep)
                h.answers.push_back(slice.answers[i]);
        }
        for (HistoryMark m : slice.marks) {
            if (held.contains(markKey(m)))
                continue;
            m.answersBefore = base + keptBefore[std::size_t(m.answersBefore)];
            h.marks.push_back(m);
        }
        h.skipped += slice.skipped;
    }
}

} // namespace

History readHistory(const QString &path)
{
    History h = std::move(readHistories({path}).front());
    addSideQueues(h);
    return h;
}

void HistorySink::mark(const HistoryMark &) {}

namespace {

// Each entry of a chunk is handed from SQLite's own loop to the sink, through
// an SQL function in the statement's WHERE clause that is never true: no row
// goes back through sqlite3_step, which costs about as much again.
struct Scan {
    HistorySink *sink;
    qint32 answers = 0;
    int skipped = 0;
};

void scanEntry(sqlite3_context *context, int, sqlite3_value **arguments)
{
    auto *scan = static_cast<Scan *>(sqlite3_user_data(context));
    const Values values(arguments);
    HistoryAnswer a;
    HistoryMark m;
    switch (decode(values, a, m)) {
    case Row::Answer: {
        const bool typed = values.type(Typed) == SQLITE_TEXT;
        scan->sink->answer(a, typed ? reinterpret_cast<const char *>(sqlite3_value_text(values.v[Typed])) : "",
                           typed ? sqlite3_value_bytes(values.v[Typed]) : 0);
        ++scan->answers;
        break;
    }
    case Row::Mark:
        m.answersBefore = scan->answers;
        scan->sink->mark(m);
        break;
    case Row::Skipped:
        ++scan->skipped;
        break;
    }
    sqlite3_result_int(context, 0);
}

const char *const ScanSql = "SELECT 1 FROM entry NOT INDEXED WHERE id BETWEEN ?1 AND ?2"
                            " AND kuku_scan_entry(t, utc_offset, kind, dan, kake, typed, result, ms, mode)";
const char *const NextIdSql = "SELECT min(id) FROM entry WHERE id >= ?1";

} // namespace

HistoryScan scanHistory(const QString &path, HistorySink &sink, const std::atomic<bool> *cancel)
{
    HistoryScan result;
    Reader reader(path);
    Scan scan{&sink};
    // The function exists on this connection alone, and only for the
    // statements here: never for a view or trigger a file may bring.
    if (reader.error().isEmpty()
        && sqlite3_create_function(reader.handle(), "kuku_scan_entry", Mode + 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, &scan,
                                   scanEntry, nullptr, nullptr)
            != SQLITE_OK)
        reader.failed();
    // Each page is read once, in order: a few pages of cache are enough, and
    // several journals read at once keep little memory.
    if (reader.error().isEmpty() && sqlite3_exec(reader.handle(), "PRAGMA cache_size = 16", nullptr, nullptr, nullptr) != SQLITE_OK)
        reader.failed();
    Statement chunk = reader.error().isEmpty() ? reader.prepare(ScanSql) : nullptr;
    Statement next = chunk ? reader.prepare(NextIdSql) : nullptr;
    // From the first id on, one chunk of ids at a time, each its own read
    // transaction; entries added meanwhile are read with the later chunks.
    qint64 from = std::numeric_limits<qint64>::min();
    while (next) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            break;
        }
        sqlite3_bind_int64(next.get(), 1, from);
        int rc = sqlite3_step(next.get());
        const bool more = rc == SQLITE_ROW && sqlite3_column_type(next.get(), 0) == SQLITE_INTEGER;
        if (more)
            from = sqlite3_column_int64(next.get(), 0);
        if (rc == SQLITE_ROW)
            rc = sqlite3_step(next.get());
        sqlite3_reset(next.get());
        if (rc != SQLITE_DONE) {
            reader.failed();
            break;
        }
        if (!more)
            break;
        const qint64 to = from > std::numeric_limits<qint64>::max() - ScanChunk ? std::numeric_limits<qint64>::max()
                                                                                 : from + ScanChunk - 1;
        sqlite3_bind_int64(chunk.get(), 1, from);
        sqlite3_bind_int64(chunk.get(), 2, to);
        while ((rc = sqlite3_step(chunk.get())) == SQLITE_ROW) {
        }
        sqlite3_reset(chunk.get());
        if (rc != SQLITE_DONE) {
            reader.failed();
            break;
        }
        if (to == std::numeric_limits<qint64>::max())
            break;
        from = to + 1;
    }
    result.skipped = scan.skipped;
    if (!reader.error().isEmpty()) {
        result.error = reader.error();
        result.problem = reader.problem();
    }
    return result;
}

QString csvField(const QString &text)
{
    QString f = text;
    if (!f.isEmpty()) {
        const QChar c = f.front();
        if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
            || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            f.prepend(QLatin1Char('\''));
    }
    if (!f.contains(QLatin1Char(',')) && !f.contains(QLatin1Char('"')) && !f.contains(QLatin1Char('\n'))
        && !f.contains(QLatin1Char('\r')))
        return f;
    f.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + f + QLatin1Char('"');
}

namespace {

// The CSV lines of the answers handed over, written out every 64 KiB.
class CsvSink : public HistorySink {
public:
    CsvSink(QIODevice &out, const char *header) : out_(out)
    {
        chunk_.reserve(Flush + 128);
        chunk_ = header;
    }
    void answer(const HistoryAnswer &a, const char *typed, int typedLength) override
    {
        char line[96];
        char *p = line;
        writeTimeText(p, a.t, a.offset);
        p += TimeTextLength;
        *p++ = ',';
        *p++ = char('0' + a.dan);
        *p++ = ',';
        *p++ = char('0' + a.kake);
        *p++ = ',';
        // Digits only (the reader skips anything else): no field to quote.
        for (int i = 0; i < typedLength; ++i)
            *p++ = typed[i];
        *p++ = ',';
        const char *result = resultNames[int(a.result)];
        while (*result)
            *p++ = *result++;
        *p++ = ',';
        if (a.ms >= 0) {
            char digits[12];
            int n = 0;
            for (qint32 ms = a.ms; n == 0 || ms > 0; ms /= 10)
                digits[n++] = char('0' + ms % 10);
            while (n > 0)
                *p++ = digits[--n];
        }
        *p++ = ',';
        const char *mode = modeNames[int(a.mode)];
        while (*mode)
            *p++ = *mode++;
        *p++ = '\r';
        *p++ = '\n';
        chunk_.append(line, int(p - line));
        if (chunk_.size() >= Flush)
            flush();
    }
    bool flush()
    {
        if (failed_ || chunk_.isEmpty())
            return !failed_;
        failed_ = out_.write(chunk_) != chunk_.size();
        chunk_.clear();
        return !failed_;
    }
    bool failed() const { return failed_; }

private:
    static constexpr int Flush = 1 << 16;
    // journalResultName and journalModeName, by number.
    static constexpr const char *resultNames[] = {"right", "wrong", "shown"};
    static constexpr const char *modeNames[] = {"free", "test", "random", "redo"};
    QIODevice &out_;
    QByteArray chunk_;
    bool failed_ = false;
};

} // namespace

bool exportCsv(const QString &path, QIODevice &out, QString *error, int *skipped)
{
    if (skipped)
        *skipped = 0;
    // The header waits with the first lines: a file that cannot be read
    // gives nothing at all. A byte-order mark and CR LF, as the class CSV:
    // Excel on a Japanese Windows then reads it as UTF-8.
    CsvSink sink(out, "\xEF\xBB\xBFtime,dan,kake,typed,result,ms,mode\r\n");
    const HistoryScan scan = scanHistory(path, sink);
    if (!scan.ok()) {
        *error = scan.error;
        return false;
    }
    if (!sink.flush()) {
        *error = out.errorString();
        return false;
    }
    if (skipped)
        *skipped = scan.skipped;
    return true;
}
