// What the class view shows of each child, worked out without widgets so that
// the window, its CSV and the tests agree: the period's answers, share right
// and median time, every row of the table (段), the facts still weak in the
// period, the last day practised and the time practised this week; and, for
// the class, how many children are still weak on each fact.
#pragma once

#include "journal/history.h"
#include "report/stats.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QIODevice;

struct ClassRow {
    QString name;
    QString path;
    HistoryProblem problem = HistoryProblem::None; // None: read
    int nameRank = 0;          // place in the class list (あいうえお順)
    Summary summary;           // the period's
    std::vector<WeakFact> weak; // in the period
    QDate lastDay;             // the last day with answers; invalid when none
    qint64 weekMs = 0;         // practised from this week's Monday to today
    int skipped = 0;           // entries of the journal that could not be used
    bool ok() const { return problem == HistoryProblem::None; }
};

// The journals in `folder` (every *.sqlite file), in the order of the class
// list.
QStringList journalsIn(const QString &folder);

// One row per child, in the order of `children`.
std::vector<ClassRow> classRows(const std::vector<History> &children, const Period &period, const QDate &today);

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
