// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Children's names in the order of a Japanese class list: by their reading,
// あいうえお順, so that 健太 comes among the け and not after every name in kana.
//
// A name's reading is not in its characters: the readings of kanji are guessed
// with KAKASI's dictionary (Debian's libkakasi2 and kakasi-dic, loaded when
// present), which knows most words and common names but not every modern
// name's reading (結衣 is read けつい, not ゆい). A name may therefore carry its
// reading in brackets at its end, as on a class list: 結衣（ゆい）. Readings
// are compared with QCollator for Japan, and equal readings by the names
// themselves. Without KAKASI, names in kanji come after the kana ones, in the
// order of their first kanji's usual reading.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The reading in hiragana used for sorting (the name as it is where nothing
// is guessed).
QString nameReading(const QString &name);

// The place of each name in the class list: 0 for the first. A reading in
// `readings` (by the same index; empty or missing for none) is taken instead
// of the one nameReading finds.
std::vector<int> nameRanks(const QStringList &names, const QStringList &readings = {});
