// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How soon a judgement is heard: from a real key press (xdotool, on a real X
// server) to the first sound at the audio server, side by side with
// `paplay OK.WAV` started fresh, in one run.
//
//   kuku_onset PROGRAM_FOLDER [PRESSES] [STARTS]
//
// Needs a display with a window manager (DISPLAY) and a PulseAudio server
// with the null sink "kuku_null" (tests/support/with-pulse.sh); bench/onset.sh
// sets both up. The sink's monitor is recorded without a break (parec), so a
// sample's index is its time; the clock of the recording is tied to the
// system's clock by the earliest arrival of its samples. Each sound is timed
// from the start of the process that causes it (xdotool pressing "2" on the
// second question, 1 × 2, which is right and plays OK.WAV; or paplay) to its
// first sample above 1 % of full scale.
//
// The first sound of a run is timed as a child meets it: the program started
// afresh, its window shown and active, "つぎ" clicked, then the answer 0.8 s
// later (STARTS starts) and 5 s later (STARTS more), each against paplay's
// first sound after as long a quiet on the same sink. PRESSES key presses
// once the program has played are each timed beside a paplay started fresh.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int Rate = 44100;
constexpr int Silence = 330;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

pid_t spawn(const std::vector<std::string> &args, const char *dir = nullptr)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (dir)
        posix_spawn_file_actions_addchdir_np(&actions, dir);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int finish(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::string output(const std::string &command)
{
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The null sink's monitor, recorded as 16-bit mono.
class Recorder {
public:
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const char *argv[] = {"parec", "--device=kuku_null.monitor", "--raw", "--format=s16le", "--rate=44100",
                              "--channels=1", "--latency-msec=2", nullptr};
        const int rc = posix_spawnp(&m_pid, "parec", &actions, nullptr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0)
            return false;
        m_fd = fds[0];
        m_reader = std::thread([this] { read(); });
        for (int i = 0; i < 1000 && size() < Rate; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return size() >= Rate;
    }
    ~Recorder()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            finish(m_pid);
        }
        if (m_reader.joinable())
            m_reader.join();
    }

    long long size()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return static_cast<long long>(m_samples.size());
    }

    // The system time of sample `index`.
    double timeOf(long long index)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_start + double(index) / Rate;
    }
    long long indexAt(double time)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return static_cast<long long>(std::floor((time - m_start) * Rate));
    }

    // The first sample above silence from `from` on, waiting up to `wait`
    // seconds for it; -1 if none.
    long long firstSound(long long from, double wait)
    {
        const double until = now() + wait;
        long long i = std::max<long long>(from, 0);
        while (now() < until) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                for (; i < static_cast<long long>(m_samples.size()); ++i)
                    if (std::abs(int(m_samples[size_t(i)])) > Silence)
                        return i;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return -1;
    }

    // Waits until the last `seconds` of the recording are silent.
    bool waitForQuiet(double seconds, double wait)
    {
        const double until = now() + wait;
        while (now() < until) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                const size_t n = size_t(seconds * Rate);
                if (m_samples.size() > n
                    && std::none_of(m_samples.end() - long(n), m_samples.end(),
                                    [](short s) { return std::abs(int(s)) > Silence; }))
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    void read()
    {
        std::vector<char> buf(4096);
        std::vector<char> odd;
        for (;;) {
            const ssize_t n = ::read(m_fd, buf.data(), buf.size());
            const double arrived = now();
            if (n <= 0)
                break;
            odd.insert(odd.end(), buf.begin(), buf.begin() + n);
            std::lock_guard<std::mutex> lock(m_lock);
            size_t i = 0;
            for (; i + 1 < odd.size(); i += 2)
                m_samples.push_back(short(uint8_t(odd[i]) | (uint8_t(odd[i + 1]) << 8)));
            odd.erase(odd.begin(), odd.begin() + long(i));
            // A sample cannot arrive before it was made: the earliest
            // arrival, less the time the samples before it cover, is the
            // time of the first sample.
            m_start = std::min(m_start, arrived - double(m_samples.size()) / Rate);
        }
        close(m_fd);
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::thread m_reader;
    std::mutex m_lock;
    std::vector<short> m_samples;
    double m_start = 1e300;
};

// Waits until the sink has been quiet for `quiet` seconds, starts the command
// and returns the seconds from its start to its first sound; -1 if nothing
// was heard.
double onset(Recorder &rec, const std::vector<std::string> &command, double quiet)
{
    if (quiet > 0 && !rec.waitForQuiet(quiet, 10 + quiet))
        return -1;
    const double started = now();
    const pid_t pid = spawn(command);
    const long long at = rec.firstSound(rec.indexAt(started), 5);
    if (pid > 0)
        finish(pid);
    return at < 0 ? -1 : rec.timeOf(at) - started;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void pause(std::mt19937 &random)
{
    // Presses come at no fixed step of the audio server's clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(150, 400)(random)));
}

// The program, started afresh in its folder, its window shown and active.
class Program {
public:
    explicit Program(const std::string &folder) : m_pid(spawn({folder + "/kuku99"}, folder.c_str()))
    {
        for (int i = 0; i < 600 && m_window.empty(); ++i) {
            m_window = output("xdotool search --onlyvisible --pid " + std::to_string(m_pid)
                              + " --name '九九の基礎' 2>/dev/null | head -n1");
            if (m_window.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (int i = 0; i < 600 && !m_window.empty() && output("xdotool getactivewindow 2>/dev/null") != m_window;
             ++i) {
            output("xdotool windowactivate " + m_window + " 2>/dev/null");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~Program()
    {
        kill(m_pid, SIGKILL);
        finish(m_pid);
    }
    bool shown() const { return !m_window.empty(); }
    // A click on "つぎ" (the keypad's tall key, in the middle of it), as a
    // child moves on to the next question.
    void clickNext() const { output("xdotool mousemove --window " + m_window + " 732 229 click 1"); }

private:
    pid_t m_pid;
    std::string m_window;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER [PRESSES] [STARTS]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const int presses = argc > 2 ? std::atoi(argv[2]) : 21;
    const int starts = argc > 3 ? std::atoi(argv[3]) : 7;
    const std::string okWav = folder + "/OK.WAV";
    const std::vector<std::string> paplay = {"paplay", okWav};
    // The answer to 1 × 2, the question after the first one.
    const std::vector<std::string> press = {"xdotool", "key", "2"};
    std::mt19937 random(12345);

    Recorder rec;
    if (!rec.start()) {
        std::fprintf(stderr, "onset: parec records nothing from kuku_null.monitor\n");
        return 1;
    }

    // The first sound of a run, met as a child meets it: the program started,
    // its window shown and active, "つぎ" clicked, a pause, then the right
    // answer; after a short pause and after a long one. Then paplay's first
    // sound on the sink after the same quiet, and key presses once the
    // program has played, each beside a paplay started fresh.
    const int waits[] = {800, 5000};
    std::vector<double> first[2], idle, later, fresh;
    const int perStart = (presses + 2 * starts - 1) / (2 * starts);
    for (int s = 0; s < 2 * starts; ++s) {
        const int w = s % 2;
        Program program(folder);
        if (!program.shown()) {
            std::fprintf(stderr, "onset: the program showed no window\n");
            return 1;
        }
        if (!rec.waitForQuiet(0.3, 10)) {
            std::fprintf(stderr, "onset: the sink is not quiet after start\n");
            return 1;
        }
        program.clickNext();
        std::this_thread::sleep_for(std::chrono::milliseconds(waits[w]));
        const double f = onset(rec, press, 0);
        if (f < 0) {
            std::fprintf(stderr, "onset: the first answer was not heard\n");
            return 1;
        }
        first[w].push_back(f);
        const double i = onset(rec, paplay, waits[w] / 1000.0);
        if (i < 0) {
            std::fprintf(stderr, "onset: paplay was not heard\n");
            return 1;
        }
        idle.push_back(i);
        for (int p = 0; p < perStart; ++p) {
            pause(random);
            const double k = onset(rec, press, 0.3);
            pause(random);
            const double a = onset(rec, paplay, 0.3);
            if (k < 0 || a < 0) {
                std::fprintf(stderr, "onset: a %s was not heard\n", k < 0 ? "key press" : "paplay");
                return 1;
            }
            later.push_back(k);
            fresh.push_back(a);
        }
    }

    const auto verdict = [](double ratio, double goal) { return ratio <= goal ? "met" : "MISSED"; };
    const double a = median(fresh) * 1000, k = median(later) * 1000, i = median(idle) * 1000;
    std::printf("onset: paplay OK.WAV, its start to the first sample, median of %zu: %.1f ms\n", fresh.size(), a);
    std::printf("onset: key press to the first sample, median of %zu: %.1f ms, %.2f x paplay (goal <= 1: %s)\n",
                later.size(), k, k / a, verdict(k / a, 1.0));
    std::printf("onset: paplay OK.WAV after the same quiet as a first answer, median of %zu: %.1f ms\n",
                idle.size(), i);
    for (int w = 0; w < 2; ++w) {
        const double f = median(first[w]) * 1000;
        std::printf("onset: first sound after start, answer %.1f s after つぎ, median of %zu starts: %.1f ms, "
                    "%.2f x paplay after the same quiet (goal <= 1.5: %s)\n",
                    waits[w] / 1000.0, first[w].size(), f, f / i, verdict(f / i, 1.5));
    }
    return 0;
}
