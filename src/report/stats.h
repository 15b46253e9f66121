// What the report shows, worked out from a history: no widgets, so that each
// rule (what counts as known, as quick, as weak) is in one place and tested
// without a window.
#pragma once

#include "journal/history.h"

#include <QDate>
#include <array>
#include <vector>

// A fact is known when at least this share of its answers were right, and
// quick when, in addition, half of its typed answers came within QuickMs.
constexpr int KnownPercent = 90;
constexpr int QuickMs = 3000;
// A fact is still weak when, over its last few answers, less than WeakPercent
// were right (two wrong of five), or their median time is over QuickMs. A
// looser rule than for the grid, so that one slip does not put a fact on the
// list.
constexpr int RecentAnswers = 5;
constexpr int WeakPercent = 80;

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
    int medianMs = -1; // of the typed answers (right or wrong); -1 when none
    int percentRight() const { return answers ? (right * 100 + answers / 2) / answers : 0; }
};

enum class Level { None, Quick, Slow, NotKnown };
// Over QuickMs as the report shows times, in tenths of a second: 3.04 s is
// "3.0秒" and still quick.
inline bool slowerThanQuick(int medianMs) { return (medianMs + 50) / 100 > QuickMs / 100; }
Level levelOf(const Tally &tally);

inline int factIndex(int dan, int kake) { return (dan - 1) * 9 + (kake - 1); }

struct Summary {
    std::array<Tally, 81> facts; // factIndex order
    std::array<Tally, 9> rows;   // 1の段 .. 9の段
    Tally all;
    QDate firstDay; // of the answers in the period; invalid when none
    QDate lastDay;
};
Summary summarize(const History &history, const Period &period);

struct DayTally {
    QDate day;
    Tally tally;
};
// The days of the period on which there were answers, oldest first.
std::vector<DayTally> dayTallies(const History &history, const Period &period);

struct WeakFact {
    int dan;
    int kake;
    Tally recent; // over its last RecentAnswers answers
};
// The facts still weak, judged by their last answers within the period (the
// whole history by default), the most often wrong first, then the slowest.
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
    std::vector<SessionPart> parts;
    QDate day() const { return journalDay(start, offset); }
};
// The sessions with answers that started within the period, oldest first.
std::vector<Session> sessions(const History &history, const Period &period);

// Median of the typed answers' times in [begin, end) of `history`, with the
// tallies of right and all answers.
Tally tallyOf(const History &history, int begin, int end);

// How long the child practised within the period, in ms: the time from each
// answer to the next, and each first answer's own time on screen, leaving out
// pauses of more than BreakMs (the window left open while the child was away).
constexpr int BreakMs = 2 * 60 * 1000;
qint64 practisedMs(const History &history, const Period &period);
