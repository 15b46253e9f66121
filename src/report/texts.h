// The report's words and number formats, in one place: plain Japanese for a
// parent, the same in the window, on paper and in the classroom table.
#pragma once

#include "journal/journal.h"
#include "report/stats.h"

#include <QColor>
#include <QDate>
#include <QString>

namespace ReportText {

extern const char *const Title; // "九九のきろく"

QString seconds(int ms);                    // "2.1秒"; "—" for none
QString percent(const Tally &tally);        // "95%"; "—" for none
QString count(int n);                       // "1,234回"
QString date(const QDate &day);             // "2026年12月15日（火）"
QString clock(qint64 t, int offset);        // "9:05"
QString fact(int dan, int kake);            // "7×8＝56"
QString rowName(int dan);                   // "7の段"
QString modeName(JournalMode mode);         // れんしゅう, テスト, ランダム, ×なおし
QString levelName(Level level);             // for the legend
QString levelMark(Level level);             // ◎ ○ △, so that a grey print still tells them apart
QColor levelColor(Level level);
QString cell(const Tally &tally);           // the two lines in a grid cell
QString factToolTip(int dan, int kake, const Tally &tally);
QString weakLine(const WeakFact &weak);
QString periodLine(const Summary &summary); // what the chosen period holds

} // namespace ReportText
