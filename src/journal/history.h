// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a journal back, for the report and the CSV export. Opens the file
// without changing it, and refuses files that are not journals.
#pragma once

#include "journal/journal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

class QIODevice;

struct HistoryAnswer {
    qint64 t;       // ms since 1970 UTC
    qint32 offset;  // seconds east of UTC at that moment
    qint32 ms;      // on screen before it was answered; -1 when not known
    quint8 dan;
    quint8 kake;
    JournalResult result;
    JournalMode mode;

    // The child's own calendar day, by the clock of the computer it was made on.
    QDate day() const;
    bool right() const { return result == JournalResult::Right; }
};

// A start or end of a session, run or redo (JournalSchema::Kind), and how many
// answers came before it.
struct HistoryMark {
    qint64 t;
    qint32 offset;
    quint8 kind;
    qint8 mode; // -1 where none
    qint32 answersBefore;
    QDate day() const;
};

// Why a journal could not be read, for the people who look at it.
enum class HistoryProblem {
    None,
    Missing,    // no file there
    Unopenable, // not a plain file, or not allowed to be read
    Empty,      // an empty file, or a database without tables
    NotJournal, // another program's file
    Newer,      // written by a newer version of the program
    Damaged,    // a journal, but broken or not in the form this program writes
};

struct History {
    QString path;
    QString name;   // the file's name without its extension: taro.sqlite -> taro
    QString error;  // empty when the file was read
    HistoryProblem problem = HistoryProblem::None;
    std::vector<HistoryAnswer> answers; // in the order they were made
    std::vector<HistoryMark> marks;
    // Entries left out because a value lay outside what the program writes
    // (a fact beyond 9 × 9, an unknown result or mode, a time before 2000 or
    // after 2200, an offset beyond ±14 h, ...): a damaged or crafted file.
    int skipped = 0;
    bool ok() const { return error.isEmpty(); }
};

// Reads the whole journal at `path`. A missing, damaged or foreign file gives
// an empty history with `error` set (English, for the developer's log) and
// `problem` saying why. A read costs at most a fixed amount of work per byte
// of the file: a file crafted to make it run for ever is refused.
History readHistory(const QString &path);
// Reads several journals at once, on the threads of Qt's global thread pool;
// in the order of `paths`.
std::vector<History> readHistories(const QStringList &paths);

// What scanHistory hands a journal's entries to, one at a time in the order
// they were made, for a reader that keeps figures instead of the answers.
class HistorySink {
public:
    virtual ~HistorySink() = default;
    // An answer, with the digits typed (`typedLength` of them; none for an
    // answer shown).
    virtual void answer(const HistoryAnswer &answer, const char *typed, int typedLength) = 0;
    // A mark; answersBefore counts the answers handed over before it.
    virtual void mark(const HistoryMark &mark);
};

struct HistoryScan {
    QString error; // empty when every entry was handed over
    HistoryProblem problem = HistoryProblem::None;
    int skipped = 0;        // as History::skipped
    bool cancelled = false; // stopped by `cancel`, error empty
    bool ok() const { return error.isEmpty(); }
};

// The entries a scan reads in one read transaction: a program writing the
// journal meanwhile waits at most for one such chunk (milliseconds).
constexpr qint64 ScanChunk = 16384;

// Hands every entry of the journal at `path` to `sink`, checked as
// readHistory checks them (the same entries skipped and counted, the same
// bound on the work), in chunks of ScanChunk ids, each its own short read
// transaction; entries added while it reads come with the later chunks.
// `cancel`, when given, is looked at between chunks. A journal that cannot
// be read is said as readHistory says it.
HistoryScan scanHistory(const QString &path, HistorySink &sink, const std::atomic<bool> *cancel = nullptr);

// The local date of a time in the journal, and the same as a number of days
// since 1970-01-01 (negative before it).
QDate journalDay(qint64 t, qint32 offset);
qint64 journalDayNumber(qint64 t, qint32 offset);

// "2026-12-15T09:30:00.123+09:00": ISO 8601 with milliseconds and the UTC
// offset of the moment, always written as +hh:mm or -hh:mm.
QString journalTimeText(qint64 t, qint32 offset);

// Writes every answer of the journal at `path` as CSV in UTF-8 with a
// byte-order mark and CR LF line ends, header time,dan,kake,typed,result,ms,
// mode; ms is empty when not known. The entries readHistory skips are left
// out here too, and counted in `skipped`. Read as scanHistory reads, in short
// read transactions.
// False with `error` set when the journal cannot be read or `out` cannot be
// written.
bool exportCsv(const QString &path, QIODevice &out, QString *error, int *skipped = nullptr);

// One CSV field: quoted where it holds a comma, a quote or a line end, and
// with a ' put before a first = + - @, tab or carriage return, so that a
// spreadsheet shows it as text instead of running it as a formula.
QString csvField(const QString &text);
