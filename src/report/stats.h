// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the report shows, worked out from a history: no widgets, so that each
// rule (what counts as known, as quick, as weak) is in one place and tested
// without a window.
//
// An answer whose time is not known (the journal holds no time for it: the
// question shown when the program started, before the child's first action)
// counts as given, right or wrong, but adds nothing to any time: not to a
// median, not to the time practised.
#pragma once

#include "journal/history.h"

#include <QDate>
#include <array>
#include <vector>

// One rule for what a fact's answers say, on every page and in the class
// view. A fact is judged by its last JudgedAnswers answers (those of the
// page's period):
//   △ まだあやふや  two or more of them not right
//   まだたりない    fewer than JudgedAnswers, at most one of them not right:
//                  too few to tell
//   ◎ すらすら      the rest, with a median time to answer of QuickMs or less
//   ○ ゆっくり      the rest, slower
// and a fact is にがて (weak) when it is △ or ○. Over more answers than that
// (a row's, or a period's in the class view) the same share: less than
// KnownPercent right is △.
constexpr int JudgedAnswers = 5;
constexpr int KnownPercent = 80;
constexpr int QuickMs = 3000;
// The picture of 「いま」 is compared with the one this many days before, and
// its charts and sessions cover as many days up to today.
constexpr int TrendDays = 14;

// A span of calendar days, both ends included; an invalid end is open.
struct Period {
    QDate from;
    QDate to;
    bool contains(const QDate &day) const
    {
        return (!from.isValid() || day >= from) && (!to.isValid() || day <= to);
    }
    bool operator==(const Period &o) const { return from == o.from && to == o.to; }
};

struct Tally {
    int answers = 0;  // right, wrong and shown
    int right = 0;
    int medianMs = -1; // of the typed answers (right or wrong) with a known time; -1 when none
    qint64 spentMs = 0; // the known times of all answers put together: the time practised
    int percentRight() const { return answers ? (right * 100 + answers / 2) / answers : 0; }
};

// None: never answered. TooFew comes last so that the others keep their
// numbers (they are stored as ints in the views' items).
enum class Level { None, Quick, Slow, NotKnown, TooFew };
// Over QuickMs as the report shows times, in tenths of a second: 3.04 s is
// "3.0秒" and still quick.
inline bool slowerThanQuick(int medianMs) { return (medianMs + 50) / 100 > QuickMs / 100; }
// The rule above, over a fact's answers taken (or a row's put together).
Level levelOf(const Tally &tally);
// The two reasons a fact is weak: too many not right (まちがいが多い) and
// slow (時間がかかる; no known time is no sign of slowness). A fact too few
// answers cannot slip yet.
bool slips(const Tally &tally);
bool slow(const Tally &tally);

inline int factIndex(int dan, int kake) { return (dan - 1) * 9 + (kake - 1); }

struct Summary {
    std::array<Tally, 81> facts; // factIndex order
    std::array<Tally, 9> rows;   // 1の段 .. 9の段
    Tally all;
    QDate firstDay; // of the answers in the period; invalid when none
    QDate lastDay;
};
// Every answer of the period.
Summary summarize(const History &history, const Period &period);
// The picture a page judges facts by: each fact by its last JudgedAnswers
// answers made within the period (everything when its ends are open); a row
// and the whole table by those answers of their facts put together.
Summary summarizeRecent(const History &history, const Period &period = Period());

// How many of the 81 facts (or of a row's nine) are at each level.
struct LevelCounts {
    std::array<int, 5> n{}; // by Level
    int operator[](Level level) const { return n[std::size_t(level)]; }
};
LevelCounts levelCounts(const Summary &picture);
LevelCounts rowCounts(const Summary &picture, int dan);

// Monday of the week of `day`: weeks run from Monday to Sunday.
QDate weekStart(const QDate &day);

// The first and the last day with answers, whatever order they were stored
// in (a clock set back stores later answers with earlier days); invalid when
// there are none.
struct DaySpan {
    QDate first;
    QDate last;
};
DaySpan answerDays(const History &history);

struct DayTally {
    QDate day;
    Tally tally;
};
// The days of the period on which there were answers, oldest first.
std::vector<DayTally> dayTallies(const History &history, const Period &period);
// The days in a row with answers up to `today`; a day not yet practised today
// does not break it (it counts from yesterday then). 0 when neither day has any.
int daysInARow(const std::vector<DayTally> &days, const QDate &today);

struct WeekTally {
    QDate monday;
    QDate first; // the days of the week that were counted: all seven, or
    QDate last;  // those the span covers
    int days = 0; // with answers
    qint64 spentMs = 0;
    bool whole() const { return first == monday && last == monday.addDays(6); }
};
// The weeks (Monday to Sunday) that the days from `first` to `last` touch,
// newest first, at most `count`, each with the days of it within that span
// and the answers of `days` on them.
std::vector<WeekTally> weekTallies(const std::vector<DayTally> &days, const QDate &first, const QDate &last,
                                   int count);

struct WeakFact {
    int dan;
    int kake;
    Tally recent;  // over its last JudgedAnswers answers
    bool slips;    // two or more of them not right
    bool slow;     // median over QuickMs
    bool reverseOfPrevious; // kake × dan of the fact before it in the list
};
// The facts of a picture that are weak (△ or ○), the most often wrong first,
// then the slowest; a fact whose reverse (7 × 3 for 3 × 7) is weak too is
// followed by it.
std::vector<WeakFact> weakFacts(const Summary &picture);
// The same for the picture of a period (the whole history by default).
std::vector<WeakFact> weakFacts(const History &history, const Period &period = Period());

// What to practise next, one step a parent can act on, from the picture and
// its weak facts: the worst weak fact (with its reverse when that is weak
// too), else the first row with facts never answered, else more answers
// where there are too few; Keep when every fact is すらすら.
struct NextStep {
    enum Kind { Begin, Slips, Slow, Untried, TooFew, Keep };
    Kind kind = Begin;
    int dan = 0;  // Slips, Slow: the fact; Untried: the row
    int kake = 0;
    bool withReverse = false; // kake × dan is weak too
};
NextStep nextStep(const Summary &picture, const std::vector<WeakFact> &weak);

// The number of すらすら facts at the end of each week (each Sunday) before
// `period`'s last day that lies within the period, the newest `weeks` of
// them, oldest first; each picture as summarizeRecent gives it for the
// period cut at that day.
struct QuickCount {
    QDate day;
    int quick = 0;
};
std::vector<QuickCount> quickByWeek(const History &history, const Period &period, int weeks);

// One sitting at the program, from its start to its end, with the test runs
// and redos in it and the answers given outside them ("free" practice).
struct SessionPart {
    JournalMode mode;
    qint64 start;
    qint64 end;
    int offset;
    Tally tally;
};
struct Session {
    qint64 start;
    qint64 end;     // the end mark, or the last answer when there was none
    int offset;
    int firstAnswer; // indices into History::answers, [firstAnswer, endAnswer)
    int endAnswer;
    bool ended;     // false: the program was stopped without closing it
    Tally tally;
    Tally practice; // the answers outside test runs and redos
    // In the order they began. A redo started before its run ended (the
    // drill's ×なおし after a test) is a part of its own: the run keeps the
    // answers outside its redos.
    std::vector<SessionPart> parts;
    QDate day() const { return journalDay(start, offset); }
};
// The sessions with answers that started within the period, oldest first.
std::vector<Session> sessions(const History &history, const Period &period);

// Median of the typed answers' times in [begin, end) of `history`, with the
// tallies of right and all answers.
Tally tallyOf(const History &history, int begin, int end);

// The time an answer adds to the time practised: its time on screen (counted
// only while the child could see it and act), nothing when that is not known
// or longer than BreakMs (the window left open while the child was away).
constexpr int BreakMs = 2 * 60 * 1000;
inline qint64 practiceMs(const HistoryAnswer &a) { return a.ms >= 0 && a.ms <= BreakMs ? a.ms : 0; }
// How long the child practised within the period, in ms: the same time
// practised as each day's (Tally::spentMs).
qint64 practisedMs(const History &history, const Period &period);

// ---------------------------------------------------------------------------
// The rules above applied to figures kept without the whole history: the
// class view reads each child's journal into a Summary and each fact's last
// answers (src/classroom/childtally.h) and takes its words from here.

// The weak facts of a period from each fact's last JudgedAnswers answers
// within it (in the order they were given), as weakFacts(history, period)
// gives them: it looks at no answer of a fact but those.
std::vector<WeakFact> weakFactsOf(std::vector<HistoryAnswer> lastAnswers);
