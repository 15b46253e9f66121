// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "historymaker.h"

#include "journal/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>
#include <atomic>
#include <random>

namespace {
// Writes journal rows straight into an SQLite file through two prepared INSERT statements, inside
// one transaction that the constructor opens and commit() ends. Session, run and redo marks go
// through mark() and answers through answerAt(), and both fill the same entry table.
// makeLongHistory() drives a maker from a seeded generator, and inProgramForm() reopens a finished
// file to change its journal mode. The counter below numbers the connections, because Qt keeps
// them in one registry per process, keyed by name.
std::atomic<int> makers{0};
}

// Each stage is tried only if the one before it succeeded, so ok_ ends up true only with the
// schema prepared and a transaction open.
HistoryMaker::HistoryMaker(const QString &path) : name_(QStringLiteral("history-maker-%1").arg(makers.fetch_add(1)))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(path);
    QString why;
    ok_ = db.open();
    if (ok_) {
        QSqlQuery wal(db);
        ok_ = wal.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    ok_ = ok_ && JournalSchema::prepare(db, &why) && db.transaction();
    // Both queries are created even after a failure, so mark() and answerAt() can dereference them
    // without a check.
    markQuery_ = std::make_unique<QSqlQuery>(db);
    markQuery_->prepare(QStringLiteral("INSERT INTO entry (t, utc_offset, kind, mode) VALUES (?, ?, ?, ?)"));
    answerQuery_ = std::make_unique<QSqlQuery>(db);
    answerQuery_->prepare(QStringLiteral("INSERT INTO entry (t, utc_offset, kind, dan, kake, typed, result, ms, mode)"
                                         " VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?)"));
    if (!ok_)
        qWarning("HistoryMaker: %s: %s %s", qPrintable(path), qPrintable(db.lastError().text()), qPrintable(why));
}

HistoryMaker::~HistoryMaker()
{
    commit();
    // Queries and the local handle must be gone before removeDatabase(), or Qt warns that the
    // connection is still in use.
    markQuery_.reset();
    answerQuery_.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

bool HistoryMaker::commit()
{
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!ok_)
        return false;
    // Cleared before committing, so a second call, such as the destructor's, returns false and
    // does nothing. ok() is therefore false even after a successful commit.
    ok_ = false;
    return db.commit();
}

void HistoryMaker::mark(const QDateTime &t, int kind, int mode)
{
    QSqlQuery &q = *markQuery_;
    q.addBindValue(t.toMSecsSinceEpoch());
    q.addBindValue(t.offsetFromUtc());
    q.addBindValue(kind);
    // The default of -1 becomes NULL; only runBegin() passes a mode.
    q.addBindValue(mode < 0 ? QVariant() : QVariant(mode));
    if (!q.exec())
        qWarning("HistoryMaker: %s", qPrintable(q.lastError().text()));
}

void HistoryMaker::sessionStart(const QDateTime &t) { mark(t, JournalSchema::SessionStart); }
void HistoryMaker::sessionEnd(const QDateTime &t) { mark(t, JournalSchema::SessionEnd); }
void HistoryMaker::runBegin(const QDateTime &t, JournalMode mode) { mark(t, JournalSchema::RunBegin, int(mode)); }
void HistoryMaker::runEnd(const QDateTime &t) { mark(t, JournalSchema::RunEnd); }
void HistoryMaker::redoBegin(const QDateTime &t) { mark(t, JournalSchema::RedoBegin); }
void HistoryMaker::redoEnd(const QDateTime &t) { mark(t, JournalSchema::RedoEnd); }

void HistoryMaker::answer(const QDateTime &t, int dan, int kake, const QString &typed, JournalResult result,
                          qint64 ms, JournalMode mode)
{
    answerAt(t.toMSecsSinceEpoch(), t.offsetFromUtc(), dan, kake, typed, result, ms, mode);
}

void HistoryMaker::answerAt(qint64 t, int offset, int dan, int kake, const QString &typed, JournalResult result,
                            qint64 ms, JournalMode mode)
{
    QSqlQuery &q = *answerQuery_;
    // The program records NULL for a time on screen it does not know.
    for (const QVariant &v : {QVariant(t), QVariant(offset), QVariant(dan), QVariant(kake), QVariant(typed),
                              QVariant(int(result)), ms < 0 ? QVariant() : QVariant(ms), QVariant(int(mode))})
        q.addBindValue(v);
    if (!q.exec())
        qWarning("HistoryMaker: %s", qPrintable(q.lastError().text()));
}

bool makeLongHistory(const QString &path, int answers, const QDate &firstDay, quint32 seed)
{
    HistoryMaker maker(path);
    if (!maker.ok())
        return false;
    // Numbers are drawn with % because the standard fixes the output of mt19937 but not that of
    // its distributions. Each answer takes four draws; reordering them changes the file a seed
    // gives.
    std::mt19937 random(seed);
    const QTimeZone japan(9 * 3600);
    constexpr int PerSession = 100;
    constexpr int SessionsPerDay = 10;
    int made = 0;
    for (int session = 0; made < answers; ++session) {
        const QDate day = firstDay.addDays(session / SessionsPerDay);
        // Session 23 falls on day 2 at 11:00. An answer takes at most 6299 ms, so 100 of them end
        // well within the hour.
        QDateTime t(day, QTime(8 + session % SessionsPerDay, 0), japan);
        maker.sessionStart(t);
        const bool run = session % 4 == 3;
        if (run)
            maker.runBegin(t, session % 8 == 3 ? JournalMode::Test : JournalMode::Random);
        for (int i = 0; i < PerSession && made < answers; ++i, ++made) {
            const int dan = int(random() % 9) + 1;
            const int kake = int(random() % 9) + 1;
            // Higher rows are slower and wronger; the child gets better with the days.
            const int learnt = qMin(session / SessionsPerDay, 60);
            // Row 9 starts at 36 percent and falls to 21 after 60 days; row 1 stays at the floor
            // of 2 from the ninth day on.
            const int wrongPercent = qMax(2, dan * 4 - learnt / 4);
            const qint64 ms = 700 + dan * 300 + int(random() % 2500) - learnt * 10;
            const int roll = int(random() % 100);
            // With 36 percent, rolls 0 to 6 are Shown, 7 to 35 Wrong and the rest Right.
            const JournalResult result = roll < wrongPercent / 5 ? JournalResult::Shown
                : roll < wrongPercent                            ? JournalResult::Wrong
                                                                 : JournalResult::Right;
            const int typed = result == JournalResult::Right ? dan * kake : dan * kake + 1;
            t = t.addMSecs(ms + 400);
            maker.answerAt(t.toMSecsSinceEpoch(), 9 * 3600, dan, kake,
                           result == JournalResult::Shown ? QString() : QString::number(typed), result, ms,
                           run ? (session % 8 == 3 ? JournalMode::Test : JournalMode::Random) : JournalMode::Free);
        }
        if (run)
            maker.runEnd(t);
        maker.sessionEnd(t.addSecs(5));
    }
    return maker.commit();
}

bool inProgramForm(const QString &path)
{
    const QString name = QStringLiteral("history-maker-form-%1").arg(makers.fetch_add(1));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        ok = db.open() && q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.next()
            && q.value(0).toString() == QLatin1String("delete");
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
