// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal's file format: one table of entries in the order they were made.
// Kept in one place so that the writer, the reader, the publisher and the test
// histories all make and read the same file, and so that each change of the
// format is one named step from the form before it.
#pragma once

#include <QString>

class QSqlDatabase;
struct sqlite3;

namespace JournalSchema {

// PRAGMA user_version of a journal made by this program. A file with a larger
// number was made by a newer program and is neither written nor read.
constexpr int Version = 1;
// PRAGMA application_id: tells a journal from any other SQLite file ("kuku").
constexpr int ApplicationId = 0x6B756B75;

// What an entry records. Stored as these numbers in the column `kind`.
enum Kind { Answer = 0, SessionStart = 1, SessionEnd = 2, RunBegin = 3, RunEnd = 4, RedoBegin = 5, RedoEnd = 6 };

// The columns an entry is copied by, in this order, without its id.
extern const char *const EntryColumns; // "t, utc_offset, kind, dan, kake, typed, result, ms, mode"

// Looks at an open database without changing it: a new, empty file
// (`isNew`), or a journal this program can use. False, with `why` saying what
// is wrong (English, for the developer's log), for anything else: a damaged
// file, another program's database, a journal from a newer program.
bool inspect(sqlite3 *db, bool *isNew, QString *why);
// Makes the table in a new, empty database (in the attached database
// `schema`: "main" for the file itself).
bool create(sqlite3 *db, QString *why, const char *schema = "main");
// inspect, then create when the file is new.
bool prepare(sqlite3 *db, QString *why);
// What makes a database one that the report cannot read.
enum class Problem { None, Empty, NotJournal, Newer, Damaged };
// Checks that an open database is a journal this program can read: ours, of a
// known version, its `entry` a plain table with the columns this program
// writes. A crafted file can make `entry` a view or give it computed columns,
// which would run without end when read. `schema`: the attached database to
// look at.
bool check(sqlite3 *db, QString *why, Problem *problem = nullptr, const char *schema = "main");

// The same over a connection of Qt's SQLite driver.
bool prepare(QSqlDatabase &db, QString *why);
bool check(QSqlDatabase &db, QString *why, Problem *problem = nullptr);

// The one change of form so far. Versions before this one kept the journal in
// WAL mode: its newest entries in a -wal file beside it and their index in a
// -shm file that every program reading the journal maps into its memory
// (emptied under it, that ends the program). This step turns such a journal
// at `path`, open as `db` and not yet read, into a rollback journal with
// every entry kept, those in the -wal too, and removes both files; the index
// is kept in this program's own memory meanwhile, never mapped. A journal
// already in rollback form is left as it is. False with `why` set when
// another program has the journal open in WAL mode (tried again later).
bool migrateWalToRollback(sqlite3 *db, const QString &path, QString *why);
// Whether the SQLite file at `path` says it is in WAL mode (its header's
// versions), found without opening it as a database.
bool inWalMode(const QString &path);

// Appends one entry; bind ?1 t, ?2 utc_offset, ?3 kind, ?4 dan, ?5 kake,
// ?6 typed, ?7 result, ?8 ms, ?9 mode (NULL where an entry has no such value).
extern const char *const InsertSql;

} // namespace JournalSchema
