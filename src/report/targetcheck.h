// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Whatever the report writes where a user said (CSV, PDF, PNG, a printer's
// file) goes through one check: it must never replace a journal (a slip of
// the hand on the command line, `--export taro.sqlite`, or in a save or print
// dialog would wipe out a child's whole history), nor anything that is not a
// plain file (a device such as /dev/null, a named pipe, a folder), and looking
// must never block (a named pipe waits for a writer when it is opened).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QPrinter;

// Empty when `target` may be written; otherwise, in Japanese, why not: it is
// one of the files being read (by any path or link), a side file of one
// (-wal, -shm, -journal, and -queue, what the drill could not write yet),
// any SQLite database, or something other than a
// plain file or a new name (a link leading nowhere included).
QString refusedTarget(const QString &target, const QStringList &reading);

// Writes `bytes` as `target` after the check: whole or not at all, on the
// disk before it replaces an earlier file (a full disk is reported, never
// taken for success). Empty when written; otherwise why not, in Japanese.
QString writeTarget(const QString &target, const QStringList &reading, const QByteArray &bytes);

// A printer about to print: the check for the file it prints into, when it
// prints into one (「PDF ファイルに出力」); empty for a real printer and
// for the print preview's pages.
QString refusedPrintTarget(QPrinter *printer, const QStringList &reading);
