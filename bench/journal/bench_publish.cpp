// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Benchmarks of a child's snapshots in a class folder, for a journal of
// 1,000,000 answers (some 40 MB):
//   publishWhole   the first snapshot into an empty folder: the whole journal
//                  written as a new file
//   publishNew     a snapshot after 100 new answers, the folder holding all
//                  the others: what a snapshot costs every few minutes
//   publishMerge   a snapshot merged whole with another computer's snapshot
//                  of 1,000,000 answers already there (the first time two
//                  computers publish the same child)
// Each on the local disk (where a school's share usually is slower) and, with
// a tmpfs at /dev/shm, in memory, where only the work itself counts. Wall
// time and CPU time of the process.
#include "historymaker.h"
#include "journal/publisher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir *folder()
{
    static QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/publish-bench-XXXXXX"));
    return &dir;
}

const QString &journal(int which = 0)
{
    static QString paths[2];
    if (paths[which].isEmpty()) {
        paths[which] = folder()->filePath(QStringLiteral("journal-%1.sqlite").arg(which));
        makeLongHistory(paths[which], 1000000, which == 0 ? QDate(2024, 1, 1) : QDate(2024, 1, 3), quint32(which + 1));
        inProgramForm(paths[which]);
    }
    return paths[which];
}

// The class folder: on the disk, or in memory.
QString classFolder(bool inMemory)
{
    static QTemporaryDir memory(QStringLiteral("/dev/shm/publish-bench-XXXXXX"));
    const QString base = inMemory ? memory.path() : folder()->filePath(QStringLiteral("class"));
    QDir().mkpath(base);
    return base;
}

void publishWhole(benchmark::State &state)
{
    const QString from = journal();
    const QString target = classFolder(state.range(0)) + QStringLiteral("/whole.sqlite");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        const Snapshot s = publishSnapshot(from, target);
        if (s.result != Snapshot::Published || !s.whole)
            state.SkipWithError(qPrintable(s.why));
    }
    QFile::remove(target);
}
BENCHMARK(publishWhole)->Arg(0)->Arg(1)->ArgName("tmpfs")->MeasureProcessCPUTime()->UseRealTime()
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void publishNew(benchmark::State &state)
{
    const QString from = folder()->filePath(QStringLiteral("growing.sqlite"));
    QFile::remove(from);
    QFile::copy(journal(), from);
    QFile::setPermissions(from, QFile::ReadOwner | QFile::WriteOwner);
    const QString target = classFolder(state.range(0)) + QStringLiteral("/new.sqlite");
    QFile::remove(target);
    publishSnapshot(from, target);
    QDateTime t(QDate(2027, 1, 1), QTime(9, 0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            HistoryMaker more(from);
            for (int i = 0; i < 100; ++i) {
                t = t.addSecs(2);
                more.answer(t, i % 9 + 1, 3, QString::number((i % 9 + 1) * 3), JournalResult::Right, 1500, JournalMode::Free);
            }
        }
        inProgramForm(from);
        state.ResumeTiming();
        const Snapshot s = publishSnapshot(from, target);
        if (s.result != Snapshot::Published || s.whole || s.added != 100)
            state.SkipWithError(qPrintable(QStringLiteral("not added: %1").arg(s.why)));
    }
    QFile::remove(target);
}
BENCHMARK(publishNew)->Arg(0)->Arg(1)->ArgName("tmpfs")->MeasureProcessCPUTime()->UseRealTime()
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

void publishMerge(benchmark::State &state)
{
    const QString target = classFolder(state.range(0)) + QStringLiteral("/merge.sqlite");
    const QString other = target + QStringLiteral(".other");
    QFile::remove(other);
    publishSnapshot(journal(1), other);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        QFile::copy(other, target);
        state.ResumeTiming();
        const Snapshot s = publishSnapshot(journal(0), target);
        if (s.result != Snapshot::Published || !s.whole)
            state.SkipWithError(qPrintable(s.why));
    }
    QFile::remove(target);
    QFile::remove(other);
}
BENCHMARK(publishMerge)->Arg(0)->Arg(1)->ArgName("tmpfs")->MeasureProcessCPUTime()->UseRealTime()
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
