// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs one step of a test in a child process, under conditions that would
// disturb the test program itself: a file size limit (a disk that fills up
// part way, with SIGXFSZ ignored so the write fails with EFBIG instead of
// killing the process), or an ordinary user's rights, for whom a folder's mode
// bits really stop a write even when the tests run as root.
#pragma once

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <csignal>
#include <functional>
#include <grp.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace child {

// The user the child runs as when the tests run as root ("nobody").
constexpr uid_t OrdinaryUid = 65534;
constexpr gid_t OrdinaryGid = 65534;

struct Options {
    rlim_t fileSizeLimit = RLIM_INFINITY;
    bool ordinaryUser = false;
};

// Gives a folder and everything in it to the ordinary user, so that the
// child can reach it (links themselves, not what they point to).
inline void giveToOrdinaryUser(const QString &dir)
{
    if (geteuid() != 0)
        return;
    lchown(QFile::encodeName(dir).constData(), OrdinaryUid, OrdinaryGid);
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        lchown(QFile::encodeName(it.next()).constData(), OrdinaryUid, OrdinaryGid);
}

// Runs step in a forked child and returns what it returned; nothing when the
// child did not end normally.
inline std::optional<QByteArray> run(const Options &options, const std::function<QByteArray()> &step)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        close(fds[0]);
        if (options.ordinaryUser && geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(OrdinaryGid) != 0 || setuid(OrdinaryUid) != 0)
                _exit(2);
        }
        if (options.fileSizeLimit != RLIM_INFINITY) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit;
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = options.fileSizeLimit;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(3);
        }
        const QByteArray out = step();
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                _exit(4);
            done += n;
        }
        _exit(0);
    }
    close(fds[1]);
    QByteArray out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

} // namespace child
