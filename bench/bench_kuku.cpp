// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Benchmarks of the main window on the offscreen platform:
//   kuku_bench               the per-action timings (Google Benchmark, medians)
//   kuku_bench --startup N   start-up to the first painted frame, against a bare Qt program
//   kuku_bench --memory      peak resident memory after showing, 1,000 and 10,000 judgements and a test run
//   kuku_bench --idle S      CPU time over S seconds with the window open and nothing typed, the
//                            real sound player beside it (run it with an audio server)
//   kuku_bench --child kuku|bare   (used by --startup) start one program and exit at its first paint
#include "app/journalevents.h"
#include "app/program.h"
#include "journal/journal.h"
#include "fakes.h"
#include "procstatus.h"
#include "platform/wavplayer.h"
#include "ui/keybutton.h"
#include "ui/panel.h"
#include "ui/speedbutton.h"
#include "ui/tform1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

struct Window {
    NoPauseClock clock;
    SilentSound sound;
    NoDialogs dialogs;
    std::unique_ptr<TForm1> form;
    explicit Window(DrillEvents *events = nullptr)
    {
        Services s{&clock, &sound, &dialogs, QString(), events, QString(), QString()};
        form = std::make_unique<TForm1>(s);
        form->show();
        QCoreApplication::processEvents();
    }
    template <typename T> T *control(const QString &name) { return form->findChild<T *>(name); }
    SpeedButton *toggle(int n) { return control<SpeedButton>(QStringLiteral("SpeedButton%1").arg(n)); }
    QPushButton *next() { return control<QPushButton>(QStringLiteral("Button1")); }
    // The question on show, as the child reads it.
    int question()
    {
        const int dan = control<Panel>(QStringLiteral("Panel3"))->text().toInt();
        const int kake = control<Panel>(QStringLiteral("Panel4"))->text().toInt();
        return questionOf(dan, kake);
    }
    void key(char c)
    {
        QWidget *target = form->focusWidget() ? form->focusWidget() : next();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(c)));
        QApplication::sendEvent(target, &press);
    }
    // Let the window paint what changed.
    static void paint() { QCoreApplication::processEvents(); }
};

void digitToJudgement(benchmark::State &state)
{
    Window win;
    win.toggle(2)->click(); // 2 x 1 = 2: judged at the first digit
    for (auto _ : state) {
        win.key('2');
        Window::paint();
    }
}
BENCHMARK(digitToJudgement)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void nextQuestion(benchmark::State &state)
{
    Window win;
    for (auto _ : state) {
        if (win.question() == 81) {
            state.PauseTiming();
            win.toggle(1)->click();
            Window::paint();
            state.ResumeTiming();
        }
        win.next()->click();
        Window::paint();
    }
}
BENCHMARK(nextQuestion)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

int memory()
{
    // With the answer history written as in the program, to a file of its own.
    QTemporaryDir data;
    Journal journal;
    journal.open(data.filePath(QStringLiteral("journal.sqlite")));
    JournalEvents history(journal);
    Window win(&history);
    const double mib = 1024.0;
    std::printf("memory: peak after the window is shown      %6.1f MiB\n", kib("VmHWM:") / mib);
    win.toggle(2)->click();
    long at1000 = 0;
    for (int i = 1; i <= 10000; ++i) {
        win.key(i % 3 == 0 ? '3' : '2'); // right and wrong answers
        Window::paint();
        if (i == 1000)
            at1000 = kib("VmRSS:");
    }
    const long at10000 = kib("VmRSS:");
    win.toggle(12)->click(); // a full test run
    for (int p = 1; p <= 81; ++p) {
        for (const char c : QByteArray(Kuku99[win.question()].kotae))
            win.key(c);
        win.key('+');
        Window::paint();
    }
    win.toggle(12)->click();
    Window::paint();
    std::printf("memory: resident after 1,000 judgements      %6.1f MiB\n", at1000 / mib);
    std::printf("memory: resident after 10,000 judgements     %6.1f MiB (growth %+.1f MiB)\n", at10000 / mib,
                (at10000 - at1000) / mib);
    std::printf("memory: peak after those and a full test run %6.1f MiB\n", kib("VmHWM:") / mib);
    return 0;
}

int idle(int seconds)
{
    Window win;
    // The real sound player beside the window, its output ready and one
    // sound played and over, as after the first answer of the day.
    WavPlayer sound;
    QString error;
    const bool ready = sound.open(QStringLiteral("OK.WAV"), &error);
    if (ready)
        sound.play();
    else
        std::fprintf(stderr, "idle: no sound: %s\n", qPrintable(error));
    QEventLoop played;
    QTimer::singleShot(2000, &played, &QEventLoop::quit);
    played.exec();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer wall;
    wall.start();
    // A loop of its own: quitting the application would ask the window to close.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    getrusage(RUSAGE_SELF, &after);
    auto us = [](const timeval &t) { return t.tv_sec * 1000000.0 + t.tv_usec; };
    const double cpu = (us(after.ru_utime) - us(before.ru_utime)) + (us(after.ru_stime) - us(before.ru_stime));
    std::printf("idle: %.3f %% of one core over %d s (%.1f ms of CPU), %s\n", cpu / (wall.elapsed() * 10.0), seconds,
                cpu / 1000.0, ready ? "sound output ready" : "without sound");
    return 0;
}

// A child process: start one program and exit at its first paint.
int child(QApplication &app, const QString &which)
{
    struct FirstPaint : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && o->isWidgetType()) {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            }
            return false;
        }
    } firstPaint;
    app.installEventFilter(&firstPaint);
    if (which == QLatin1String("kuku"))
        return runProgram(app);
    // The bare program: as many plain widgets as the main window has, shown.
    QWidget w;
    w.resize(787, 558);
    for (int i = 0; i < 60; ++i)
        new QPushButton(QStringLiteral("ボタン"), &w);
    for (int i = 0; i < 100; ++i)
        new QLabel(QStringLiteral("ラベル"), &w);
    w.show();
    return app.exec();
}

double startupMs(const QString &self, const QString &which, const QString &runtimeDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // On the X server the benchmark runs on (scripts/bench.sh gives it Xvfb),
    // as a family's desktop starts it; without one, offscreen.
    if (env.value(QStringLiteral("DISPLAY")).isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    // Its answer history and settings go there too, never into the user's
    // own (where several children would ask who practises).
    env.insert(QStringLiteral("XDG_DATA_HOME"), runtimeDir);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtimeDir);
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(self, {QStringLiteral("--child"), which});
    p.waitForReadyRead(30000);
    const double ms = t.nsecsElapsed() / 1e6;
    p.kill();
    p.waitForFinished();
    return ms;
}

int startup(const QString &self, int runs)
{
    QTemporaryDir runtime;
    std::vector<double> kuku, bare, ratio;
    for (int i = 0; i < runs; ++i) { // in pairs, so that both see the same machine
        kuku.push_back(startupMs(self, QStringLiteral("kuku"), runtime.path()));
        bare.push_back(startupMs(self, QStringLiteral("bare"), runtime.path()));
        ratio.push_back(kuku.back() / bare.back());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("startup: to the first painted frame, median of %d: program %.1f ms, bare Qt program %.1f ms; "
                "ratio, median of the pairs: %.2f (goal <= 1.1: %s)\n",
                runs, median(kuku), median(bare), median(ratio), median(ratio) <= 1.1 ? "met" : "MISSED");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    // Start-up is timed on the X server when there is one; everything else
    // is measured offscreen.
    const bool onDisplay = args.value(0) == QLatin1String("--child")
        || (args.value(0) == QLatin1String("--startup") && !qEnvironmentVariableIsEmpty("DISPLAY"));
    if (!onDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (args.value(0) == QLatin1String("--child"))
        return child(app, args.value(1));
    app.setStyle(QStringLiteral("Fusion"));
    if (args.value(0) == QLatin1String("--memory"))
        return memory();
    if (args.value(0) == QLatin1String("--idle"))
        return idle(args.value(1, QStringLiteral("60")).toInt());
    if (args.value(0) == QLatin1String("--startup"))
        return startup(QCoreApplication::applicationFilePath(), args.value(1, QStringLiteral("15")).toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
