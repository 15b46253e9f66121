// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The multiplication facts, their marks and colours, and the picture names.
// Constant data only; the changing drill state lives in drill/drillstate.h.
#pragma once

#include <cstdint>

// One fact of the table. All fields are UTF-8 texts, exactly as shown to the child.
struct TKukuRec {
    const char *No;    // question number "1".."81"
    const char *dan;   // multiplicand "1".."9"
    const char *kake;  // multiplier "1".."9"
    const char *yomi1; // recited reading of the two factors
    const char *yomi2; // "が" when the product is 9 or less, else empty
    const char *yomi3; // reading of the product
    const char *kotae; // the product as decimal text
};

// Indexed by question number 1..81; entry 0 is an empty placeholder so that
// the question number is the index, as everywhere else in the drill.
extern const TKukuRec Kuku99[82];

// Status of one fact in kukuMTX.
enum TStatus : int32_t {
    stNone = 0,     // not answered since the matrix was last cleared
    stOK = 1,       // right at the first answer
    stFixed = 2,    // wrong at first, right later
    stHint = 3,     // answer shown before it was ever right
    stNG = 4,       // wrong, not yet right or shown
    stRtyOK = 5,    // redo: right at the first try of the redo
    stRtyFixed = 6, // redo: right after a wrong or shown answer in the redo
    stRtyNG = 7,    // redo: wrong, or the answer was shown
};

extern const char *const MarkStr[8];  // UTF-8 mark per status
extern const uint32_t MarkColor[8];   // 0xRRGGBB per status
extern const char *const IconName[10]; // "ic01".."ic10"

// Question number <-> (dan, kake).
inline int danOf(int q) { return (q - 1) / 9 + 1; }
inline int kakeOf(int q) { return (q - 1) % 9 + 1; }
inline int questionOf(int dan, int kake) { return (dan - 1) * 9 + kake; }
