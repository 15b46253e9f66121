// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the class view shows of each child, worked out without widgets so that
// the window, its CSV and the tests agree: the period's answers, share right
// and median time, every row of the table (段), the facts still weak in the
// period, the last day practised and the time practised this week; and, for
// the class, how many children are still weak on each fact.
//
// Each journal is read into a ChildTally (figures, not answers), in short
// read transactions, several journals at once; what is kept of a child does
// not grow with the child's answers.
#pragma once

#include "settings/settings.h"
#include "journal/history.h"
#include "report/stats.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <vector>

class QIODevice;

struct ClassRow {
    QString name;
    QString path;
    bool read = false;         // false while the journal is still to be read
    HistoryProblem problem = HistoryProblem::None;
    int nameRank = 0;          // place in the class list (あいうえお順)
    Summary summary;           // the period's
    std::vector<WeakFact> weak; // in the period
    DaySpan days;              // the first and last day with answers, whatever the period
    qint64 weekMs = 0;         // practised from this week's Monday to today
    int skipped = 0;           // entries of the journal that could not be used
    bool ok() const { return read && problem == HistoryProblem::None; }
};

// The journals in `folder` (every *.sqlite file), in the order of the class
// list: by each name's reading, which is the one a parent gave to a child of
// `settings` whose snapshot the file is, or else the one nameReading finds.
QStringList journalsIn(const QString &folder, const Settings &settings);
// The same with the children of this computer's settings file.
QStringList journalsIn(const QString &folder);

// The reading a parent gave to `child`, for the class list's order; empty
// where none was given.
QString childReading(const Child &child);

// One child's row, its journal read for `period` with this week ending
// `today`. Unread (read false) when `cancel` stopped it.
ClassRow readClassRow(const QString &path, const Period &period, const QDate &today,
                      const std::atomic<bool> *cancel = nullptr);
// Every journal of `paths` (in the class list's order, as journalsIn gives
// them), read several at once on Qt's global thread pool; `done`, when
// given, is called (on any thread) as each one is read.
std::vector<ClassRow> readClass(const QStringList &paths, const Period &period, const QDate &today,
                                const std::function<void(int)> &done = {});
// The rows of a class whose journals are still to be read: name and place.
std::vector<ClassRow> unreadRows(const QStringList &paths);

// For each fact, in factIndex order, how many children are still weak on it.
std::array<int, 81> weakCounts(const std::vector<ClassRow> &rows);

// Why a journal cannot be read, for the teacher: "こわれています", ...
QString problemText(HistoryProblem problem);

// The class table as CSV for a spreadsheet: UTF-8 with a byte-order mark
// (Excel on a Japanese Windows then reads it as UTF-8), CR LF line ends, a
// header and one line per child in the order of the class list; numbers
// plain (answers, %, seconds, minutes), dates as 2026-12-15.
QByteArray classCsv(const std::vector<ClassRow> &rows);

// The class of the journals in `folder` over all their days, as classCsv.
// False with `error` set when `out` cannot be written.
bool exportClassCsv(const QString &folder, QIODevice &out, QString *error);
