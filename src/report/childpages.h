// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A page for each child of a class, for a teacher to hand out: the child's
// name, the period, the day it was made, the headline, the 9 × 9 table,
// the weak facts and the next step, each child on a page of their own, in
// one PDF file or print job. Each journal is read as its page is drawn, so
// that a class of any size holds one child's answers at a time.
#pragma once

#include "report/stats.h"

#include <QByteArray>
#include <QStringList>

class QPagedPaintDevice;

namespace ChildPages {

// The weak facts a page lists at most; the rest are counted.
constexpr int WeakShown = 12;

// The journals' pages, in their order, for the answers of `period` (ぜんぶ:
// open ends), made on `today`.
void print(QPagedPaintDevice *device, const QStringList &journals, const Period &period, const QDate &today);
// The same as a PDF file's bytes.
QByteArray pdf(const QStringList &journals, const Period &period, const QDate &today);

} // namespace ChildPages
