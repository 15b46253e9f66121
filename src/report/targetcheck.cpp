#include "report/targetcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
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

bool isSqlite(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

QString refusedTarget(const QString &target, const QStringList &reading)
{
    const QString shown = QDir::toNativeSeparators(target);
    if (!QFileInfo::exists(target))
        return QString();
    for (const QString &journal : reading) {
        if (sameFile(target, journal))
            return QStringLiteral("%1 は読んでいるきろくそのものです。書き出すと、きろくが消えてしまいます").arg(shown);
        for (const char *side : {"-wal", "-shm", "-journal"}) {
            if (sameFile(target, journal + QLatin1String(side)))
                return QStringLiteral("%1 はきろくの一部です。書き出すと、きろくがこわれてしまいます").arg(shown);
        }
    }
    if (isSqlite(target))
        return QStringLiteral("%1 はきろく（SQLite のデータベース）です。上書きすると、きろくが消えてしまいます").arg(shown);
    return QString();
}
