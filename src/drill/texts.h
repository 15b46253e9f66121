// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts the drill shows and logs: readings, record lines, clocks.
#pragma once

#include "drill/drillstate.h"

#include <QLocale>

// The reading with one blank after every character ("にさん" -> "に さ ん ").
QString Sep_Yomi(const QString &s);

// Panel1 while a question is posed, and while its answer is shown.
QString questionReading(int q);
QString answerReading(int q);

// Record line of question q with the digits typed, without its mark; recNo is
// the number the line carries.
QString recordLine(int recNo, int q, const QString &typed);

// The locale of the date and time texts: the system's time locale, as
// LC_ALL, LC_TIME and LANG name it; the C locale when none is set.
QLocale timeLocale();

// The locale's short date, a blank and the locale's medium time style (the
// time of day with seconds, no time zone: ja "2026/12/15 5:46:43"); only the
// date at exactly 0:00:00.
QString dateTimeText(const QDateTime &t, const QLocale &locale = timeLocale());

// "%d 時間 %d 分 %d 秒" of a difference in milliseconds: sign and whole days
// dropped, remaining milliseconds truncated.
QString elapsedText(qint64 ms);

// Time-stamped lines of the record log.
QString startLine(const QString &stamp);  // "%s [スタート]"
QString runBeginLine(const QString &stamp); // "%s [テ開始]"
QString runEndLine(const QString &stamp); // "%s [テ終了]"
QString redoLine(const QString &stamp); // "%s [×なおし]"
QString endLine(const QString &stamp); // "%s [エンド]"

// Marks appended to a record line.
extern const char *const RightMark; // "○"
extern const char *const WrongMark; // "×"
extern const char *const ShownMark; // "□"
