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
QString minutes(qint64 ms);                 // "12分"; "1時間5分"; "0分" for less than half a minute
QString percent(const Tally &tally);        // "95%"; "—" for none
QString count(int n);                       // "1,234回"
QString date(const QDate &day);             // "2026年12月15日（火）"
QString shortDate(const QDate &day);        // "12月15日（火）"
QString clock(qint64 t, int offset);        // "9:05"
QString fact(int dan, int kake);            // "7×8＝56"
QString rowName(int dan);                   // "7の段"
QString modeName(JournalMode mode);         // 練習, テスト, ランダム, ×なおし
QString levelName(Level level, Rule rule = Rule::Period); // for the legend
QString levelMark(Level level);             // ◎ ○ △, so that a grey print still tells them apart
QColor levelColor(Level level);
QString cell(const Tally &tally, Rule rule = Rule::Period); // the two lines in a grid cell
QString factToolTip(int dan, int kake, const Tally &tally, Rule rule = Rule::Period);
// Why a fact is on the list of weak facts: "7×8＝56　まちがいが多い（さいごの5回で正解2回）".
QString weakLine(const WeakFact &weak);
// How a row of the table went from `before` to `now`: "7の段　△→◎".
QString trendLine(int dan, Level before, Level now);
QString periodLine(const Summary &summary); // what the chosen period holds
// What 「いま」 shows: each fact's last answers, and the days of the charts.
QString nowLine(const Summary &recent, const Period &days);
// The rule each part of the report follows, said on screen and on paper.
QString gridRule(Rule rule);
QString weakRule();
QString trendRule();
QString timeRule();
// The report of a child named `name` (empty, or "journal" for the program's own journal).
QString heading(const QString &name);
// What a journal that could not be read shows instead of its answers.
QString unreadable(const History &history);

} // namespace ReportText
