// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the class view keeps of one child's journal while it reads it: plain
// figures whose size does not grow with the answers, so that a folder of a
// thousand journals of a year's practice each fits in a school laptop's
// memory. The report's rules (stats.h) are applied to them afterwards, as to
// a child's whole history.
//
// For the chosen period: each fact's answers, right answers and time
// practised, the times of its typed answers counted by the tenth of a second
// (a median from them is the one the report works out, to the tenth of a
// second it shows), and its last JudgedAnswers answers. Whatever the period:
// the first and the last day with answers, and the time practised this week.
#pragma once

#include "journal/history.h"
#include "report/stats.h"

#include <QDate>
#include <array>
#include <map>
#include <vector>

// The times of typed answers, counted in bins of a tenth of a second as the
// report shows them (bin k holds 100k - 50 to 100k + 49 ms), each bin with
// its quickest and slowest time. A median is then exact wherever its middle
// answers are not both inside one bin, and otherwise to the tenth.
class TimeCounts {
public:
    void add(qint32 ms);
    // Adds the times of `other`.
    void merge(const TimeCounts &other);
    void clear();
    int count() const { return count_; }
    // The median as the report takes it (the mean of the two middle times of
    // an even count, rounded down); -1 when there are none.
    int median() const;

private:
    struct Bin {
        quint32 count = 0;
        qint32 quickest = 0;
        qint32 slowest = 0;
    };
    // The bins of times up to two minutes in an array, longer ones (a child
    // away with a question on screen) apart.
    static constexpr int DenseBins = 1200;
    static int binOf(qint32 ms) { return int((qint64(ms) + 50) / 100); }
    // The time at `rank` (0 first), exact when it is its bin's quickest or
    // slowest, else the one nearest the bin's middle that the bin allows.
    qint32 at(int rank) const;

    std::vector<Bin> dense_;
    std::map<int, Bin> sparse_;
    int used_ = 0; // dense bins up to here may be non-empty
    int count_ = 0;
};

// Reads a child's journal into the figures of one period.
class ChildTally : public HistorySink {
public:
    ChildTally();
    // Empties it for the next journal, over `period`, with this week ending
    // `today`.
    void reset(const Period &period, const QDate &today);

    void answer(const HistoryAnswer &a, const char *typed, int typedLength) override;

    // What summarize(history, period) gives for the history read.
    Summary summary() const;
    // Each fact's last JudgedAnswers answers within the period, in the order
    // they were given.
    std::vector<HistoryAnswer> lastAnswers() const;
    // The first and the last day with answers, whatever the period.
    DaySpan days() const;
    // Practised from this week's Monday up to today.
    qint64 weekMs() const { return weekMs_; }

private:
    struct Fact {
        Tally tally;
        std::array<HistoryAnswer, JudgedAnswers> last;
        std::array<qint64, JudgedAnswers> lastOrder;
        int lastCount = 0; // answers put into `last`, which keeps the newest
    };
    qint64 dayOf(const HistoryAnswer &a);

    std::array<Fact, 81> facts_;
    std::array<TimeCounts, 81> times_;
    // As day numbers (journalDayNumber); an open end is the lowest or
    // highest.
    qint64 from_ = 0, to_ = 0, weekFrom_ = 0, weekTo_ = 0;
    qint64 first_ = 0, last_ = 0;             // of all answers; first_ > last_: none
    qint64 periodFirst_ = 0, periodLast_ = 0; // of the answers in the period
    qint64 weekMs_ = 0;
    qint64 order_ = 0;
    // The local day of the answer before, which most answers share.
    qint64 day_ = 0, dayBegins_ = 0, dayEnds_ = 0;
};
