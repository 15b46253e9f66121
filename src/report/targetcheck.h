// Whatever the report writes (CSV, PDF, PNG) must never replace a journal: a
// slip of the hand on the command line (`--export taro.sqlite`) or in a save
// dialog would otherwise wipe out a child's whole history.
#pragma once

#include <QString>
#include <QStringList>

// Empty when `target` may be written; otherwise, in Japanese, why not: it is
// one of the files being read (by any path or link), a side file of one
// (-wal, -shm, -journal), or any SQLite database.
QString refusedTarget(const QString &target, const QStringList &reading);
