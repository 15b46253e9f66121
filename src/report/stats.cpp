#include "report/stats.h"

#include "journal/schema.h"

#include <algorithm>
#include <map>

namespace {

// The median of `ms`, which it reorders; the mean of the two middle values of
// an even count.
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

// Counts answers and gathers typed answers' times, then settles the median.
struct Counter {
    Tally tally;
    std::vector<int> ms;
    void add(const HistoryAnswer &a)
    {
        ++tally.answers;
        if (a.right())
            ++tally.right;
        if (a.result != JournalResult::Shown)
            ms.push_back(a.ms);
    }
    void merge(const Counter &other)
    {
        tally.answers += other.tally.answers;
        tally.right += other.tally.right;
        ms.insert(ms.end(), other.ms.begin(), other.ms.end());
    }
    Tally settle()
    {
        tally.medianMs = median(ms);
        return tally;
    }
};

// The local day of each answer in turn. Days change rarely from one answer
// to the next, so each is worked out once: next() is true when an answer
// falls on another day than the one before it, which day() then gives.
class Days {
public:
    bool next(const HistoryAnswer &a)
    {
        const qint64 local = a.t + qint64(a.offset) * 1000;
        if (local >= m_start && local < m_end)
            return false;
        m_day = a.day();
        m_start = local - (local % 86400000 + 86400000) % 86400000;
        m_end = m_start + 86400000;
        return true;
    }
    QDate day() const { return m_day; }

private:
    QDate m_day;
    qint64 m_start = 0, m_end = -1;
};

} // namespace

Level levelOf(const Tally &tally)
{
    if (tally.answers == 0)
        return Level::None;
    if (tally.right * 100 < KnownPercent * tally.answers)
        return Level::NotKnown;
    return tally.medianMs >= 0 && !slowerThanQuick(tally.medianMs) ? Level::Quick : Level::Slow;
}

Tally tallyOf(const History &history, int begin, int end)
{
    Counter c;
    for (int i = begin; i < end; ++i)
        c.add(history.answers[std::size_t(i)]);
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
    return s;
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

std::vector<WeakFact> weakFacts(const History &history, const Period &period)
{
    // The last answers of each fact, found from the end backwards.
    std::array<Counter, 81> recent;
    int full = 0;
    const bool everything = !period.from.isValid() && !period.to.isValid();
    Days days;
    bool inPeriod = everything;
    for (auto it = history.answers.rbegin(); it != history.answers.rend() && full < 81; ++it) {
        if (!everything && days.next(*it))
            inPeriod = period.contains(days.day());
        if (!inPeriod)
            continue;
        Counter &c = recent[std::size_t(factIndex(it->dan, it->kake))];
        if (c.tally.answers == RecentAnswers)
            continue;
        c.add(*it);
        if (c.tally.answers == RecentAnswers)
            ++full;
    }
    std::vector<WeakFact> weak;
    for (int dan = 1; dan <= 9; ++dan) {
        for (int kake = 1; kake <= 9; ++kake) {
            const Tally t = recent[std::size_t(factIndex(dan, kake))].settle();
            if (t.answers > 0 && (t.right * 100 < WeakPercent * t.answers || slowerThanQuick(t.medianMs)))
                weak.push_back(WeakFact{dan, kake, t});
        }
    }
    std::stable_sort(weak.begin(), weak.end(), [](const WeakFact &a, const WeakFact &b) {
        // Share of right answers, compared without rounding.
        const qint64 l = qint64(a.recent.right) * b.recent.answers, r = qint64(b.recent.right) * a.recent.answers;
        if (l != r)
            return l < r;
        return a.recent.medianMs > b.recent.medianMs;
    });
    return weak;
}

std::vector<Session> sessions(const History &history, const Period &period)
{
    std::vector<Session> all;
    const int answerCount = int(history.answers.size());
    int covered = 0; // answers already in a session
    bool open = false;
    int partStart = -1; // first answer of a run or redo still going
    const auto lastAnswerTime = [&](int end, qint64 otherwise) {
        return end > 0 ? history.answers[std::size_t(end - 1)].t : otherwise;
    };
    const auto close = [&](int endAnswer, qint64 end, bool ended) {
        Session &s = all.back();
        s.endAnswer = endAnswer;
        s.end = std::max(s.start, end);
        s.ended = ended;
        covered = endAnswer;
        open = false;
        // A run still going when the program stopped ends with the session.
        if (partStart >= 0 && !s.parts.empty()) {
            s.parts.back().end = s.end;
            s.parts.back().tally = tallyOf(history, partStart, endAnswer);
        }
        partStart = -1;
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
        case JournalSchema::RedoBegin:
            if (!open) {
                loose(at);
                begin(m.t, m.offset, at);
            }
            all.back().parts.push_back(SessionPart{
                m.kind == JournalSchema::RedoBegin ? JournalMode::Redo : JournalMode(std::max<int>(m.mode, 0)), m.t,
                m.t, m.offset, {}});
            partStart = at;
            break;
        case JournalSchema::RunEnd:
        case JournalSchema::RedoEnd:
            if (open && partStart >= 0 && !all.back().parts.empty()) {
                SessionPart &p = all.back().parts.back();
                p.end = m.t;
                p.tally = tallyOf(history, partStart, at);
            }
            partStart = -1;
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
    const HistoryAnswer *before = nullptr;
    Days days;
    bool inPeriod = false;
    for (const HistoryAnswer &a : history.answers) {
        if (days.next(a))
            inPeriod = period.contains(days.day());
        if (inPeriod) {
            const qint64 gap = before ? a.t - before->t : -1;
            if (gap >= 0 && gap <= BreakMs)
                total += gap;
            else if (a.ms >= 0 && a.ms <= BreakMs)
                total += a.ms;
        }
        before = &a;
    }
    return total;
}
