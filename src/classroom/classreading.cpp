// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/classreading.h"

#include <QMutex>
#include <QThread>
#include <QThreadPool>

// What the threads of one start() share with the window's thread.
struct ClassReading::Job {
    // Reads journals on a thread pool and passes the rows to the object's own thread in batches.
    // Each start() makes a new Job, which its tasks share, so threads of a stopped reading can
    // only touch their own Job and not the next one's. A task adds its row under the mutex and
    // queues handOver() unless a call is already waiting; handOver() empties the list, counts the
    // rows and emits the signals.
    std::atomic<bool> cancel{false};
    QMutex mutex;
    std::vector<ClassRow> read; // waiting to be handed over
    bool handOverPosted = false;
};

ClassReading::ClassReading(QObject *parent) : QObject(parent), pool_(new QThreadPool(this))
{
    pool_->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ClassReading::~ClassReading()
{
    stop();
    // The tasks use `this`, so none may outlive the object.
    pool_->waitForDone();
}

void ClassReading::stop()
{
    // The flag reaches tasks already running, and clear() drops those that have not begun.
    if (job_)
        job_->cancel = true;
    pool_->clear();
    job_.reset();
}

bool ClassReading::busy() const { return job_ && done_ < total_; }

void ClassReading::start(const QStringList &paths, const Period &period, const QDate &today)
{
    stop();
    auto job = std::make_shared<Job>();
    job_ = job;
    done_ = 0;
    total_ = int(paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        pool_->start([this, job, path = paths[i], i, period, today] {
            if (job->cancel)
                return;
            ClassRow row = readClassRow(path, period, today, &job->cancel);
            // Asked again because a cancelled read may have left the row incomplete.
            if (job->cancel)
                return;
            row.nameRank = i;
            QMutexLocker lock(&job->mutex);
            job->read.push_back(std::move(row));
            // One hand-over for all that come in while the window is busy.
            if (!job->handOverPosted) {
                job->handOverPosted = true;
                QMetaObject::invokeMethod(this, &ClassReading::handOver, Qt::QueuedConnection);
            }
        });
    }
    emit progress(0, total_);
    if (total_ == 0)
        emit finished();
}

void ClassReading::handOver()
{
    if (!job_)
        return;
    std::vector<ClassRow> rows;
    {
        QMutexLocker lock(&job_->mutex);
        rows.swap(job_->read);
        // Cleared under the same lock as the swap, so a row added afterwards posts a call of its
        // own. The signals come after the lock is released and do not hold up the readers.
        job_->handOverPosted = false;
    }
    // A call queued earlier can find its rows already taken by waitForDone().
    if (rows.empty())
        return;
    done_ += int(rows.size());
    emit rowsRead(rows);
    emit progress(done_, total_);
    if (done_ == total_)
        emit finished();
}

void ClassReading::waitForDone()
{
    if (!job_)
        return;
    pool_->waitForDone();
    // Called directly, since the queued call cannot run while this thread is waiting.
    handOver();
}
