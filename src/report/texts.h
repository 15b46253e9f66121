// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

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
// A share of right answers as a number, without "%": whole percent, except
// within one point below a line a mark turns on (KnownPercent, 100, and
// above 0), where it is cut to one decimal: 89.62 % is "90" beside a line
// at 80, but 79.96 % is "79.9", never "80". Empty for no answers. The
// report and the class CSV show shares only through this.
QString share(int right, int answers);
QString percent(const Tally &tally);        // "95%", share() with "%"; "—" for none
QString count(int n);                       // "1,234回"
QString date(const QDate &day);             // "2026年12月15日（火）"
QString shortDate(const QDate &day);        // "12月15日（火）"
QString clock(qint64 t, int offset);        // "9:05"
QString fact(int dan, int kake);            // "7×8＝56"
QString rowName(int dan);                   // "7の段"
QString modeName(JournalMode mode);         // 練習, テスト, ランダム, ×なおし
QString levelName(Level level);             // for the legend: "すらすら"
QString levelMark(Level level);             // ◎ ○ △, so that a grey print still tells them apart
QColor levelColor(Level level);
// A fact's cell: its mark, how many of its last answers were right of how
// many ("◎ 4/5"), and their median time.
QString factCell(const Tally &tally);
// A row's or a child's cell in the class view: the mark and the share.
QString cell(const Tally &tally);
QString factToolTip(int dan, int kake, const Tally &tally);
// Why a fact is on the list of weak facts: "7×8＝56　まちがいが多い（さいごの5回で正解2回）".
QString weakLine(const WeakFact &weak);
// How many facts of a row are すらすら now against before: "7の段　すらすら 3 → 6";
// a dash where the row had no answers then.
QString trendLine(int dan, const LevelCounts &before, const LevelCounts &now);
// The headline: "81のうち すらすら 52（先週より＋6）"; `weekAgo` < 0 leaves the
// comparison out.
QString headline(const LevelCounts &counts, int weekAgo);
// The other levels under it: "ゆっくり 3・まだあやふや 5・まだたりない 10・まだ答えていない 11".
QString headlineRest(const LevelCounts &counts);
// The すらすら facts at the end of each week: "11/29 30 → 12/6 38 → 12/13 46".
QString quickTrend(const std::vector<QuickCount> &weeks);
// What to practise next, in words a parent can act on.
QString nextStep(const NextStep &step);
// When there are no weak facts: why that is not yet good news, or that it is.
QString noWeakFacts(const LevelCounts &counts);
QString periodLine(const Summary &summary); // what the chosen period holds
// What 「いま」 shows: each fact's last answers, and the days of the charts.
QString nowLine(const Summary &recent, const Period &days);
// The one rule for the marks, said on screen and on paper.
QString levelRule();
// Which answers the table, the weak facts and the headline are of: all up
// to today (「いま」), or those of the chosen days.
QString tablePeriod(const Period &period);
QString weakRule();
// The comparison: the picture `days` before against now, of the same answers.
QString trendRule(const Period &table);
// Why there is no comparison: the period is shorter than TrendDays.
QString noTrend();
QString timeRule();
// A week of the practice list: "12月7日（月）からの1週間　20分（練習した日 1日）",
// or the days it covers when the period cuts it.
QString weekLine(const WeekTally &week);
// Whether `name` (a history's) is a child's, not the file name of one of the
// program's own journals ("journal", "journal-3").
bool namesAChild(const QString &name);
// The report of a child named `name` (empty, or "journal"/"journal-N" for a
// journal file of the program's own without a child's name).
QString heading(const QString &name);
// "作成日 2026年12月15日（火）": the day a printout or file was made.
QString madeOn(const QDate &day);
// What a journal that could not be read shows instead of its answers.
QString unreadable(const History &history);

} // namespace ReportText
