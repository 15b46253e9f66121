// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing the record log to RecLog.txt: Shift-JIS (code page 932), CR LF after
// every line, replaced whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The character set of the file: code page 932, the Japanese Windows one.
extern const char *const RecLogEncoding; // "windows-31j"

// The bytes of the file for these lines. A character that code page 932 does
// not have (a date written in another script) becomes "?", as Windows writes
// it. False when the encoder is missing or is not code page 932; the file
// must not be written then.
bool encodeRecLog(const QStringList &lines, QByteArray *bytes, const char *encoding = RecLogEncoding);

// Writes the file; on failure returns false and sets *error to the text of the
// standard error box ("ファイル %s を作成できません" or "ストリームへの書き込みエラー").
// A failed write leaves an earlier file as it was. A link named RecLog.txt is
// followed: the file it points to is replaced, the link stays.
bool writeRecLog(const QString &path, const QStringList &lines, QString *error,
                 const char *encoding = RecLogEncoding);
