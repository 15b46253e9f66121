// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/iconfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool iconFileExists(const QString &path)
{
    // QFileInfo::isFile() follows links and is false for FIFOs and devices.
    return QFileInfo(path).isFile();
}

#ifdef Q_OS_UNIX

static bool isSmallRegularFile(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_size <= MaxIconFileSize;
}

QImage readIconFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening a device can have effects of its own.
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !isSmallRegularFile(st))
        return QImage();
    // Non-blocking, so that a FIFO put here in the meantime cannot hold the
    // open; checked again on what was really opened.
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return QImage();
    QByteArray bytes;
    if (::fstat(fd, &st) == 0 && isSmallRegularFile(st)) {
        // One byte more than allowed tells a file that grew since.
        bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n < 0)
                    got = -1;
                break;
            }
            got += n;
        }
        bytes.resize(got > 0 && got <= MaxIconFileSize ? got : 0);
    }
    ::close(fd);
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
}

#else

QImage readIconFile(const QString &path)
{
    if (!iconFileExists(path))
        return QImage();
    QFile file(path);
    if (file.size() > MaxIconFileSize || !file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.read(MaxIconFileSize + 1);
    if (bytes.size() > MaxIconFileSize)
        return QImage();
    return QImage::fromData(bytes);
}

#endif
