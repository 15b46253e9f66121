// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up as a family meets it: from a new process to its window being
// viewable on the X server (mapped, and its window manager's frame mapped
// too), for two programs in turn: the program and a bare Qt program with as
// many widgets. The first frame can be painted before the window is mapped,
// so the time to the first paint says less than this.
//
// Usage: kuku_viewable RUNS PROGRAM BARE   (bench/viewable.sh runs it)
// Each program is started in its own current folder, killed once viewable,
// and the next start waits until its windows are gone. Prints the medians
// and the median of the ratios of the pairs.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Display {
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
    std::set<xcb_window_t> made; // windows made since the start, at any level we watch

    Display()
    {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            std::fputs("viewable: no X server\n", stderr);
            std::exit(2);
        }
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        watch(root);
    }
    void watch(xcb_window_t w)
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }
    // A window as large as a main window (not Qt's 1 x 1 leader), viewable.
    bool viewable(xcb_window_t w)
    {
        auto *a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        auto *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        const bool yes = a && g && a->map_state == XCB_MAP_STATE_VIEWABLE && g->width >= 200 && g->height >= 200
                         && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        free(a);
        free(g);
        return yes;
    }
    // Windows of the process `pid` (by _NET_WM_PID).
    bool ofProcess(xcb_window_t w, pid_t pid)
    {
        static xcb_atom_t netWmPid = [this] {
            auto *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "_NET_WM_PID"), nullptr);
            const xcb_atom_t a = r ? r->atom : 0;
            free(r);
            return a;
        }();
        auto *r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool yes = r && xcb_get_property_value_length(r) == 4
                         && *static_cast<uint32_t *>(xcb_get_property_value(r)) == uint32_t(pid);
        free(r);
        return yes;
    }
    // Takes the events that have come; notes the windows made.
    void drain()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_CREATE_NOTIFY) {
                const auto *n = reinterpret_cast<xcb_create_notify_event_t *>(e);
                made.insert(n->window);
                watch(n->window); // a frame: its client is mapped inside it
            } else if ((e->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
                made.erase(reinterpret_cast<xcb_destroy_notify_event_t *>(e)->window);
            }
            free(e);
        }
    }
    void waitEvent(int ms)
    {
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, ms);
    }
};

double startOnce(Display &d, const std::string &program)
{
    d.drain();
    d.made.clear();
    const std::string folder = program.substr(0, program.rfind('/'));
    const double t0 = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    double ms = -1;
    while (ms < 0) {
        // Events wake it at once; the time-out only bounds a missed one.
        d.waitEvent(5);
        d.drain();
        for (xcb_window_t w : d.made)
            if (d.ofProcess(w, pid) && d.viewable(w)) {
                ms = nowMs() - t0;
                break;
            }
        if (ms < 0 && nowMs() - t0 > 30000) {
            std::fprintf(stderr, "viewable: %s showed no window in 30 s\n", program.c_str());
            std::exit(1);
        }
        int status;
        if (ms < 0 && waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "viewable: %s ended before its window was viewable\n", program.c_str());
            std::exit(1);
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Let the window manager take the frame down before the next start.
    const double gone = nowMs();
    while (nowMs() - gone < 300) {
        d.waitEvent(20);
        d.drain();
    }
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("usage: kuku_viewable RUNS PROGRAM BARE\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Display d;
    // Once each unmeasured: the files come to the page cache, the answer
    // history is made, as on a computer where the program has run before.
    startOnce(d, argv[2]);
    startOnce(d, argv[3]);
    std::vector<double> prog, bare, ratio;
    for (int i = 0; i < runs; ++i) { // in pairs, so that both meet the same machine
        prog.push_back(startOnce(d, argv[2]));
        bare.push_back(startOnce(d, argv[3]));
        ratio.push_back(prog.back() / bare.back());
        std::printf("run %d: program %.1f ms, bare %.1f ms\n", i + 1, prog.back(), bare.back());
    }
    std::printf("viewable: process start to the window viewable, median of %d: program %.1f ms, bare Qt program "
                "%.1f ms; ratio of the medians %.2f, median of the pairs' ratios %.2f (goal <= 1.1: %s)\n",
                runs, median(prog), median(bare), median(prog) / median(bare), median(ratio),
                median(ratio) <= 1.1 ? "met" : "MISSED");
    return 0;
}
