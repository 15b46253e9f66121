// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Makes journals for tests and benchmarks quickly: the same file as the
// program's journal, written in one transaction instead of one commit per
// record.
#pragma once

#include "journal/journal.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class QSqlQuery;

class HistoryMaker {
public:
    explicit HistoryMaker(const QString &path);
    ~HistoryMaker(); // commits
    bool ok() const { return ok_; }

    void sessionStart(const QDateTime &t);
    void sessionEnd(const QDateTime &t);
    void runBegin(const QDateTime &t, JournalMode mode);
    void runEnd(const QDateTime &t);
    void redoBegin(const QDateTime &t);
    void redoEnd(const QDateTime &t);
    void answer(const QDateTime &t, int dan, int kake, const QString &typed, JournalResult result, qint64 ms,
                JournalMode mode);
    // The same with the time as ms since 1970 and its UTC offset. A time on
    // screen below 0 is written as not known (NULL).
    void answerAt(qint64 t, int offset, int dan, int kake, const QString &typed, JournalResult result, qint64 ms,
                  JournalMode mode);
    bool commit();

private:
    void mark(const QDateTime &t, int kind, int mode = -1);
    QString name_;
    bool ok_ = false;
    std::unique_ptr<QSqlQuery> markQuery_;
    std::unique_ptr<QSqlQuery> answerQuery_;
};

// Turns a journal made here (in WAL mode, as journals of earlier versions
// are) into the program's own form, a rollback journal.
bool inProgramForm(const QString &path);

// A long generated history: `answers` answers over consecutive days from
// `firstDay` (Japan time), in sessions of 100 answers, a few a day, with facts
// of the higher rows slower and more often wrong, and every fourth session a
// test run. The same seed gives the same file.
bool makeLongHistory(const QString &path, int answers, const QDate &firstDay, quint32 seed = 1);
