// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A program that writes a journal, for the tests that kill it or limit it:
//   journal_writer PATH COUNT   writes COUNT answers, then waits to be killed
//   journal_writer PATH         writes answers until it is killed
// After each answer it waits for the journal to commit it and then prints the
// number committed so far, one line each, so that the test knows what must
// have survived.
//   journal_writer --session PATH FOLDER NAME COUNT
// practises one session of COUNT answers published into FOLDER as NAME and
// ends as the drill does, closing the journal.
//   journal_writer --publish PATH TARGET
// publishes one snapshot and prints what became of it: published, failed or
// left alone, and the name a snapshot was set aside as.
#include "journal/journal.h"
#include "journal/publisher.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {

int session(const QStringList &args)
{
    Journal journal;
    journal.open(args[2]);
    journal.publishTo(args[3], args[4], std::chrono::hours(1));
    const QDateTime start = QDateTime::currentDateTime();
    journal.sessionStart(start);
    const int count = args[5].toInt();
    for (int i = 0; i < count; ++i)
        journal.answer(start.addSecs(i + 1), i % 9 + 1, 2, QString::number((i % 9 + 1) * 2), JournalResult::Right,
                       700, JournalMode::Free);
    journal.sessionEnd(start.addSecs(count + 1));
    const Journal::Closed closed = journal.close();
    std::printf("%s\n", closed.published ? "published" : "not published");
    return 0;
}

int publish(const QStringList &args)
{
    const Snapshot s = publishSnapshot(args[2], args[3]);
    const char *result = s.result == Snapshot::Published ? "published" : s.result == Snapshot::Failed ? "failed" : "left alone";
    std::printf("%s\n%s\n", result, qPrintable(s.setAside));
    std::fprintf(stderr, "%s\n", qPrintable(s.why));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 6 && args[1] == QLatin1String("--session"))
        return session(args);
    if (args.size() >= 4 && args[1] == QLatin1String("--publish"))
        return publish(args);
    if (args.size() < 2)
        return 2;
    const long long count = args.size() > 2 ? args[2].toLongLong() : -1;
    Journal journal;
    journal.setErrorHandler([](const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    journal.open(args[1]);
    journal.sessionStart(QDateTime::currentDateTime());
    for (long long i = 0; count < 0 || i < count; ++i) {
        const int dan = int(i % 9) + 1, kake = int(i / 9 % 9) + 1;
        journal.answer(QDateTime::currentDateTime(), dan, kake, QString::number(dan * kake), JournalResult::Right,
                       1000 + i, JournalMode::Free);
        if (!journal.flush(10000))
            return 3;
        std::printf("%lld\n", i + 1);
        std::fflush(stdout);
    }
    for (;;)
        QThread::sleep(60);
}
