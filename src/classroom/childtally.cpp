// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/childtally.h"

#include <algorithm>
#include <limits>

namespace {

// Folds a journal's answers, one at a time, into figures of fixed size per fact. reset() must run
// before each new journal, since answer() only adds to what is there. An answer first moves the
// overall day span and the week's time, and then, if its day lies in the period, goes on to its
// fact's tally, its ring of newest answers and its time bins. summary(), lastAnswers() and days()
// work their results out of these figures without changing them, so they can be called in any
// order.
constexpr qint64 DayMs = 24 * 60 * 60 * 1000;
constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();

qint64 dayNumber(const QDate &day) { return QDate(1970, 1, 1).daysTo(day); }
QDate dateOf(qint64 number) { return QDate(1970, 1, 1).addDays(number); }

} // namespace

void TimeCounts::add(qint32 ms)
{
    // The time must not be negative, as the bin number is used as an array index; answer() returns
    // before this for an unknown time. 1249 ms goes to bin 12 and 1250 ms to bin 13.
    const int k = binOf(ms);
    Bin *bin;
    if (k < DenseBins) {
        if (dense_.empty())
            dense_.resize(DenseBins);
        bin = &dense_[std::size_t(k)];
        // One past the highest dense bin in use, so that merge(), clear() and at() need not walk
        // all 1200 bins.
        used_ = std::max(used_, k + 1);
    } else {
        bin = &sparse_[k];
    }
    // A new bin's quickest time is 0, which no real time would beat, so the first time has to be
    // taken whatever it is.
    if (bin->count == 0 || ms < bin->quickest)
        bin->quickest = ms;
    if (bin->count == 0 || ms > bin->slowest)
        bin->slowest = ms;
    ++bin->count;
    ++count_;
}

void TimeCounts::merge(const TimeCounts &other)
{
    const auto into = [](Bin &to, const Bin &from) {
        if (from.count == 0)
            return;
        if (to.count == 0 || from.quickest < to.quickest)
            to.quickest = from.quickest;
        if (to.count == 0 || from.slowest > to.slowest)
            to.slowest = from.slowest;
        to.count += from.count;
    };
    // The array is either empty or of full length, so once it exists any bin index of the other
    // side fits.
    if (other.used_ > 0 && dense_.empty())
        dense_.resize(DenseBins);
    for (int k = 0; k < other.used_; ++k)
        into(dense_[std::size_t(k)], other.dense_[std::size_t(k)]);
    used_ = std::max(used_, other.used_);
    for (const auto &[k, bin] : other.sparse_)
        into(sparse_[k], bin);
    count_ += other.count_;
}

void TimeCounts::clear()
{
    // The array keeps its memory for the next journal. Bins from used_ onwards were never filled
    // and need no wiping.
    std::fill(dense_.begin(), dense_.begin() + used_, Bin());
    sparse_.clear();
    used_ = 0;
    count_ = 0;
}

qint32 TimeCounts::at(int rank) const
{
    // `before` is the number of times in earlier bins. If bin 12 holds 1160, 1170 and 1180, the
    // first and last ranks give 1160 and 1180 exactly; the middle one gives 1200, held down to
    // 1180.
    const auto pick = [&](const Bin &bin, int k, int before) {
        if (rank == before)
            return bin.quickest;
        if (rank == before + int(bin.count) - 1)
            return bin.slowest;
        return std::clamp(qint32(k) * 100, bin.quickest, bin.slowest);
    };
    int before = 0;
    for (int k = 0; k < used_; ++k) {
        const Bin &bin = dense_[std::size_t(k)];
        if (rank < before + int(bin.count))
            return pick(bin, k, before);
        before += int(bin.count);
    }
    // The map runs in rising key order and holds only bins above the dense ones, so the ranks
    // simply carry on.
    for (const auto &[k, bin] : sparse_) {
        if (rank < before + int(bin.count))
            return pick(bin, k, before);
        before += int(bin.count);
    }
    return -1;
}

int TimeCounts::median() const
{
    if (count_ == 0)
        return -1;
    if (count_ % 2)
        return at(count_ / 2);
    // Ranks start at 0, so four times use ranks 1 and 2: 1200 and 1301 give 1250. The sum is made
    // in 64 bits because two large times could overflow 32.
    return int((qint64(at(count_ / 2 - 1)) + at(count_ / 2)) / 2);
}

ChildTally::ChildTally() { reset(Period(), QDate()); }

void ChildTally::reset(const Period &period, const QDate &today)
{
    for (Fact &f : facts_) {
        f.tally = Tally();
        f.lastCount = 0;
    }
    for (TimeCounts &t : times_)
        t.clear();
    from_ = period.from.isValid() ? dayNumber(period.from) : Lowest;
    to_ = period.to.isValid() ? dayNumber(period.to) : Highest;
    if (today.isValid()) {
        weekFrom_ = dayNumber(weekStart(today));
        weekTo_ = dayNumber(today);
    } else {
        // A range turned round holds no day, so without a valid today nothing counts towards the
        // week.
        weekFrom_ = Highest;
        weekTo_ = Lowest;
    }
    // Starting values that the first answer's min and max replace. Until then first is greater
    // than last, which is the sign for no answers.
    first_ = periodFirst_ = Highest;
    last_ = periodLast_ = Lowest;
    weekMs_ = 0;
    order_ = 0;
    // An empty span, so the first answer always works out its day.
    dayBegins_ = dayEnds_ = 0;
}

qint64 ChildTally::dayOf(const HistoryAnswer &a)
{
    const qint64 local = a.t + qint64(a.offset) * 1000;
    // While day 1 is held, local times from 86,400,000 up to 172,799,999 ms skip the call.
    if (local < dayBegins_ || local >= dayEnds_) {
        day_ = journalDayNumber(a.t, a.offset);
        dayBegins_ = day_ * DayMs;
        dayEnds_ = dayBegins_ + DayMs;
    }
    return day_;
}

void ChildTally::answer(const HistoryAnswer &a, const char *, int)
{
    const qint64 day = dayOf(a);
    first_ = std::min(first_, day);
    last_ = std::max(last_, day);
    const qint64 practised = practiceMs(a);
    // Before the period's test, because the week's time counts even when the chosen period leaves
    // this week out.
    if (day >= weekFrom_ && day <= weekTo_)
        weekMs_ += practised;
    if (day < from_ || day > to_)
        return;
    periodFirst_ = std::min(periodFirst_, day);
    periodLast_ = std::max(periodLast_, day);
    const int i = factIndex(a.dan, a.kake);
    Fact &f = facts_[std::size_t(i)];
    ++f.tally.answers;
    if (a.right())
        ++f.tally.right;
    // The ring's oldest answer is overwritten once it is full: with room for 5, the sixth answer
    // goes to slot 0.
    const std::size_t slot = std::size_t(f.lastCount % JudgedAnswers);
    f.last[slot] = a;
    // One running number over all facts, from which lastAnswers() restores the order between them.
    f.lastOrder[slot] = order_++;
    ++f.lastCount;
    // As the report counts: an answer without a known time adds to no time.
    if (a.ms < 0)
        return;
    f.tally.spentMs += practised;
    // An answer that was shown adds to the time practised but not to the median, which is of typed
    // answers.
    if (a.result == JournalResult::Shown)
        return;
    times_[std::size_t(i)].add(a.ms);
}

Summary ChildTally::summary() const
{
    Summary s;
    for (int i = 0; i < 81; ++i) {
        Tally t = facts_[std::size_t(i)].tally;
        t.medianMs = times_[std::size_t(i)].median();
        s.facts[std::size_t(i)] = t;
        // Nine facts in a row share a table row: index 13 belongs to row 1, the second.
        Tally &row = s.rows[std::size_t(i / 9)];
        row.answers += t.answers;
        row.right += t.right;
        row.spentMs += t.spentMs;
        s.all.answers += t.answers;
        s.all.right += t.right;
        s.all.spentMs += t.spentMs;
    }
    // A row's and the whole table's medians from their facts' times put
    // together.
    TimeCounts all;
    // A median cannot be had from other medians, so the bins themselves are merged, facts into a
    // row and rows into the whole.
    for (int r = 0; r < 9; ++r) {
        TimeCounts row;
        for (int k = 0; k < 9; ++k)
            row.merge(times_[std::size_t(r * 9 + k)]);
        s.rows[std::size_t(r)].medianMs = row.median();
        all.merge(row);
    }
    s.all.medianMs = all.median();
    if (periodFirst_ <= periodLast_) {
        s.firstDay = dateOf(periodFirst_);
        s.lastDay = dateOf(periodLast_);
    }
    return s;
}

std::vector<HistoryAnswer> ChildTally::lastAnswers() const
{
    std::vector<std::pair<qint64, HistoryAnswer>> taken;
    for (const Fact &f : facts_) {
        // A full ring may begin anywhere, so the slots are gathered as they lie and put in order
        // by the sort below.
        const int kept = std::min(f.lastCount, JudgedAnswers);
        for (int k = 0; k < kept; ++k)
            taken.emplace_back(f.lastOrder[std::size_t(k)], f.last[std::size_t(k)]);
    }
    std::sort(taken.begin(), taken.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<HistoryAnswer> out;
    out.reserve(taken.size());
    for (const auto &t : taken)
        out.push_back(t.second);
    return out;
}

DaySpan ChildTally::days() const
{
    if (first_ > last_)
        return DaySpan();
    return DaySpan{dateOf(first_), dateOf(last_)};
}
