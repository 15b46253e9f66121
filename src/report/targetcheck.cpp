// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/targetcheck.h"

#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPrinter>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The same file on disk: by its resolved path, or, for a hard link, by its
// device and inode.
bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && ca == cb)
        return true;
#ifdef Q_OS_UNIX
    struct stat sa, sb;
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
    return false;
}

// Only ever called on a plain file; opened without waiting all the same, in
// case it was swapped for a pipe since it was looked at.
bool isSqlite(const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[16];
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n == 16 && QByteArray(head, 16) == QByteArray("SQLite format 3\0", 16);
#else
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
#endif
}

} // namespace

QString refusedTarget(const QString &target, const QStringList &reading)
{
    const QString shown = QDir::toNativeSeparators(target);
    // Looked at, never opened: what the name leads to, a link followed.
    const QFileInfo link(target);
    if (!link.exists() && !link.isSymLink())
        return QString();
    if (!link.exists())
        return QStringLiteral("%1 は、どこにもつながっていないリンクです").arg(shown);
    if (link.isDir())
        return QStringLiteral("%1 はフォルダです").arg(shown);
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QStringLiteral("%1 はふつうのファイルではありません（装置やパイプなど）。上書きできません").arg(shown);
#else
    if (!link.isFile())
        return QStringLiteral("%1 はふつうのファイルではありません（装置やパイプなど）。上書きできません").arg(shown);
#endif
    for (const QString &journal : reading) {
        if (sameFile(target, journal))
            return QStringLiteral("%1 は読んでいるきろくそのものです。書き出すと、きろくが消えてしまいます").arg(shown);
        for (const char *side : {"-wal", "-shm", "-journal", "-queue"}) {
            if (sameFile(target, journal + QLatin1String(side)))
                return QStringLiteral("%1 はきろくの一部です。書き出すと、きろくがこわれてしまいます").arg(shown);
        }
    }
    if (isSqlite(target))
        return QStringLiteral("%1 はきろく（SQLite のデータベース）です。上書きすると、きろくが消えてしまいます").arg(shown);
    return QString();
}

QString writeTarget(const QString &target, const QStringList &reading, const QByteArray &bytes)
{
    const QString refused = refusedTarget(target, reading);
    if (!refused.isEmpty())
        return refused;
    const QString shown = QDir::toNativeSeparators(target);
    switch (writeWholeFile(target, bytes)) {
    case WholeFileResult::Written:
        return QString();
    case WholeFileResult::CannotCreate:
        return QStringLiteral("ファイル %1 を作成できません").arg(shown);
    case WholeFileResult::WriteFailed:
        break;
    }
    return QStringLiteral("ファイル %1 に書き込めません（ディスクがいっぱいか、書き込めない場所です）").arg(shown);
}

QString refusedPrintTarget(QPrinter *printer, const QStringList &reading)
{
    // The preview draws its pages through an engine of pictures, whatever
    // file the printer names; only a real print writes that file.
    const QPaintEngine *engine = printer->paintEngine();
    if (engine && engine->type() == QPaintEngine::Picture)
        return QString();
    const QString file = printer->outputFileName();
    return file.isEmpty() ? QString() : refusedTarget(file, reading);
}
