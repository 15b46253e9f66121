// Benchmarks of the answer history, on Qt's offscreen platform:
//   journalAnswer       what a judgement pays to hand its answer to the journal
//                       (the writer idle, as between a child's answers)
//   journalDurable      from the call until the answer is committed on disk
//   reportOpen          a journal of 1,000,000 answers opened in the report:
//                       read, worked out, and the window painted
//   reportRead          the reading alone
// The journals are made in a temporary folder beside the program, on the same
// disk as a real one (a tmpfs would make every commit look free).
#include "historymaker.h"
#include "journal/history.h"
#include "journal/journal.h"
#include "report/reportwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

QTemporaryDir *folder()
{
    static QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/journal-bench-XXXXXX"));
    return &dir;
}

const QString &millionAnswers()
{
    static const QString path = [] {
        const QString p = folder()->filePath(QStringLiteral("million.sqlite"));
        makeLongHistory(p, 1000000, QDate(2024, 1, 1));
        return p;
    }();
    return path;
}

void journalAnswer(benchmark::State &state)
{
    Journal journal;
    journal.open(folder()->filePath(QStringLiteral("answer.sqlite")));
    const QDateTime t = QDateTime::currentDateTime();
    journal.sessionStart(t);
    journal.flush();
    const QString typed = QStringLiteral("56");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        journal.answer(t, 7, 8, typed, JournalResult::Right, 2345, JournalMode::Free);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        journal.flush();
    }
}
BENCHMARK(journalAnswer)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500)->Repetitions(10)
    ->ReportAggregatesOnly(true);

void journalDurable(benchmark::State &state)
{
    Journal journal;
    journal.open(folder()->filePath(QStringLiteral("durable.sqlite")));
    const QDateTime t = QDateTime::currentDateTime();
    journal.sessionStart(t);
    journal.flush();
    for (auto _ : state) {
        journal.answer(t, 7, 8, QStringLiteral("56"), JournalResult::Right, 2345, JournalMode::Free);
        journal.flush();
    }
}
BENCHMARK(journalDurable)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(10)->ReportAggregatesOnly(true);

void reportRead(benchmark::State &state)
{
    const QString &path = millionAnswers();
    for (auto _ : state) {
        History h = readHistory(path);
        benchmark::DoNotOptimize(h.answers.data());
    }
}
BENCHMARK(reportRead)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

void reportOpen(benchmark::State &state)
{
    const QString &path = millionAnswers();
    for (auto _ : state) {
        auto window = std::make_unique<ReportWindow>(readHistory(path));
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(reportOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyle(QStringLiteral("Fusion"));
    benchmark::Initialize(&argc, argv);
    millionAnswers(); // made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
