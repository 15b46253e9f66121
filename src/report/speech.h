// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says of the report, in words a Japanese voice can
// say: kana, ASCII digits and blanks, with 、 and 。 for pauses. Speech
// synthesisers such as espeak-ng cannot read kanji, say nothing for the
// full-width ×, ＝, ◎ or ・, read "2.1" as "2 1" and "%" in English, so each
// text the report shows has its spoken form here, the same figures in the
// same order. Names of children are said as given (see heading()).
#pragma once

#include "journal/journal.h"
#include "report/stats.h"

#include <QDate>
#include <QString>

namespace ReportSpeech {

extern const char *const Title; // "くくの きろく"

QString seconds(int ms);              // "2 てん 1 びょう"; "じかんは わからない" for none
QString minutes(qint64 ms);           // "12 ふん", "1 じかん 5 ふん"
QString percent(const Tally &tally);  // "79 てん 6 パーセント"
QString count(int n);                 // "1234 かい"
QString date(const QDate &day);       // "2026ねん 12がつ 15にち かようび"
QString shortDate(const QDate &day);  // "12がつ 15にち かようび"
QString clock(qint64 t, int offset);  // "9じ 5ふん"
QString fact(int dan, int kake);      // "7 かける 8"
QString rowName(int dan);             // "7 のだん"
QString columnName(int kake);         // "かける 7"
QString modeName(JournalMode mode);   // "れんしゅう", "テスト", "ランダム", "ばつなおし"
QString levelName(Level level);       // "すらすら", "まだ あやふや" ...
// A fact's cell of the table: "7 かける 8、まだ あやふや、さいごの 5かいで
// せいかい 2かい、6 てん 0 びょう".
QString factCell(int dan, int kake, const Tally &tally);
QString weakLine(const WeakFact &weak);
QString trendLine(int dan, const LevelCounts &before, const LevelCounts &now);
QString headline(const LevelCounts &counts, int weekAgo);
QString headlineRest(const LevelCounts &counts);
QString quickTrend(const std::vector<QuickCount> &weeks);
QString nextStep(const NextStep &step);
QString noWeakFacts(const LevelCounts &counts);
QString periodLine(const Summary &summary);
QString nowLine(const Summary &recent, const Period &days);
QString levelRule();
QString tablePeriod(const Period &period);
QString weakRule();
QString trendRule(const Period &table);
QString noTrend();
QString timeRule();
QString weekLine(const WeekTally &week);
// A day of the practice calendar: "12がつ 15にち かようび、12 ふん、こたえ 30かい",
// or "れんしゅう なし".
QString calendarDay(const QDate &day, const Tally &tally);
// The report's heading with the child's name, said as the name is written
// (a name in kanji needs its reading, which the settings file may hold).
QString heading(const QString &name);
QString madeOn(const QDate &day);

} // namespace ReportSpeech
