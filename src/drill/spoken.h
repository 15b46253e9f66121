// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says of the drill, in words that a Japanese voice can
// say. Speech synthesisers such as espeak-ng say nothing for the full-width
// digits, ×, ○ and ◎ the window shows, and cannot read kanji, so every text
// here is kana, ASCII digits and blanks.
#pragma once

#include "drill/events.h"

#include <QString>

// A question: "2 かける 3", and its recited reading "にさんが" after it when
// the readings are on show.
QString spokenQuestion(int q, bool withReading);

// A judgement: "まる" and the product's reading ("まる、ろく"), or "ばつ".
QString spokenJudgement(int q, bool right);

// The answer shown with 「おしえて」: "こたえ、6。 にさんが ろく".
QString spokenAnswer(int q);

// The begin of a run, and its end with the time it took ("テスト おわり、
// 3 ぷん 12 びょう").
QString spokenRunBegan(RunKind kind);
QString spokenRunEnded(qint64 ms);
QString spokenRedoBegan();

// A time span as it is said: hours only when there are any, minutes with
// "ふん" or "ぷん" as the number asks, seconds always ("1 ぷん 5 びょう").
// Whole days are dropped and the sign ignored, as on the window's clocks.
QString spokenElapsed(qint64 ms);

// A fact's status as a word: "にじゅうまる" for ◎, "まだ" while unanswered.
QString spokenStatus(int status);

// A cell of the score grid: the fact's reading and its status,
// "しちは ごじゅうろく　にじゅうまる".
QString spokenCell(int q, int status);
