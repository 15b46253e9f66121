#include "journal/history.h"

#include "journal/schema.h"

#include <QFileInfo>
#include <QIODevice>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <limits>
#include <thread>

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

QString journalTimeText(qint64 t, qint32 offset)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(t + qint64(offset) * 1000, QTimeZone::utc());
    const int minutes = qAbs(offset) / 60;
    return local.date().toString(Qt::ISODate) + QLatin1Char('T') + local.time().toString(Qt::ISODateWithMs)
        + QLatin1Char(offset < 0 ? '-' : '+') + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

namespace {

// One read-only connection for the life of a reading.
class Reader {
public:
    explicit Reader(const QString &path)
        : name_(QStringLiteral("kuku-journal-read-%1").arg(counter_.fetch_add(1)))
    {
        const QFileInfo info(path);
        if (!info.exists()) {
            error_ = QStringLiteral("no journal at %1").arg(path);
            return;
        }
        if (!info.isFile()) {
            error_ = QStringLiteral("%1 is not a file").arg(path);
            return;
        }
        if (open(path, false))
            return;
        // A journal copied into a folder that cannot be written (a locked USB
        // stick, a read-only share) cannot be read the usual way, as SQLite
        // needs a file of its own beside it. Opened as immutable it can; only
        // answers still in a -wal file beside it are then not seen.
        const QString first = error_;
        error_.clear();
        close();
        if (!open(path, true))
            error_ = first;
    }
    ~Reader() { close(); }
    const QString &error() const { return error_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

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
            error_ = db.lastError().text();
            return false;
        }
        QSqlQuery q(db);
        // Reading never changes a child's journal.
        if (!q.exec(QStringLiteral("PRAGMA query_only = 1"))) {
            error_ = q.lastError().text();
            return false;
        }
        q.finish();
        if (!JournalSchema::check(db, &error_))
            return false;
        if (!q.exec(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM entry LIMIT 1)")) || !q.next()) {
            error_ = q.lastError().text();
            return false;
        }
        return true;
    }
    void close()
    {
        if (!QSqlDatabase::contains(name_))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }

    static std::atomic<int> counter_;
    QString name_;
    QString error_;
};

std::atomic<int> Reader::counter_{0};

} // namespace

namespace {

struct Slice {
    std::vector<HistoryAnswer> answers;
    std::vector<HistoryMark> marks; // answersBefore counted within the slice
    QString error;
};

// Reads the entries with ids in [from, to] over a connection of its own.
//
// A million answers are read in about a third of a second only if each row comes as
// two numbers: the time, and everything else packed into one integer (ms + 1,
// 0 for a time not known, above 12 bits of offset in minutes, 3 of kind, 4 of
// dan, 4 of kake, 2 of result and 3 of mode, 7 standing for a mark's missing
// mode).
Slice readSlice(const QString &path, qint64 from, qint64 to)
{
    Slice slice;
    Reader reader(path);
    if (!reader.error().isEmpty()) {
        slice.error = reader.error();
        return slice;
    }
    slice.answers.reserve(std::size_t(qBound<qint64>(0, to - from + 1, qint64(1) << 26)));
    QSqlQuery q(reader.db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT t, ((((((min(max(ifnull(ms + 1, 0), 0), 2147483647) * 4096 + (utc_offset / 60 + 2048)) * 8 + kind)"
        " * 16 + ifnull(dan, 0)) * 16 + ifnull(kake, 0)) * 4 + ifnull(result, 0)) * 8 + ifnull(mode, 7))"
        " FROM entry WHERE id BETWEEN ? AND ? ORDER BY id"));
    q.addBindValue(from);
    q.addBindValue(to);
    if (!q.exec()) {
        slice.error = q.lastError().text();
        return slice;
    }
    while (q.next()) {
        const qint64 t = q.value(0).toLongLong();
        quint64 packed = q.value(1).toULongLong();
        const int mode = int(packed & 7);
        packed >>= 3;
        const int result = int(packed & 3);
        packed >>= 2;
        const int kake = int(packed & 15);
        packed >>= 4;
        const int dan = int(packed & 15);
        packed >>= 4;
        const int kind = int(packed & 7);
        packed >>= 3;
        const qint32 offset = (int(packed & 4095) - 2048) * 60;
        packed >>= 12;
        if (kind == JournalSchema::Answer) {
            if (dan < 1 || dan > 9 || kake < 1 || kake > 9 || result > 2 || mode > 3)
                continue;
            slice.answers.push_back(HistoryAnswer{t, offset, qint32(packed) - 1, quint8(dan), quint8(kake),
                                                  JournalResult(result), JournalMode(mode)});
        } else {
            slice.marks.push_back(HistoryMark{t, offset, quint8(kind), qint8(mode == 7 ? -1 : mode),
                                              qint32(slice.answers.size())});
        }
    }
    if (q.lastError().isValid())
        slice.error = q.lastError().text();
    return slice;
}

} // namespace

History readHistory(const QString &path)
{
    History h;
    h.path = path;
    h.name = QFileInfo(path).completeBaseName();
    qint64 last = 0;
    {
        Reader reader(path);
        if (!reader.error().isEmpty()) {
            h.error = reader.error();
            return h;
        }
        // The largest id is found at once and is about the number of entries.
        QSqlQuery q(reader.db());
        if (!q.exec(QStringLiteral("SELECT max(id) FROM entry")) || !q.next()) {
            h.error = q.lastError().text();
            return h;
        }
        last = q.value(0).toLongLong();
    }
    // A long history is read in two halves at once, one on another thread;
    // what is added meanwhile comes with the second half.
    constexpr qint64 Split = 200000;
    const qint64 middle = last >= Split ? last / 2 : -1;
    Slice first;
    std::thread other;
    if (middle > 0)
        other = std::thread([&] { first = readSlice(path, 0, middle); });
    Slice second = readSlice(path, middle + 1, std::numeric_limits<qint64>::max());
    if (other.joinable())
        other.join();
    if (!first.error.isEmpty() || !second.error.isEmpty()) {
        h.error = first.error.isEmpty() ? second.error : first.error;
        return h;
    }
    const qint32 before = qint32(first.answers.size());
    if (first.answers.empty()) {
        h.answers = std::move(second.answers);
    } else {
        h.answers = std::move(first.answers);
        h.answers.insert(h.answers.end(), second.answers.begin(), second.answers.end());
    }
    h.marks = std::move(first.marks);
    h.marks.reserve(h.marks.size() + second.marks.size());
    for (HistoryMark m : std::as_const(second.marks)) {
        m.answersBefore += before;
        h.marks.push_back(m);
    }
    return h;
}

bool exportCsv(const QString &path, QIODevice &out, QString *error)
{
    Reader reader(path);
    if (!reader.error().isEmpty()) {
        *error = reader.error();
        return false;
    }
    QSqlQuery q(reader.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT t, utc_offset, dan, kake, typed, result, ms, mode FROM entry"
                               " WHERE kind = %1 ORDER BY id").arg(int(JournalSchema::Answer)))) {
        *error = q.lastError().text();
        return false;
    }
    // Quoted only where a field holds a comma, a quote or a line end (what was
    // typed is the one free text).
    const auto field = [](const QString &s) {
        if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))
            && !s.contains(QLatin1Char('\r')))
            return s;
        QString quoted = s;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    };
    QByteArray chunk("time,dan,kake,typed,result,ms,mode\n");
    while (q.next()) {
        const QString line = journalTimeText(q.value(0).toLongLong(), q.value(1).toInt()) + QLatin1Char(',')
            + QString::number(q.value(2).toInt()) + QLatin1Char(',') + QString::number(q.value(3).toInt())
            + QLatin1Char(',') + field(q.value(4).toString()) + QLatin1Char(',')
            + journalResultName(JournalResult(q.value(5).toInt())) + QLatin1Char(',')
            + QString::number(q.value(6).toLongLong()) + QLatin1Char(',')
            + journalModeName(JournalMode(q.value(7).toInt())) + QLatin1Char('\n');
        chunk += line.toUtf8();
        if (chunk.size() >= 1 << 16) {
            if (out.write(chunk) != chunk.size()) {
                *error = out.errorString();
                return false;
            }
            chunk.clear();
        }
    }
    if (q.lastError().isValid()) {
        *error = q.lastError().text();
        return false;
    }
    if (out.write(chunk) != chunk.size()) {
        *error = out.errorString();
        return false;
    }
    return true;
}
