// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads a class folder's journals behind the class view, so that its window
// is there at once and stays usable while a school's folder of a thousand
// journals is read: several journals at a time on threads of its own, in the
// class list's order, each handed to the window as soon as it is read (a few
// at a time when they come quickly).
#pragma once

#include "classroom/classtable.h"

#include <QObject>
#include <memory>

class QThreadPool;

class ClassReading : public QObject {
    Q_OBJECT
public:
    explicit ClassReading(QObject *parent = nullptr);
    // Stops, and waits for the journals being read to come to the end of
    // their chunk.
    ~ClassReading() override;

    // Reads `paths` (ClassRow::nameRank their index) for `period`, this week
    // ending `today`; a reading still going is stopped and what it reads is
    // never handed over.
    void start(const QStringList &paths, const Period &period, const QDate &today);
    void stop();
    bool busy() const;
    int done() const { return done_; }
    int total() const { return total_; }
    // Waits until every journal is read and handed over (for paper, the CSV
    // and the tests).
    void waitForDone();

signals:
    // Rows read since the last call, in any order.
    void rowsRead(const std::vector<ClassRow> &rows);
    void progress(int done, int total);
    void finished();

private:
    struct Job;
    void handOver();

    QThreadPool *pool_;
    std::shared_ptr<Job> job_;
    int done_ = 0;
    int total_ = 0;
};
