// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/logfile.h"

#include "platform/wholefile.h"

#include <QStringEncoder>

const char *const RecLogEncoding = "windows-31j";

// One line, with "?" for each character the encoder cannot map.
static QByteArray encodeLine(const QString &line, const char *encoding)
{
    QStringEncoder encoder(encoding);
    QByteArray bytes = encoder.encode(line);
    if (!encoder.hasError())
        return bytes;
    bytes.clear();
    for (int i = 0; i < line.size();) {
        const int n = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        QStringEncoder one(encoding);
        const QByteArray b = one.encode(QStringView(line).mid(i, n));
        bytes += one.hasError() || b.isEmpty() ? QByteArray("?") : b;
        i += n;
    }
    return bytes;
}

bool encodeRecLog(const QStringList &lines, QByteArray *bytes, const char *encoding)
{
    // A Qt built without ICU has no code page 932: the file would hold bare
    // CR LFs. The program's own marks show that the encoder is the right one.
    QStringEncoder probe(encoding);
    if (!probe.isValid())
        return false;
    const QByteArray marks = probe.encode(QStringLiteral("\u25CB\u00D7\u25A1"));
    if (probe.hasError() || marks != QByteArray("\x81\x9B\x81\x7E\x81\xA0"))
        return false;

    bytes->clear();
    for (const QString &line : lines) {
        *bytes += encodeLine(line, encoding);
        *bytes += "\r\n";
    }
    return true;
}

bool writeRecLog(const QString &path, const QStringList &lines, QString *error, const char *encoding)
{
    QByteArray bytes;
    if (!encodeRecLog(lines, &bytes, encoding)) {
        *error = QStringLiteral("ストリームへの書き込みエラー");
        return false;
    }
    switch (writeWholeFile(path, bytes)) {
    case WholeFileResult::Written:
        return true;
    case WholeFileResult::CannotCreate:
        *error = QStringLiteral("ファイル %1 を作成できません").arg(path);
        return false;
    case WholeFileResult::WriteFailed:
        break;
    }
    *error = QStringLiteral("ストリームへの書き込みエラー");
    return false;
}
