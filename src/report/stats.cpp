// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/stats.h"

#include "journal/schema.h"

#include <algorithm>
#include <map>

namespace {

// The median of `ms`, which it reorders; the mean of the two middle values of
// an even count (the lower one is the largest below the upper one, which
// nth_element puts in its place).
int median(std::vector<int> &ms)
{
    if (ms.empty())
        return -1;
    const auto mid = ms.begin() + ms.size() / 2;
    std::nth_element(ms.begin(), mid, ms.end());
    if (ms.size() % 2)
        return *mid;
    const int below = *std::max_element(ms.begin(), mid);
    return int((qint64(below) + *mid) / 2);
}

// Counts answers and gathers the known times of typed answers, then settles
// the median.
struct Counter {
    Tally tally;
    std::vector<int> ms;
    void add(const HistoryAnswer &a)
    {
        ++tally.answers;
        if (a.right())
            ++tally.right;
        if (a.ms < 0)
            return;
        tally.spentMs += practiceMs(a);
        if (a.result != JournalResult::Shown)
            ms.push_back(a.ms);
    }
    void addRange(const History &history, int begin, int end)
    {
        for (int i = begin; i < end; ++i)
            add(history.answers[std::size_t(i)]);
    }
    void merge(const Counter &other)
    {
        tally.answers += other.tally.answers;
        tally.right += other.tally.right;
        tally.spentMs += other.tally.spentMs;
        ms.insert(ms.end(), other.ms.begin(), other.ms.end());
    }
    Tally settle()
    {
        tally.medianMs = median(ms);
        return tally;
    }
};

// The local day of each answer in turn. Days change rarely from one answer
// to the next, so each is made a date only once: next() is true when an
// answer falls on another day than the one before it, which day() then gives.
class Days {
public:
    bool next(const HistoryAnswer &a)
    {
        const qint64 number = journalDayNumber(a.t, a.offset);
        if (number == m_number && m_day.isValid())
            return false;
        m_number = number;
        m_day = journalDay(a.t, a.offset);
        return true;
    }
    QDate day() const { return m_day; }

private:
    QDate m_day;
    qint64 m_number = 0;
};

// The last JudgedAnswers answers of each fact made within the period, found
// from the end backwards.
std::array<Counter, 81> recentCounters(const History &history, const Period &period)
{
    std::array<Counter, 81> recent;
    int full = 0;
    const bool everything = !period.from.isValid() && !period.to.isValid();
    Days days;
    bool taken = true;
    for (auto it = history.answers.rbegin(); it != history.answers.rend() && full < 81; ++it) {
        if (!everything && days.next(*it))
            taken = period.contains(days.day());
        if (!taken)
            continue;
        Counter &c = recent[std::size_t(factIndex(it->dan, it->kake))];
        if (c.tally.answers == JudgedAnswers)
            continue;
        c.add(*it);
        if (c.tally.answers == JudgedAnswers)
            ++full;
    }
    return recent;
}

// A row's and the whole table's figures from their facts' answers put
// together.
void settleRows(std::array<Counter, 81> &facts, Summary &s)
{
    Counter all;
    for (int dan = 1; dan <= 9; ++dan) {
        Counter row;
        for (int kake = 1; kake <= 9; ++kake)
            row.merge(facts[std::size_t(factIndex(dan, kake))]);
        all.merge(row);
        s.rows[std::size_t(dan - 1)] = row.settle();
    }
    s.all = all.settle();
    for (std::size_t i = 0; i < facts.size(); ++i)
        s.facts[i] = facts[i].settle();
}

} // namespace

bool slips(const Tally &tally)
{
    // Below KnownPercent of the answers, or of JudgedAnswers while there are
    // fewer: two not right of a fact's first answers already make it △,
    // whatever the next answers are.
    const int notRight = tally.answers - tally.right;
    return notRight * 100 > (100 - KnownPercent) * std::max(tally.answers, JudgedAnswers);
}

bool slow(const Tally &tally) { return tally.medianMs >= 0 && slowerThanQuick(tally.medianMs); }

Level levelOf(const Tally &tally)
{
    if (tally.answers == 0)
        return Level::None;
    if (slips(tally))
        return Level::NotKnown;
    if (tally.answers < JudgedAnswers)
        return Level::TooFew;
    return slow(tally) ? Level::Slow : Level::Quick;
}

QDate weekStart(const QDate &day) { return day.addDays(1 - day.dayOfWeek()); }

Tally tallyOf(const History &history, int begin, int end)
{
    Counter c;
    c.addRange(history, begin, end);
    return c.settle();
}

Summary summarize(const History &history, const Period &period)
{
    // Only the facts gather their times; a row's and the whole period's
    // medians are taken from the facts' times put together.
    std::array<Counter, 81> facts;
    Summary s;
    const bool everything = !period.from.isValid() && !period.to.isValid();
    Days days;
    bool inPeriod = false;
    for (const HistoryAnswer &a : history.answers) {
        if (days.next(a)) {
            const QDate day = days.day();
            inPeriod = everything || period.contains(day);
            if (inPeriod) {
                if (!s.firstDay.isValid() || day < s.firstDay)
                    s.firstDay = day;
                if (!s.lastDay.isValid() || day > s.lastDay)
                    s.lastDay = day;
            }
        }
        if (inPeriod)
            facts[std::size_t(factIndex(a.dan, a.kake))].add(a);
    }
    settleRows(facts, s);
    return s;
}

Summary summarizeRecent(const History &history, const Period &period)
{
    std::array<Counter, 81> facts = recentCounters(history, period);
    Summary s;
    settleRows(facts, s);
    return s;
}

LevelCounts levelCounts(const Summary &picture)
{
    LevelCounts counts;
    for (const Tally &t : picture.facts)
        ++counts.n[std::size_t(levelOf(t))];
    return counts;
}

LevelCounts rowCounts(const Summary &picture, int dan)
{
    LevelCounts counts;
    for (int kake = 1; kake <= 9; ++kake)
        ++counts.n[std::size_t(levelOf(picture.facts[std::size_t(factIndex(dan, kake))]))];
    return counts;
}

DaySpan answerDays(const History &history)
{
    DaySpan span;
    Days days;
    for (const HistoryAnswer &a : history.answers) {
        if (!days.next(a))
            continue;
        if (!span.first.isValid() || days.day() < span.first)
            span.first = days.day();
        if (!span.last.isValid() || days.day() > span.last)
            span.last = days.day();
    }
    return span;
}

std::vector<DayTally> dayTallies(const History &history, const Period &period)
{
    std::map<QDate, Counter> perDay;
    Days days;
    Counter *counter = nullptr;
    for (const HistoryAnswer &a : history.answers) {
        if (days.next(a))
            counter = period.contains(days.day()) ? &perDay[days.day()] : nullptr;
        if (counter)
            counter->add(a);
    }
    std::vector<DayTally> out;
    out.reserve(perDay.size());
    for (auto &[d, c] : perDay)
        out.push_back(DayTally{d, c.settle()});
    return out;
}

int daysInARow(const std::vector<DayTally> &days, const QDate &today)
{
    // Newest first, from today or yesterday backwards, one day at a time.
    auto it = std::find_if(days.rbegin(), days.rend(), [&](const DayTally &d) { return d.day <= today; });
    if (it == days.rend() || it->day < today.addDays(-1))
        return 0;
    int run = 1;
    for (QDate expected = it->day.addDays(-1); ++it != days.rend() && it->day == expected; expected = expected.addDays(-1))
        ++run;
    return run;
}

std::vector<WeekTally> weekTallies(const std::vector<DayTally> &days, const QDate &first, const QDate &last,
                                   int count)
{
    std::vector<WeekTally> weeks;
    if (!first.isValid() || !last.isValid() || first > last)
        return weeks;
    for (QDate monday = weekStart(last); monday.addDays(6) >= first && int(weeks.size()) < count;
         monday = monday.addDays(-7))
        weeks.push_back(WeekTally{monday, std::max(monday, first), std::min(monday.addDays(6), last), 0, 0});
    for (const DayTally &d : days) {
        for (WeekTally &w : weeks) {
            if (d.day >= w.first && d.day <= w.last) {
                ++w.days;
                w.spentMs += d.tally.spentMs;
            }
        }
    }
    return weeks;
}

std::vector<WeakFact> weakFacts(const History &history, const Period &period)
{
    return weakFacts(summarizeRecent(history, period));
}

std::vector<WeakFact> weakFacts(const Summary &picture)
{
    std::array<WeakFact, 81> all{};
    std::vector<int> weak; // fact indices
    for (int dan = 1; dan <= 9; ++dan) {
        for (int kake = 1; kake <= 9; ++kake) {
            const int i = factIndex(dan, kake);
            const Tally &t = picture.facts[std::size_t(i)];
            const Level level = levelOf(t);
            all[std::size_t(i)] = WeakFact{dan, kake, t, level == Level::NotKnown, slow(t), false};
            if (level == Level::NotKnown || level == Level::Slow)
                weak.push_back(i);
        }
    }
    const auto worse = [&](int l, int r) {
        const Tally &a = all[std::size_t(l)].recent, &b = all[std::size_t(r)].recent;
        // Share of right answers, compared without rounding.
        const qint64 x = qint64(a.right) * b.answers, y = qint64(b.right) * a.answers;
        if (x != y)
            return x < y;
        return a.medianMs > b.medianMs;
    };
    std::stable_sort(weak.begin(), weak.end(), worse);
    std::vector<WeakFact> out;
    std::array<bool, 81> listed{};
    for (int i : weak) {
        if (listed[std::size_t(i)])
            continue;
        out.push_back(all[std::size_t(i)]);
        listed[std::size_t(i)] = true;
        const WeakFact &w = all[std::size_t(i)];
        const int reverse = factIndex(w.kake, w.dan);
        if (reverse != i && !listed[std::size_t(reverse)]
            && std::find(weak.begin(), weak.end(), reverse) != weak.end()) {
            out.push_back(all[std::size_t(reverse)]);
            out.back().reverseOfPrevious = true;
            listed[std::size_t(reverse)] = true;
        }
    }
    return out;
}

NextStep nextStep(const Summary &picture, const std::vector<WeakFact> &weak)
{
    NextStep step;
    if (picture.all.answers == 0)
        return step;
    if (!weak.empty()) {
        const WeakFact &w = weak.front();
        step.kind = w.slips ? NextStep::Slips : NextStep::Slow;
        step.dan = w.dan;
        step.kake = w.kake;
        step.withReverse = weak.size() > 1 && weak[1].reverseOfPrevious;
        return step;
    }
    for (int dan = 1; dan <= 9; ++dan) {
        if (rowCounts(picture, dan)[Level::None] > 0) {
            step.kind = NextStep::Untried;
            step.dan = dan;
            return step;
        }
    }
    step.kind = levelCounts(picture)[Level::TooFew] > 0 ? NextStep::TooFew : NextStep::Keep;
    return step;
}

std::vector<QuickCount> quickByWeek(const History &history, const Period &period, int weeks)
{
    std::vector<QuickCount> out;
    for (QDate sunday = weekStart(period.to).addDays(-1); int(out.size()) < weeks; sunday = sunday.addDays(-7)) {
        if (period.from.isValid() && sunday < period.from)
            break;
        const Summary picture = summarizeRecent(history, Period{period.from, sunday});
        if (picture.all.answers == 0)
            break; // before the first answer
        out.push_back(QuickCount{sunday, levelCounts(picture)[Level::Quick]});
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<Session> sessions(const History &history, const Period &period)
{
    std::vector<Session> all;
    const int answerCount = int(history.answers.size());
    int covered = 0; // answers already in a session
    bool open = false;
    // The run and the redo still going in the open session. A redo may begin
    // while its run goes on: the run's answers are then gathered in pieces,
    // from its begin (or the end of a redo) to the next redo (or its end).
    struct Going {
        int part = -1;  // index into the session's parts; -1: none going
        int from = -1;  // first answer of the piece being gathered; -1: paused
        Counter counter;
    };
    Going run, redo;
    const auto lastAnswerTime = [&](int end, qint64 otherwise) {
        return end > 0 ? history.answers[std::size_t(end - 1)].t : otherwise;
    };
    const auto finish = [&](Going &g, int at, qint64 t) {
        if (g.part < 0)
            return;
        if (g.from >= 0)
            g.counter.addRange(history, g.from, at);
        SessionPart &p = all.back().parts[std::size_t(g.part)];
        p.end = std::max(p.start, t);
        p.tally = g.counter.settle();
        g = Going();
    };
    const auto finishRedo = [&](int at, qint64 t) {
        finish(redo, at, t);
        if (run.part >= 0 && run.from < 0)
            run.from = at;
    };
    const auto close = [&](int endAnswer, qint64 end, bool ended) {
        Session &s = all.back();
        s.endAnswer = endAnswer;
        s.end = std::max(s.start, end);
        s.ended = ended;
        covered = endAnswer;
        open = false;
        // What was still going when the program stopped ends with the session.
        finishRedo(endAnswer, s.end);
        finish(run, endAnswer, s.end);
    };
    const auto begin = [&](qint64 t, int offset, int firstAnswer) {
        all.push_back(Session{t, t, offset, firstAnswer, firstAnswer, false, {}, {}, {}});
        open = true;
    };
    // Answers without a session around them (a journal from before sessions
    // were marked, or marks lost) make a session of their own.
    const auto loose = [&](int upTo) {
        if (upTo <= covered)
            return;
        const HistoryAnswer &first = history.answers[std::size_t(covered)];
        begin(first.t, first.offset, covered);
        close(upTo, history.answers[std::size_t(upTo - 1)].t, false);
    };
    const auto beginPart = [&](Going &g, const HistoryMark &m, JournalMode mode, int at) {
        if (!open) {
            loose(at);
            begin(m.t, m.offset, at);
        }
        all.back().parts.push_back(SessionPart{mode, m.t, m.t, m.offset, {}});
        g.part = int(all.back().parts.size()) - 1;
        g.from = at;
    };
    for (const HistoryMark &m : history.marks) {
        const int at = std::min(m.answersBefore, answerCount);
        switch (m.kind) {
        case JournalSchema::SessionStart:
            if (open)
                close(at, lastAnswerTime(at, all.back().start), false);
            loose(at);
            begin(m.t, m.offset, at);
            break;
        case JournalSchema::SessionEnd:
            if (open)
                close(at, m.t, true);
            break;
        case JournalSchema::RunBegin:
            if (open) {
                finishRedo(at, m.t);
                finish(run, at, m.t);
            }
            beginPart(run, m, JournalMode(std::clamp<int>(m.mode, int(JournalMode::Test), int(JournalMode::Random))),
                      at);
            break;
        case JournalSchema::RedoBegin:
            if (open) {
                finishRedo(at, m.t);
                if (run.part >= 0 && run.from >= 0) {
                    run.counter.addRange(history, run.from, at);
                    run.from = -1;
                }
            }
            beginPart(redo, m, JournalMode::Redo, at);
            break;
        case JournalSchema::RunEnd:
            if (open) {
                finishRedo(at, m.t);
                finish(run, at, m.t);
            }
            break;
        case JournalSchema::RedoEnd:
            if (open)
                finishRedo(at, m.t);
            break;
        default:
            break;
        }
    }
    if (open)
        close(answerCount, lastAnswerTime(answerCount, all.back().start), false);
    loose(answerCount);

    std::vector<Session> out;
    for (Session &s : all) {
        if (s.endAnswer <= s.firstAnswer || !period.contains(s.day()))
            continue;
        s.tally = tallyOf(history, s.firstAnswer, s.endAnswer);
        Counter practice;
        for (int i = s.firstAnswer; i < s.endAnswer; ++i) {
            const HistoryAnswer &a = history.answers[std::size_t(i)];
            if (a.mode == JournalMode::Free)
                practice.add(a);
        }
        s.practice = practice.settle();
        out.push_back(std::move(s));
    }
    return out;
}

qint64 practisedMs(const History &history, const Period &period)
{
    qint64 total = 0;
    Days days;
    bool inPeriod = false;
    for (const HistoryAnswer &a : history.answers) {
        if (days.next(a))
            inPeriod = period.contains(days.day());
        if (inPeriod)
            total += practiceMs(a);
    }
    return total;
}

// ---------------------------------------------------------------------------
// The rules applied to figures kept without the whole history (stats.h).

std::vector<WeakFact> weakFactsOf(std::vector<HistoryAnswer> lastAnswers)
{
    History last;
    last.answers = std::move(lastAnswers);
    return weakFacts(last);
}
