// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says of the drill, in words that a Japanese voice can
// say. Speech synthesisers such as espeak-ng say nothing for the full-width
// digits, ×, ○ and ◎ the window shows, and cannot read kanji, so every text
// here is kana, ASCII digits and blanks.
#pragma once

#include "drill/events.h"

#include <QList>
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
// 「×なおし」 pressed with nothing to go through again, and why.
QString spokenNothingToRedo();

// A time span as it is said: hours only when there are any, minutes with
// "ふん" or "ぷん" as the number asks, seconds always ("1 ぷん 5 びょう").
// Whole days are dropped and the sign ignored, as on the window's clocks.
QString spokenElapsed(qint64 ms);

// A fact's status as a word: "にじゅうまる" for ◎, "まだ" while unanswered.
QString spokenStatus(int status);

// A cell of the score grid: the fact's reading and its status,
// "しちは ごじゅうろく　にじゅうまる".
QString spokenCell(int q, int status);

// A caption the window draws, in words a voice says: full-width digits as
// ASCII ones, the marks ○ ◎ △ □ ■ × as their names, the clock's units and
// 段 in kana, other blanks as ASCII ones ("3 じかん 5 ふん 2 びょう" for
// "3 時間 5 分 2 秒"). Used for texts that change; fixed ones are given.
QString spokenCaption(const QString &shown);

// The practice sheet as a screen reader says it when it opens: how many facts
// and each one in words ("れんしゅうする くくは 2つ。 1、3 かける 4。 2、
// 7 かける 8"). `facts`: the sheet's facts, by number.
QString spokenSheet(const QList<int> &facts);
