// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/classtable.h"

#include "classroom/childtally.h"
#include "settings/nameorder.h"
#include "report/texts.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <numeric>

namespace {

// A reading thread's figures, reused from one journal to the next.
ChildTally &threadTally()
{
    // One for each thread, so journals read at the same time share no figures and need no lock. It
    // still holds the previous child's figures when handed out, so reset() must come before any
    // use.
    thread_local ChildTally tally;
    return tally;
}

} // namespace

// Fills everything but nameRank, which stays 0: the path alone does not tell the child's place, so
// the caller has to set it.
ClassRow readClassRow(const QString &path, const Period &period, const QDate &today, const std::atomic<bool> *cancel)
{
    ClassRow r;
    r.path = path;
    r.name = Settings::shownName(QFileInfo(path).completeBaseName());
    ChildTally &tally = threadTally();
    tally.reset(period, today);
    const HistoryScan scan = scanHistory(path, tally, cancel);
    // What was tallied before the stop covers part of the journal and is dropped; the row goes
    // back with read false.
    if (scan.cancelled)
        return r;
    // Set for a failed reading too: `read` says that the journal was tried, and ok() that it also
    // had no problem.
    r.read = true;
    r.problem = scan.ok() ? HistoryProblem::None : scan.problem;
    r.skipped = scan.skipped;
    // A journal with a problem keeps empty figures, even if some entries were tallied before it
    // showed. weakCounts relies on this, as it adds up the weak facts without asking ok().
    if (r.ok()) {
        r.summary = tally.summary();
        r.weak = weakFactsOf(tally.lastAnswers());
        r.days = tally.days();
        r.weekMs = tally.weekMs();
    }
    return r;
}

// The place in `paths` becomes the rank, so the paths must already be in the order of the class
// list.
std::vector<ClassRow> unreadRows(const QStringList &paths)
{
    std::vector<ClassRow> rows(std::size_t(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        ClassRow &r = rows[std::size_t(i)];
        r.path = paths[i];
        r.name = Settings::shownName(QFileInfo(r.path).completeBaseName());
        r.nameRank = i;
    }
    return rows;
}

std::vector<ClassRow> readClass(const QStringList &paths, const Period &period, const QDate &today,
                                const std::function<void(int)> &done)
{
    std::vector<ClassRow> rows = unreadRows(paths);
    std::atomic<int> count{0};
    // Each call changes its own element and nothing else in the vector, so the rows need no lock,
    // and the call returns when the last one is done.
    QtConcurrent::blockingMap(rows, [&](ClassRow &r) {
        // Kept aside because the assignment replaces the whole row and would leave every rank at
        // 0.
        const int rank = r.nameRank;
        r = readClassRow(r.path, period, today);
        r.nameRank = rank;
        // The increment hands each call a different number, but two threads may report in either
        // order, 3 before 2, so `done` must not expect rising numbers.
        const int n = ++count;
        if (done)
            done(n);
    });
    return rows;
}

std::array<int, 81> weakCounts(const std::vector<ClassRow> &rows)
{
    std::array<int, 81> counts{};
    for (const ClassRow &r : rows) {
        for (const WeakFact &w : r.weak)
            ++counts[std::size_t(factIndex(w.dan, w.kake))];
    }
    return counts;
}

QString problemText(HistoryProblem problem)
{
    // Has no default, so that a compiler can warn when a new problem has no text; the return at
    // the end serves a value outside the enum.
    switch (problem) {
    case HistoryProblem::None: return QString();
    case HistoryProblem::Missing: return QStringLiteral("ファイルがありません");
    case HistoryProblem::Unopenable: return QStringLiteral("ひらけません");
    case HistoryProblem::Empty: return QStringLiteral("からです");
    case HistoryProblem::NotJournal: return QStringLiteral("九九のきろくではありません");
    case HistoryProblem::Newer: return QStringLiteral("新しい版のプログラムで書かれています");
    case HistoryProblem::Damaged: return QStringLiteral("こわれています");
    }
    return QString();
}

namespace {

// Milliseconds as seconds with one decimal, rounded half up in whole numbers: 2349 gives 2399 /
// 100 = 23 and "2.3", 2350 gives "2.4". A negative time leaves the field empty.
QString tenths(int ms)
{
    if (ms < 0)
        return QString();
    const int t = (ms + 50) / 100;
    return QStringLiteral("%1.%2").arg(t / 10).arg(t % 10);
}

QString percentOf(const Tally &t) { return ReportText::share(t.right, t.answers); }

} // namespace

// Lines must all have the header's 26 fields: 6 for the child, 2 for each of the 9 段, the weak
// facts and the reason. A row still unread would come out as 読めません without a reason, so the rows
// have to be read first.
QByteArray classCsv(const std::vector<ClassRow> &rows)
{
    QStringList header{QStringLiteral("なまえ"), QStringLiteral("答えた数"), QStringLiteral("正解(%)"),
                       QStringLiteral("答えるまで(秒)"), QStringLiteral("さいごの日"), QStringLiteral("今週の時間(分)")};
    for (int dan = 1; dan <= 9; ++dan)
        header << ReportText::rowName(dan) + QStringLiteral(" 正解(%)")
               << ReportText::rowName(dan) + QStringLiteral(" 答えるまで(秒)");
    header << QStringLiteral("にがてな九九") << QStringLiteral("読めないわけ");
    QString text = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");

    std::vector<const ClassRow *> ordered;
    for (const ClassRow &r : rows)
        ordered.push_back(&r);
    // Sorts pointers, which leaves the caller's rows as they are and copies none of them.
    std::sort(ordered.begin(), ordered.end(), [](const ClassRow *a, const ClassRow *b) { return a->nameRank < b->nameRank; });
    for (const ClassRow *r : ordered) {
        QStringList f{csvField(r->name)};
        if (!r->ok()) {
            f << QStringLiteral("読めません");
            // Empty fields up to the last but one, so that the reason lands in the last column,
            // 読めないわけ.
            while (f.size() < header.size() - 1)
                f << QString();
            f << problemText(r->problem);
        } else {
            const Summary &s = r->summary;
            // The week's time is rounded to the nearest minute: 90000 ms gives 120000 / 60000 = 2,
            // and 29999 ms gives 0.
            f << QString::number(s.all.answers) << percentOf(s.all) << tenths(s.all.medianMs)
              << (r->days.last.isValid() ? r->days.last.toString(Qt::ISODate) : QString())
              << QString::number((r->weekMs + 30000) / 60000);
            for (const Tally &t : s.rows)
                f << percentOf(t) << tenths(t.medianMs);
            QStringList weak;
            for (const WeakFact &w : r->weak)
                weak << QStringLiteral("%1×%2").arg(w.dan).arg(w.kake);
            // Joined with "、" and not a comma, so the list stays one field without quoting. The
            // empty field after it is the reason, which a readable journal does not have.
            f << weak.join(QStringLiteral("、")) << QString();
        }
        text += f.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Reads the class on the spot and returns when it is written. `out` must be open for writing and
// `error` must not be null, as it is set without a test. A short write counts as failure; a folder
// without journals gives the header alone and true.
bool exportClassCsv(const QString &folder, QIODevice &out, QString *error)
{
    const QDate today = QDate::currentDate();
    const QByteArray bytes = classCsv(readClass(journalsIn(folder), Period{}, today));
    if (out.write(bytes) != bytes.size()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

QString childReading(const Child &child)
{
    // The reading a parent gave (よみ) places a name in kanji where KAKASI
    // would guess it wrong; without one the class list reads the name itself.
    return child.reading;
}

// Keeps names, bases and readings in step, one entry per file, and sorts places by rank instead of
// the lists themselves: ranks 2, 0, 1 for files a, b, c give the order b, c, a.
QStringList journalsIn(const QString &folder, const Settings &settings)
{
    const QList<Child> children = settings.children();
    const QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.sqlite")}, QDir::Files);
    QStringList bases, readings;
    for (const QString &n : names) {
        bases << QFileInfo(n).completeBaseName();
        QString reading;
        for (const Child &c : children) {
            if (settings.publishedName(c) == bases.back()) {
                reading = childReading(c);
                break;
            }
        }
        // Added even when empty, since skipping a file without a known child would shift the
        // readings after it onto the wrong names.
        readings << reading;
    }
    const std::vector<int> ranks = nameRanks(bases, readings);
    std::vector<int> order(std::size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return ranks[std::size_t(a)] < ranks[std::size_t(b)]; });
    QStringList paths;
    for (int i : order)
        paths << dir.filePath(names[i]);
    return paths;
}

QStringList journalsIn(const QString &folder) { return journalsIn(folder, Settings()); }
