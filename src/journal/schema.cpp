// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/schema.h"

#include "journal/sqlite.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

namespace JournalSchema {

const char *const EntryColumns = "t, utc_offset, kind, dan, kake, typed, result, ms, mode";

const char *const InsertSql = "INSERT INTO entry (t, utc_offset, kind, dan, kake, typed, result, ms, mode)"
                              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";

namespace {

// t: milliseconds since 1970-01-01 UTC; utc_offset: seconds east of UTC of the
// local time at that moment, so that the report shows the child's own day.
// result: 0 right, 1 wrong, 2 shown; mode: 0 free, 1 test, 2 random, 3 redo.
const char *const CreateSql =
    "CREATE TABLE %1.entry ("
    " id INTEGER PRIMARY KEY,"
    " t INTEGER NOT NULL,"
    " utc_offset INTEGER NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind BETWEEN 0 AND 6),"
    " dan INTEGER CHECK (dan BETWEEN 1 AND 9),"
    " kake INTEGER CHECK (kake BETWEEN 1 AND 9),"
    " typed TEXT,"
    " result INTEGER CHECK (result BETWEEN 0 AND 2),"
    " ms INTEGER,"
    " mode INTEGER CHECK (mode BETWEEN 0 AND 3))";

// The columns of `entry`, as CreateSql makes them.
const char *const Columns[] = {"id", "t", "utc_offset", "kind", "dan", "kake", "typed", "result", "ms", "mode"};

QString in(const char *schema, const char *sql) { return QString::fromLatin1(sql).arg(QLatin1String(schema)); }

// The database a connection of Qt's driver holds.
sqlite3 *handleOf(QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

// Runs statements over a connection that someone else owns.
class Borrowed {
public:
    explicit Borrowed(sqlite3 *db) : db_(db) {}
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }
    bool exec(const QString &sql, QString *why)
    {
        char *message = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        *why = message ? QString::fromUtf8(message) : error();
        sqlite3_free(message);
        return false;
    }
    Sqlite::Statement prepare(const QString &sql, QString *why)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            *why = error();
            return Sqlite::Statement();
        }
        return Sqlite::Statement(s);
    }
    // The first column of the one row `sql` gives.
    bool value(const QString &sql, qint64 *v, QString *why, int *code = nullptr)
    {
        Sqlite::Statement s = prepare(sql, why);
        int rc = SQLITE_ERROR;
        if (s && (rc = s.step()) == SQLITE_ROW) {
            *v = s.int64(0);
            return true;
        }
        if (s)
            *why = rc == SQLITE_DONE ? QStringLiteral("no value for %1").arg(sql) : error();
        if (code)
            *code = Sqlite::primary(sqlite3_extended_errcode(db_));
        return false;
    }

private:
    sqlite3 *db_;
};

// inspect, also saying which kind of problem stops the file from being used.
bool examine(sqlite3 *db, const char *schema, bool *isNew, QString *why, Problem *problem)
{
    *problem = Problem::Damaged;
    Borrowed c(db);
    qint64 appId = 0, version = 0, tables = 0;
    if (!c.value(in(schema, "PRAGMA %1.application_id"), &appId, why)
        || !c.value(in(schema, "PRAGMA %1.user_version"), &version, why)
        || !c.value(in(schema, "SELECT count(*) FROM %1.sqlite_master"), &tables, why))
        return false;
    *isNew = appId == 0 && version == 0 && tables == 0;
    *problem = Problem::None;
    if (*isNew)
        return true;
    if (appId != ApplicationId) {
        *why = QStringLiteral("not a journal (application_id %1)").arg(appId);
        *problem = Problem::NotJournal;
        return false;
    }
    if (version > Version) {
        *why = QStringLiteral("made by a newer program (schema version %1, this program knows %2)").arg(version).arg(Version);
        *problem = Problem::Newer;
        return false;
    }
    if (version < 1) {
        *why = QStringLiteral("schema version %1 is not known").arg(version);
        *problem = Problem::Damaged;
        return false;
    }
    return true;
}

// `entry` is a plain table whose rows are found by their id (a rowid table
// with `id INTEGER PRIMARY KEY`), with exactly the expected columns, none of
// them computed.
bool plainTable(sqlite3 *db, const char *schema, QString *why)
{
    Borrowed c(db);
    Sqlite::Statement s = c.prepare(
        in(schema, "SELECT type, sql FROM %1.sqlite_schema WHERE name = 'entry' COLLATE NOCASE"), why);
    if (!s)
        return false;
    int rc = s.step();
    if (rc != SQLITE_ROW) {
        *why = rc == SQLITE_DONE ? QStringLiteral("no table entry") : c.error();
        return false;
    }
    if (s.text(0) != QLatin1String("table") || s.text(1).startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
        *why = QStringLiteral("entry is a %1, not a plain table").arg(s.text(0));
        return false;
    }
    s = c.prepare(in(schema, "PRAGMA %1.table_xinfo(entry)"), why);
    if (!s)
        return false;
    QStringList expected;
    for (const char *column : Columns)
        expected << QLatin1String(column);
    QStringList found;
    bool idIsRowid = false, computed = false;
    while ((rc = s.step()) == SQLITE_ROW) {
        // cid, name, type, notnull, dflt_value, pk, hidden
        const QString name = s.text(1);
        found << name;
        if (name == QLatin1String("id"))
            idIsRowid = s.text(2).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 && s.int64(5) == 1;
        computed = computed || s.int64(6) != 0;
    }
    if (rc != SQLITE_DONE) {
        *why = c.error();
        return false;
    }
    found.sort();
    expected.sort();
    if (found != expected || computed) {
        *why = QStringLiteral("entry has the columns %1").arg(found.join(QLatin1Char(',')));
        return false;
    }
    // A table WITHOUT ROWID has no rowid to ask for.
    if (!idIsRowid || !c.prepare(in(schema, "SELECT rowid FROM %1.entry LIMIT 0"), why)) {
        *why = QStringLiteral("entry is not kept in the order of its id");
        return false;
    }
    return true;
}

} // namespace

bool inspect(sqlite3 *db, bool *isNew, QString *why)
{
    Problem ignored;
    return examine(db, "main", isNew, why, &ignored);
}

bool create(sqlite3 *db, QString *why, const char *schema)
{
    // The table and both numbers in one transaction, so that a journal is
    // either complete or still empty.
    Borrowed c(db);
    if (!c.exec(QStringLiteral("BEGIN IMMEDIATE"), why))
        return false;
    if (!c.exec(in(schema, CreateSql), why)
        || !c.exec(in(schema, "PRAGMA %1.application_id = %2").arg(ApplicationId), why)
        || !c.exec(in(schema, "PRAGMA %1.user_version = %2").arg(Version), why)
        || !c.exec(QStringLiteral("COMMIT"), why)) {
        QString ignored;
        c.exec(QStringLiteral("ROLLBACK"), &ignored);
        return false;
    }
    return true;
}

bool prepare(sqlite3 *db, QString *why)
{
    bool isNew = false;
    return inspect(db, &isNew, why) && (!isNew || create(db, why));
}

bool check(sqlite3 *db, QString *why, Problem *problem, const char *schema)
{
    Problem ignored;
    Problem &p = problem ? *problem : ignored;
    bool isNew = false;
    if (!examine(db, schema, &isNew, why, &p))
        return false;
    if (isNew) {
        *why = QStringLiteral("not a journal (empty)");
        p = Problem::Empty;
        return false;
    }
    if (!plainTable(db, schema, why)) {
        p = Problem::Damaged;
        return false;
    }
    return true;
}

bool prepare(QSqlDatabase &db, QString *why)
{
    sqlite3 *h = handleOf(db);
    if (!h) {
        *why = QStringLiteral("no SQLite handle");
        return false;
    }
    return prepare(h, why);
}

bool check(QSqlDatabase &db, QString *why, Problem *problem)
{
    sqlite3 *h = handleOf(db);
    if (!h) {
        *why = QStringLiteral("no SQLite handle");
        if (problem)
            *problem = Problem::Damaged;
        return false;
    }
    return check(h, why, problem);
}

// Bytes 18 and 19 of an SQLite file's header, its write and read versions,
// are 2 in WAL mode.
bool inWalMode(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(20);
    return header.size() == 20 && header.startsWith(QByteArray("SQLite format 3\0", 16)) && header[18] == 2
        && header[19] == 2;
}

bool migrateWalToRollback(sqlite3 *db, const QString &path, QString *why)
{
    if (!inWalMode(path))
        return true;
    Borrowed c(db);
    // In exclusive locking mode SQLite keeps the WAL's index in the
    // program's own memory, never in a -shm file mapped into it; it also
    // makes sure no other program has the journal open meanwhile.
    if (!c.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"), why))
        return false;
    Sqlite::Statement s = c.prepare(QStringLiteral("PRAGMA journal_mode = DELETE"), why);
    const bool converted = s && s.step() == SQLITE_ROW && s.text(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0;
    if (s && !converted)
        *why = QStringLiteral("the journal is still in WAL mode (open elsewhere): %1").arg(c.error());
    s = Sqlite::Statement();
    // Back to the usual locks, which the next read lets go of.
    QString ignored;
    qint64 any = 0;
    c.exec(QStringLiteral("PRAGMA locking_mode = NORMAL"), &ignored);
    c.value(QStringLiteral("SELECT count(*) FROM sqlite_master"), &any, &ignored);
    // The index of a WAL no one uses any more (SQLite leaves the file when it
    // never opened it).
    if (converted)
        QFile::remove(path + QStringLiteral("-shm"));
    return converted;
}

} // namespace JournalSchema
