// The journal's file format: one table of entries in the order they were made.
// Kept in one place so that the writer, the reader and the test histories all
// make and read the same file.
#pragma once

#include <QString>

class QSqlDatabase;

namespace JournalSchema {

// PRAGMA user_version of a journal made by this program. A file with a larger
// number was made by a newer program and is neither written nor read.
constexpr int Version = 1;
// PRAGMA application_id: tells a journal from any other SQLite file ("kuku").
constexpr int ApplicationId = 0x6B756B75;

// What an entry records. Stored as these numbers in the column `kind`.
enum Kind { Answer = 0, SessionStart = 1, SessionEnd = 2, RunBegin = 3, RunEnd = 4, RedoBegin = 5, RedoEnd = 6 };

// Looks at an open database without changing it: a new, empty file
// (`isNew`), or a journal this program can use. False, with `why` saying what
// is wrong (English, for the developer's log), for anything else: a damaged
// file, another program's database, a journal from a newer program.
bool inspect(QSqlDatabase &db, bool *isNew, QString *why);
// Makes the table in a new, empty database.
bool create(QSqlDatabase &db, QString *why);
// inspect, then create when the file is new.
bool prepare(QSqlDatabase &db, QString *why);
// What makes a database one that the report cannot read.
enum class Problem { None, Empty, NotJournal, Newer, Damaged };
// Checks that an open database is a journal this program can read: ours, of a
// known version, its `entry` a plain table with the columns this program
// writes. A crafted file can make `entry` a view or give it computed columns,
// which would run without end when read.
bool check(QSqlDatabase &db, QString *why, Problem *problem = nullptr);

// Appends one entry; bind :t, :utc_offset, :kind, :dan, :kake, :typed, :result,
// :ms, :mode (NULL where an entry has no such value).
extern const char *const InsertSql;

} // namespace JournalSchema
