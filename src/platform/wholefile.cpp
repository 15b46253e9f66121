// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <string>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The few file operations the write needs, each the system's own call with its
// result checked: Qt 6.4's buffered QSaveFile reports success when its buffer
// fails to reach a full disk, so nothing here buffers.
class SysFile {
public:
    SysFile() = default;
    SysFile(const SysFile &) = delete;
    SysFile &operator=(const SysFile &) = delete;
    ~SysFile() { close(); }

    // A new file that must not exist yet.
    bool createNew(const QString &path);
    // An existing file (or a new one) opened to be written over.
    bool openToOverwrite(const QString &path);
    // Makes sure the disk has room for size bytes before anything is written;
    // true where the file system cannot tell.
    bool reserve(qint64 size);
    bool writeAll(const QByteArray &bytes);
    bool truncate(qint64 size);
    bool sync();
    bool close();
    // Gives the file the access rights of the earlier file it replaces.
    void copyPermissionsFrom(const QString &path);

private:
#ifdef Q_OS_WIN
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    int m_fd = -1;
#endif
};

bool replaceFile(const QString &from, const QString &to);
void removeFile(const QString &path);
void syncFolder(const QString &dir);

#ifdef Q_OS_WIN

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

bool SysFile::createNew(const QString &path)
{
    m_handle = CreateFileW(native(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_handle != INVALID_HANDLE_VALUE;
}

bool SysFile::openToOverwrite(const QString &path)
{
    m_handle = CreateFileW(native(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_handle != INVALID_HANDLE_VALUE;
}

bool SysFile::reserve(qint64)
{
    return true;
}

bool SysFile::writeAll(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const DWORD chunk = DWORD(qMin<qint64>(left, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(m_handle, p, chunk, &written, nullptr) || written == 0)
            return false;
        p += written;
        left -= written;
    }
    return true;
}

bool SysFile::truncate(qint64 size)
{
    LARGE_INTEGER at;
    at.QuadPart = size;
    return SetFilePointerEx(m_handle, at, nullptr, FILE_BEGIN) && SetEndOfFile(m_handle);
}

bool SysFile::sync()
{
    return FlushFileBuffers(m_handle);
}

bool SysFile::close()
{
    if (m_handle == INVALID_HANDLE_VALUE)
        return true;
    const bool ok = CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    return ok;
}

void SysFile::copyPermissionsFrom(const QString &)
{
    // The new file takes the folder's inherited access rights, as any new file does.
}

bool replaceFile(const QString &from, const QString &to)
{
    return MoveFileExW(native(from).c_str(), native(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void removeFile(const QString &path)
{
    DeleteFileW(native(path).c_str());
}

void syncFolder(const QString &)
{
    // A folder cannot be synced here; MOVEFILE_WRITE_THROUGH has made the
    // rename durable already.
}

#else // POSIX

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool SysFile::createNew(const QString &path)
{
    do
        m_fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (m_fd < 0 && errno == EINTR);
    return m_fd >= 0;
}

bool SysFile::openToOverwrite(const QString &path)
{
    do
        m_fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    while (m_fd < 0 && errno == EINTR);
    return m_fd >= 0;
}

bool SysFile::reserve(qint64 size)
{
#ifdef Q_OS_DARWIN
    Q_UNUSED(size);
    return true; // no posix_fallocate
#else
    if (size <= 0)
        return true;
    const int err = ::posix_fallocate(m_fd, 0, off_t(size));
    // Only "no room" (or "too large for this process") is an answer; a file
    // system that cannot reserve space is written without.
    return err == 0 || err == EINVAL || err == EOPNOTSUPP || err == ENOSYS;
#endif
}

bool SysFile::writeAll(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(qMin<qint64>(left, 1 << 20)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

bool SysFile::truncate(qint64 size)
{
    int rc;
    do
        rc = ::ftruncate(m_fd, off_t(size));
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool SysFile::sync()
{
#ifdef Q_OS_DARWIN
    // fsync there leaves the bytes in the drive's cache.
    if (::fcntl(m_fd, F_FULLFSYNC) == 0)
        return true;
#endif
    return ::fsync(m_fd) == 0;
}

bool SysFile::close()
{
    if (m_fd < 0)
        return true;
    const int rc = ::close(m_fd);
    m_fd = -1;
    // After EINTR the descriptor is gone on Linux, and the data was synced.
    return rc == 0 || errno == EINTR;
}

void SysFile::copyPermissionsFrom(const QString &path)
{
    struct stat st;
    if (::stat(native(path).constData(), &st) == 0)
        ::fchmod(m_fd, st.st_mode & 07777);
}

bool replaceFile(const QString &from, const QString &to)
{
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

void removeFile(const QString &path)
{
    ::unlink(native(path).constData());
}

void syncFolder(const QString &dir)
{
    // Makes the rename itself durable; a file system that cannot sync a
    // folder has nothing to add.
    const int fd = ::open(native(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#endif

// The file a path names once links are followed (as the system does when it
// opens it), even when that file does not exist yet.
QString followLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// A new file in the same folder, so that the rename over the target cannot
// cross file systems.
bool createBeside(const QString &target, SysFile *file, QString *tempPath)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString name = target + QLatin1Char('.');
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        if (file->createNew(name)) {
            *tempPath = name;
            return true;
        }
        if (QFileInfo::exists(name))
            continue; // taken by chance: another name
        return false;
    }
    return false;
}

} // namespace

WholeFileResult writeWholeFile(const QString &path, const QByteArray &bytes, WholeFileInPlace inPlace)
{
    const QString target = followLinks(path);
    const QFileInfo existing(target);
    if (existing.exists() && !existing.isWritable())
        return WholeFileResult::CannotCreate;

    SysFile temp;
    QString tempPath;
    if (createBeside(target, &temp, &tempPath)) {
        if (existing.exists())
            temp.copyPermissionsFrom(target);
        if (!temp.writeAll(bytes) || !temp.sync() || !temp.close()) {
            temp.close();
            removeFile(tempPath);
            return WholeFileResult::WriteFailed;
        }
        if (!replaceFile(tempPath, target)) {
            removeFile(tempPath);
            return WholeFileResult::CannotCreate;
        }
        syncFolder(existing.absolutePath());
        return WholeFileResult::Written;
    }
    if (inPlace == WholeFileInPlace::Refused)
        return WholeFileResult::CannotCreate;

    // No new file can be made beside it: write over the file itself. The
    // space is reserved first, so that a full disk stops the write before it
    // has changed anything.
    SysFile file;
    if (!file.openToOverwrite(target))
        return WholeFileResult::CannotCreate;
    if (!file.reserve(bytes.size()) || !file.writeAll(bytes) || !file.truncate(bytes.size()) || !file.sync()
        || !file.close()) {
        file.close();
        if (!existing.exists())
            removeFile(target);
        return WholeFileResult::WriteFailed;
    }
    return WholeFileResult::Written;
}
