// Benchmarks of the answer history, on Qt's offscreen platform:
//   journalAnswer       what a judgement pays to hand its answer to the journal
//                       (the writer idle, as between a child's answers)
//   journalDurable      from the call until the answer is committed on disk
//   reportOpen          a journal of 1,000,000 answers opened in the report:
//                       read, worked out, and the window painted
//   reportRead          the reading alone
//   classOpen           a class folder of 30 journals of 50,000 answers each
//                       (1.5 million) opened as the class view, painted
//   classRead           the reading alone
// The CPU column of these four is the whole process's, all threads.
// kuku_bench_journal --class-memory   peak resident memory of a new process
//                       that opens that class folder and paints it
// For a profile (valgrind --tool=callgrind, perf) of one opening:
//   kuku_bench_journal --make-class DIR | --make-child FILE
//   kuku_bench_journal --class-open DIR | --child-open FILE
// The journals are made in a temporary folder beside the program, on the same
// disk as a real one (a tmpfs would make every commit look free).
#include "historymaker.h"
#include "journal/history.h"
#include "journal/journal.h"
#include "procstatus.h"
#include "classroom/classroomwindow.h"
#include "report/reportwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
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

// A class: 30 children of a year's practice each.
constexpr int Children = 30;
constexpr int AnswersEach = 50000;

QString makeClass(const QString &where)
{
    QDir().mkpath(where);
    for (int i = 1; i <= Children; ++i)
        makeLongHistory(QStringLiteral("%1/child%2.sqlite").arg(where).arg(i, 2, 10, QLatin1Char('0')), AnswersEach,
                        QDate(2024, 1, 1), quint32(i));
    return where;
}

const QString &classFolder()
{
    static const QString path = makeClass(folder()->filePath(QStringLiteral("class")));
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
BENCHMARK(reportRead)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

// Times making a window (reading what it shows) up to its first painting;
// closing it is not timed.
template <typename MakeWindow>
void timeOpening(benchmark::State &state, MakeWindow make)
{
    for (auto _ : state) {
        auto window = make();
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void reportOpen(benchmark::State &state)
{
    const QString &path = millionAnswers();
    timeOpening(state, [&] { return std::make_unique<ReportWindow>(readHistory(path)); });
}
BENCHMARK(reportOpen)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

void classRead(benchmark::State &state)
{
    const QStringList paths = ClassroomWindow::journalsIn(classFolder());
    for (auto _ : state) {
        std::vector<History> all = readHistories(paths);
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(classRead)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

void classOpen(benchmark::State &state)
{
    const QString &path = classFolder();
    timeOpening(state, [&] { return std::make_unique<ClassroomWindow>(path); });
}
BENCHMARK(classOpen)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

// The class made by this process, opened by a new one, so that its peak
// holds nothing of the making.
int classMemory()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--class-open"), classFolder()});
    child.waitForFinished(-1);
    return child.exitCode();
}

int childOpenOnce(const QString &path)
{
    ReportWindow window(readHistory(path));
    window.show();
    QCoreApplication::processEvents();
    return 0;
}

int classOpenOnce(const QString &path)
{
    ClassroomWindow window(path);
    window.show();
    QCoreApplication::processEvents();
    std::printf("memory: class of %d x %d answers, peak with the class view painted %6.1f MiB\n", Children,
                AnswersEach, kib("VmHWM:") / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyle(QStringLiteral("Fusion"));
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--class-memory"))
        return classMemory();
    if (args.value(0) == QLatin1String("--class-open"))
        return classOpenOnce(args.value(1));
    if (args.value(0) == QLatin1String("--child-open"))
        return childOpenOnce(args.value(1));
    if (args.value(0) == QLatin1String("--make-class"))
        return makeClass(args.value(1)).isEmpty();
    if (args.value(0) == QLatin1String("--make-child"))
        return !makeLongHistory(args.value(1), 1000000, QDate(2024, 1, 1));
    benchmark::Initialize(&argc, argv);
    millionAnswers(); // made before any timing
    classFolder();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
