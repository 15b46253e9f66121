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

// Over a period (the grid of a chosen period): a fact is known when at least
// this share of its answers were right, and quick unless the median time of
// its typed answers is over QuickMs (no known time is no sign of slowness).
constexpr int KnownPercent = 90;
constexpr int QuickMs = 3000;
// Now (the grid of 「いま」 and the weak facts): each fact by its last few
// answers. Not known when less than RecentPercent of them were right (two
// wrong of five), slow when their median time is over QuickMs. A looser rule
// than over a period, so that one slip does not make a fact weak. A fact is
// listed as weak only once it has at least WeakMinAnswers answers.
constexpr int RecentAnswers = 5;
constexpr int RecentPercent = 80;
constexpr int WeakMinAnswers = 3;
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

enum class Level { None, Quick, Slow, NotKnown };
// Which rule a grid follows: over the answers of a period, or each fact by its
// last RecentAnswers answers.
enum class Rule { Period, Recent };
// Over QuickMs as the report shows times, in tenths of a second: 3.04 s is
// "3.0秒" and still quick.
inline bool slowerThanQuick(int medianMs) { return (medianMs + 50) / 100 > QuickMs / 100; }
Level levelOf(const Tally &tally, Rule rule = Rule::Period);

inline int factIndex(int dan, int kake) { return (dan - 1) * 9 + (kake - 1); }

struct Summary {
    Rule rule = Rule::Period;
    std::array<Tally, 81> facts; // factIndex order
    std::array<Tally, 9> rows;   // 1の段 .. 9の段
    Tally all;
    QDate firstDay; // of the answers in the period; invalid when none
    QDate lastDay;
};
// Every answer of the period.
Summary summarize(const History &history, const Period &period);
// 「いま」: each fact by its last RecentAnswers answers made on or before
// `upTo` (all of them when invalid); a row and the whole table by those
// answers of their facts put together. firstDay and lastDay span the answers
// taken.
Summary summarizeRecent(const History &history, const QDate &upTo = QDate());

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
    int days = 0; // with answers
    qint64 spentMs = 0;
};
// The weeks (Monday to Sunday) of `days`, newest first, at most `count`.
std::vector<WeekTally> weekTallies(const std::vector<DayTally> &days, int count);

struct WeakFact {
    int dan;
    int kake;
    Tally recent;  // over its last RecentAnswers answers
    bool slips;    // less than RecentPercent right
    bool slow;     // median over QuickMs
    bool reverseOfPrevious; // kake × dan of the fact before it in the list
};
// The facts with at least WeakMinAnswers answers that are still weak, judged
// by their last answers within the period (the whole history by default), the
// most often wrong first, then the slowest; a fact whose reverse (7 × 3 for
// 3 × 7) is weak too is followed by it.
std::vector<WeakFact> weakFacts(const History &history, const Period &period = Period());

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

// The Monday of the week (Monday to Sunday) of `day`.
inline QDate weekStart(const QDate &day) { return day.addDays(1 - day.dayOfWeek()); }

// The weak facts of a period from each fact's last RecentAnswers answers
// within it (in the order they were given), as weakFacts(history, period)
// gives them: it looks at no answer of a fact but those.
std::vector<WeakFact> weakFactsOf(std::vector<HistoryAnswer> lastAnswers);
