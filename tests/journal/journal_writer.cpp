// A program that writes a journal, for the tests that kill it:
//   journal_writer PATH COUNT   writes COUNT answers, then waits to be killed
//   journal_writer PATH         writes answers until it is killed
// After each answer it waits for the journal to commit it and then prints the
// number committed so far, one line each, so that the test knows what must
// have survived.
#include "journal/journal.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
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
