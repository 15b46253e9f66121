// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The drill state that every handler of the main window shares. One object of
// this type is owned by the main window for its whole life, so a fresh window
// always starts from the initial values.
#pragma once

#include "facts/def99.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <random>

struct DrillState {
    int32_t kukuMTX[10][10] = {}; // [dan][kake], 1-based; row/column 0 unused
    int32_t NowTry[82] = {};      // question at each position of the normal/reverse/random order
    int32_t RtyTry[82] = {};      // redo list; 0 after the last listed question
    bool RevMode = false;         // descending order chosen
    int32_t NowNo = 1;            // current position in the active order, 1..81
    QString InKotae;              // ASCII digits typed so far for the current question
    bool AutoMode = false;        // mirrors the "オート" toggle
    int32_t RecNo = 0;            // number of the last record line built
    QDateTime StartTime;          // when the main window was created
    QDateTime TestStart;          // when the current run began
    bool IconFiles = false;       // icn/ic01.bmp was found at start
    std::mt19937 rng;             // the program's one random generator

    DrillState();

    int32_t &status(int q) { return kukuMTX[danOf(q)][kakeOf(q)]; }
    int32_t status(int q) const { return kukuMTX[danOf(q)][kakeOf(q)]; }

    // Uniform whole number 0..n-1 from the program's generator.
    int randomBelow(int n);
    // Seed the generator from the system clock.
    void reseed();
};
