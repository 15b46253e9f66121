// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal/sharefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <random>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ShareFiles {

namespace {

// A file untouched for this long is not being written, where no lock can tell.
constexpr qint64 LeftBehindSecs = 60 * 60;

QString randomLetters()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, int(sizeof letters) - 2);
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(letters[pick(random)]);
    return s;
}

#ifndef Q_OS_WIN

QByteArray native(const QString &path) { return QFile::encodeName(path); }
QString errorText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The mark of a file being written: a lock on one byte far beyond anything
// SQLite locks (it locks from 1 GiB on), held by the open file itself (an
// open file description lock), so that a second look from this very process
// sees it too. Locks of this kind reach the server of an NFS or SMB share.
constexpr off_t MarkByte = off_t(0x50000000);

bool markLock(int fd, short type, int *error)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = MarkByte;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    *error = errno;
    return false;
}

#endif

} // namespace

#ifndef Q_OS_WIN

Look look(const QString &path)
{
    Look l;
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return l;
    l.exists = true;
    l.regular = S_ISREG(st.st_mode);
    l.link = S_ISLNK(st.st_mode);
    l.device = quint64(st.st_dev);
    l.inode = quint64(st.st_ino);
    l.size = qint64(st.st_size);
    l.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    l.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return l;
}

NewFile::~NewFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!path_.isEmpty())
        ::unlink(native(path_).constData());
}

bool NewFile::create(const QString &folder, const QString &prefix, const QString &suffix, QString *why)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = QDir(folder).filePath(prefix + randomLetters() + suffix);
        const int fd = ::open(native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *why = QStringLiteral("cannot make a file in %1: %2").arg(folder, errorText());
            return false;
        }
        fd_ = fd;
        path_ = path;
        int error = 0;
        // Without the mark (a share that knows no such locks) the file is
        // still ours; others then go by its age.
        markLock(fd_, F_WRLCK, &error);
        return true;
    }
    *why = QStringLiteral("cannot make a new file in %1").arg(folder);
    return false;
}

bool NewFile::sync(QString *why)
{
    if (fd_ >= 0 && ::fsync(fd_) != 0) {
        *why = QStringLiteral("cannot write %1: %2").arg(path_, errorText());
        return false;
    }
    return true;
}

void NewFile::renamed()
{
    path_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool beingWritten(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true; // not ours to judge
    int error = 0;
    const bool free = markLock(fd, F_WRLCK, &error);
    ::close(fd);
    if (free)
        return false;
    if (error == EAGAIN || error == EACCES)
        return true;
    const Look l = look(path);
    return l.modifiedNs / 1000000000 > QDateTime::currentSecsSinceEpoch() - LeftBehindSecs;
}

bool replace(const QString &from, const QString &to, QString *why)
{
    if (::rename(native(from).constData(), native(to).constData()) == 0)
        return true;
    *why = QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, errorText());
    return false;
}

bool renameNew(const QString &from, const QString &to, bool *taken, QString *why)
{
    *taken = false;
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        *taken = true;
        *why = QStringLiteral("%1 appeared meanwhile").arg(to);
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        *why = QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, errorText());
        return false;
    }
    // A file system without that rename (some shares): a hard link never
    // replaces, and where there are none either, a look just before.
    if (::link(native(from).constData(), native(to).constData()) == 0) {
        ::unlink(native(from).constData());
        return true;
    }
    if (errno == EEXIST) {
        *taken = true;
        *why = QStringLiteral("%1 appeared meanwhile").arg(to);
        return false;
    }
    if (look(to).exists) {
        *taken = true;
        *why = QStringLiteral("%1 appeared meanwhile").arg(to);
        return false;
    }
    return replace(from, to, why);
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool remove(const QString &path) { return ::unlink(native(path).constData()) == 0; }

#else

// Windows: the same through Qt and the Win32 calls; a file being written is
// told by its age alone.
Look look(const QString &path)
{
    Look l;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return l;
    l.exists = true;
    l.link = info.isSymLink() || info.isJunction();
    l.regular = !l.link && info.isFile();
    l.size = info.size();
    l.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    l.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
    return l;
}

NewFile::~NewFile()
{
    if (!path_.isEmpty())
        QFile::remove(path_);
}

bool NewFile::create(const QString &folder, const QString &prefix, const QString &suffix, QString *why)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = QDir(folder).filePath(prefix + randomLetters() + suffix);
        QFile f(path);
        if (f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
            path_ = path;
            return true;
        }
        if (!QFileInfo::exists(path))
            break;
    }
    *why = QStringLiteral("cannot make a new file in %1").arg(folder);
    return false;
}

bool NewFile::sync(QString *) { return true; }
void NewFile::renamed() { path_.clear(); }

bool beingWritten(const QString &path)
{
    return QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) < LeftBehindSecs;
}

bool replace(const QString &from, const QString &to, QString *why)
{
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *why = QStringLiteral("cannot rename %1 to %2").arg(from, to);
    return false;
}

bool renameNew(const QString &from, const QString &to, bool *taken, QString *why)
{
    *taken = false;
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()), MOVEFILE_WRITE_THROUGH))
        return true;
    *taken = GetLastError() == ERROR_ALREADY_EXISTS;
    *why = QStringLiteral("cannot rename %1 to %2").arg(from, to);
    return false;
}

void syncFolder(const QString &) {}
bool remove(const QString &path) { return QFile::remove(path); }

#endif

} // namespace ShareFiles
