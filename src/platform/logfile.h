// Writing the record log to RecLog.txt: Shift-JIS (code page 932), CR LF after
// every line, replaced whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The bytes of the file for these lines.
QByteArray encodeRecLog(const QStringList &lines);

// Writes the file; on failure returns false and sets *error to the text of the
// standard error box ("ファイル %s を作成できません" or "ストリームへの書き込みエラー").
// A failed write leaves an earlier file as it was.
bool writeRecLog(const QString &path, const QStringList &lines, QString *error);
