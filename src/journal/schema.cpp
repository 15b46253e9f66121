#include "journal/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace JournalSchema {

const char *const InsertSql =
    "INSERT INTO entry (t, utc_offset, kind, dan, kake, typed, result, ms, mode)"
    " VALUES (:t, :utc_offset, :kind, :dan, :kake, :typed, :result, :ms, :mode)";

namespace {

// t: milliseconds since 1970-01-01 UTC; utc_offset: seconds east of UTC of the
// local time at that moment, so that the report shows the child's own day.
// result: 0 right, 1 wrong, 2 shown; mode: 0 free, 1 test, 2 random, 3 redo.
const char *const CreateSql =
    "CREATE TABLE entry ("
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

bool pragmaInt(QSqlDatabase &db, const char *name, int *value, QString *why)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) || !q.next()) {
        *why = q.lastError().text();
        return false;
    }
    *value = q.value(0).toInt();
    return true;
}

bool exec(QSqlDatabase &db, const QString &sql, QString *why)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        *why = q.lastError().text();
        return false;
    }
    return true;
}

} // namespace

namespace {

// inspect, also saying which kind of problem stops the file from being used.
bool examine(QSqlDatabase &db, bool *isNew, QString *why, Problem *problem)
{
    *problem = Problem::Damaged;
    int appId = 0, version = 0;
    if (!pragmaInt(db, "application_id", &appId, why) || !pragmaInt(db, "user_version", &version, why))
        return false;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) {
        *why = q.lastError().text();
        return false;
    }
    *isNew = appId == 0 && version == 0 && q.value(0).toInt() == 0;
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

} // namespace

bool inspect(QSqlDatabase &db, bool *isNew, QString *why)
{
    Problem ignored;
    return examine(db, isNew, why, &ignored);
}

bool create(QSqlDatabase &db, QString *why)
{
    // The table and both numbers in one transaction, so that a journal is
    // either complete or still empty.
    if (!exec(db, QStringLiteral("BEGIN IMMEDIATE"), why))
        return false;
    if (!exec(db, QString::fromLatin1(CreateSql), why)
        || !exec(db, QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId), why)
        || !exec(db, QStringLiteral("PRAGMA user_version = %1").arg(Version), why)
        || !exec(db, QStringLiteral("COMMIT"), why)) {
        QString ignored;
        exec(db, QStringLiteral("ROLLBACK"), &ignored);
        return false;
    }
    return true;
}

bool prepare(QSqlDatabase &db, QString *why)
{
    bool isNew = false;
    return inspect(db, &isNew, why) && (!isNew || create(db, why));
}

namespace {

// `entry` is a plain table whose rows are found by their id (a rowid table
// with `id INTEGER PRIMARY KEY`), with exactly the expected columns, none of
// them computed.
bool plainTable(QSqlDatabase &db, QString *why)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT type, sql FROM sqlite_schema WHERE name = 'entry' COLLATE NOCASE"))) {
        *why = q.lastError().text();
        return false;
    }
    if (!q.next()) {
        *why = QStringLiteral("no table entry");
        return false;
    }
    if (q.value(0).toString() != QLatin1String("table")
        || q.value(1).toString().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
        *why = QStringLiteral("entry is a %1, not a plain table").arg(q.value(0).toString());
        return false;
    }
    if (!q.exec(QStringLiteral("PRAGMA table_xinfo(entry)"))) {
        *why = q.lastError().text();
        return false;
    }
    QStringList expected;
    for (const char *c : Columns)
        expected << QLatin1String(c);
    QStringList found;
    bool idIsRowid = false, computed = false;
    while (q.next()) {
        // cid, name, type, notnull, dflt_value, pk, hidden
        const QString name = q.value(1).toString();
        found << name;
        if (name == QLatin1String("id"))
            idIsRowid = q.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0
                && q.value(5).toInt() == 1;
        computed = computed || q.value(6).toInt() != 0;
    }
    found.sort();
    expected.sort();
    if (found != expected || computed) {
        *why = QStringLiteral("entry has the columns %1").arg(found.join(QLatin1Char(',')));
        return false;
    }
    // A table WITHOUT ROWID has no rowid to ask for.
    if (!idIsRowid || !q.exec(QStringLiteral("SELECT rowid FROM entry LIMIT 0"))) {
        *why = QStringLiteral("entry is not kept in the order of its id");
        return false;
    }
    return true;
}

} // namespace

bool check(QSqlDatabase &db, QString *why, Problem *problem)
{
    Problem ignored;
    Problem &p = problem ? *problem : ignored;
    bool isNew = false;
    if (!examine(db, &isNew, why, &p))
        return false;
    if (isNew) {
        *why = QStringLiteral("not a journal (empty)");
        p = Problem::Empty;
        return false;
    }
    if (!plainTable(db, why)) {
        p = Problem::Damaged;
        return false;
    }
    return true;
}

} // namespace JournalSchema
