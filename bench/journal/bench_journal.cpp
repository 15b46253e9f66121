// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Benchmarks of the answer history, on Qt's offscreen platform:
//   journalAnswer       what a judgement pays to hand its answer to the journal
//                       (the writer idle, as between a child's answers)
//   journalDurable      from the call until the answer is committed on disk
//   reportOpen          a journal of 1,000,000 answers opened in the report:
//                       read, worked out, and the window painted
//   reportRead          the reading alone
//   classOpen           a class folder of 30 journals of 50,000 answers each
//                       (1.5 million) opened as the class view, every
//                       journal read and the window painted
//   classRead           the reading alone
// The CPU column of these four is the whole process's, all threads.
// kuku_bench_journal --class-sizes    classes of 30, 300 and 1,000 journals of
//                       50,000 answers each, each opened by a new process as
//                       the class view: when its window was painted (usable,
//                       its journals still being read), when every journal
//                       was read, the process's CPU time and peak memory
// kuku_bench_journal --export-against-pdf   kuku99-report --export of the
//                       million answers against --pdf of the same, CPU time
//                       of each process (the median of 5)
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
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <algorithm>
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

// A class of `children`: the 30 journals of classFolder() and copies of them,
// each its own file.
QString classOf(int children)
{
    const QString where = folder()->filePath(QStringLiteral("class-%1").arg(children));
    QDir().mkpath(where);
    const QStringList made = QDir(classFolder()).entryList({QStringLiteral("*.sqlite")}, QDir::Files, QDir::Name);
    for (int i = 1; i <= children; ++i)
        QFile::copy(QDir(classFolder()).filePath(made[(i - 1) % made.size()]),
                    QStringLiteral("%1/child%2.sqlite").arg(where).arg(i, 4, 10, QLatin1Char('0')));
    return where;
}

double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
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
    const QStringList paths = journalsIn(classFolder());
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        std::vector<ClassRow> all = readClass(paths, Period{}, today);
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(classRead)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

void classOpen(benchmark::State &state)
{
    const QString &path = classFolder();
    timeOpening(state, [&] {
        auto w = std::make_unique<ClassroomWindow>(path);
        w->waitUntilRead();
        return w;
    });
}
BENCHMARK(classOpen)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

// Each class made by this process, opened by a new one, so that its figures
// hold nothing of the making.
int classSizes()
{
    for (int children : {30, 300, 1000}) {
        const QString where = classOf(children);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--class-open"), where});
        child.waitForFinished(-1);
        if (child.exitCode() != 0)
            return child.exitCode();
        QDir(where).removeRecursively();
    }
    return 0;
}

// The report program itself, as a teacher runs it: the CPU time of the
// process for each of `args`, the median of 5.
int exportAgainstPdf()
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../kuku99-report");
    const QString &journal = millionAnswers();
    const auto cpuOf = [&](const QStringList &args) {
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            const double before = cpuSeconds(RUSAGE_CHILDREN);
            QProcess p;
            p.start(program, args);
            p.waitForFinished(-1);
            if (p.exitCode() != 0)
                return -1.0;
            times.push_back(cpuSeconds(RUSAGE_CHILDREN) - before);
        }
        std::sort(times.begin(), times.end());
        return times[2];
    };
    const double csv = cpuOf({QStringLiteral("--export"), folder()->filePath(QStringLiteral("million.csv")), journal});
    const double pdf = cpuOf({QStringLiteral("--pdf"), folder()->filePath(QStringLiteral("million.pdf")), journal});
    std::printf("export: 1,000,000 answers, --export %.2f s CPU, --pdf %.2f s CPU (%.2f x), median of 5\n", csv, pdf,
                csv / pdf);
    return csv < 0 || pdf < 0;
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
    QElapsedTimer clock;
    clock.start();
    ClassroomWindow window(path);
    window.show();
    QCoreApplication::processEvents();
    const qint64 shown = clock.elapsed();
    window.waitUntilRead();
    QCoreApplication::processEvents();
    const qint64 read = clock.elapsed();
    const int children = window.sortModel()->rowCount();
    std::printf("class: %4d journals x %d answers: window painted after %5lld ms, every journal read after %6.2f s, "
                "%6.2f s CPU, peak %6.1f MiB\n",
                children, AnswersEach, shown, double(read) / 1000, cpuSeconds(RUSAGE_SELF), kib("VmHWM:") / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyle(QStringLiteral("Fusion"));
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--class-sizes"))
        return classSizes();
    if (args.value(0) == QLatin1String("--export-against-pdf"))
        return exportAgainstPdf();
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
