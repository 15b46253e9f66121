#include "platform/logfile.h"

#include <QSaveFile>
#include <QStringEncoder>

QByteArray encodeRecLog(const QStringList &lines)
{
    // ICU's "windows-31j" is code page 932, the Japanese Windows character set.
    QStringEncoder encoder("windows-31j");
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += encoder.encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool writeRecLog(const QString &path, const QStringList &lines, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("ファイル %1 を作成できません").arg(path);
        return false;
    }
    const QByteArray bytes = encodeRecLog(lines);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        *error = QStringLiteral("ストリームへの書き込みエラー");
        return false;
    }
    return true;
}
