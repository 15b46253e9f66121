// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/order.h"

#include <QStringList>
#include <algorithm>
#include <chrono>

// Fills and reads the question orders, 1-based arrays that map a position to a question number. A
// new state starts in the normal order; init_NowTry() later rewrites NowTry or the redo list, and
// Set_QP() looks positions up in one or the other. Random orders sort the questions by keys drawn
// from the state's generator.
DrillState::DrillState()
{
    for (int i = 1; i <= 81; ++i)
        NowTry[i] = i;
    reseed();
}

int DrillState::randomBelow(int n)
{
    // Both bounds are inclusive, hence n - 1; n must be at least 1.
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

void DrillState::reseed()
{
    rng.seed(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

void init_NowTry(DrillState &st, int mode)
{
    switch (mode) {
    case omNormal:
        for (int i = 1; i <= 81; ++i)
            st.NowTry[i] = i;
        break;
    case omReverse:
        for (int i = 1; i <= 81; ++i)
            st.NowTry[i] = 82 - i;
        break;
    case omRandom:
        RandomOrder(st, 81, st.NowTry);
        break;
    case omRedo: {
        int k = 0;
        // Relies on the numeric order of the status codes: everything from stFixed up is listed,
        // by ascending question number.
        for (int q = 1; q <= 81; ++q)
            if (st.status(q) >= stFixed)
                st.RtyTry[++k] = q;
        // The 0 marks the end of the list, at position 1 if nothing was listed. A full list of 81
        // has no room for it.
        if (k < 81)
            st.RtyTry[k + 1] = 0;
        break;
    }
    default:
        break;
    }
}

std::vector<int> orderByKeys(const std::vector<int> &keys)
{
    std::vector<int> values(keys.size());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int>(i) + 1;
    // Equal keys keep the order of the values' decimal texts ("12" before "5"):
    // the order that sorting the lines "%10d %d" as text gives.
    std::stable_sort(values.begin(), values.end(), [&keys](int a, int b) {
        if (keys[a - 1] != keys[b - 1])
            return keys[a - 1] < keys[b - 1];
        return std::to_string(a) < std::to_string(b);
    });
    return values;
}

void RandomOrder(DrillState &st, int n, int32_t *dest)
{
    st.reseed();
    std::vector<int> keys(n);
    for (int i = 0; i < n; ++i)
        keys[i] = st.randomBelow(1000);
    // Keys can repeat, so orderByKeys() settles ties. dest[0] is left alone, and dest needs n + 1
    // elements.
    const std::vector<int> order = orderByKeys(keys);
    for (int j = 1; j <= n; ++j)
        dest[j] = order[j - 1];
}

int Set_QP(const DrillState &st, int p, bool redo)
{
    return redo ? st.RtyTry[p] : st.NowTry[p];
}

int DanTopNo(bool reverse, int top)
{
    // Row starts mirror each other: 1 becomes 73, 19 becomes 55 and 73 becomes 1.
    return reverse ? 74 - top : top;
}

int rowOfCaption(const QString &caption)
{
    static const QString numerals = QStringLiteral("一二三四五六七八九");
    const int i = caption.isEmpty() ? -1 : numerals.indexOf(caption.at(0));
    return i < 0 ? 1 : i + 1;
}
