/*
 * Turns the histories of a class into plain rows, and the rows into counts per fact and CSV text.
 * classRows() makes the rows that weakCounts() and classCsv() read, and exportClassCsv() runs the
 * whole chain from folder to device. Rows stay in the order of the children given, carrying their
 * place in the class list as a number, and the CSV sorts by that number. A journal that cannot be
 * read still gets a row, with the reason in place of figures.
 */
#include "report/classtable.h"

#include "report/nameorder.h"
#include "report/texts.h"

#include <QCollator>
#include <QDir>
#include <QIODevice>
#include <QLocale>
#include <algorithm>
#include <numeric>

std::vector<ClassRow> classRows(const std::vector<History> &children, const Period &period, const QDate &today)
{
    QStringList names;
    for (const History &h : children)
        names << h.name;
    // Ranks are relative to the whole class, so they are worked out once over all the names;
    // ranks[i] belongs to children[i].
    const std::vector<int> ranks = nameRanks(names);
    const Period week{weekStart(today), today};
    std::vector<ClassRow> rows;
    rows.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const History &h = children[i];
        ClassRow r;
        r.name = h.name;
        r.path = h.path;
        r.problem = h.ok() ? HistoryProblem::None : h.problem;
        r.nameRank = ranks[i];
        r.skipped = h.skipped;
        // An unreadable journal keeps the defaults: no answer day, no practice time and an empty
        // weak list, so weakCounts() adds nothing for it.
        if (r.ok()) {
            r.summary = summarize(h, period);
            r.weak = weakFacts(h, period);
            r.lastDay = answerDays(h).last;
            // Always this week up to today, whatever period was chosen for the other figures.
            r.weekMs = practisedMs(h, week);
        }
        rows.push_back(std::move(r));
    }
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

QString tenths(int ms)
{
    // A negative median means there is none: the cell is left blank, where 0.0 would read as a
    // very fast child.
    if (ms < 0)
        return QString();
    // Rounds to the nearest tenth in whole numbers: 1249 ms gives 12, shown as 1.2, and 1250 ms
    // gives 13, shown as 1.3.
    const int t = (ms + 50) / 100;
    return QStringLiteral("%1.%2").arg(t / 10).arg(t % 10);
}

QString percentOf(const Tally &t) { return ReportText::share(t.right, t.answers); }

} // namespace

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
    // Pointers are sorted, so the caller's rows are neither copied nor reordered.
    std::sort(ordered.begin(), ordered.end(), [](const ClassRow *a, const ClassRow *b) { return a->nameRank < b->nameRank; });
    for (const ClassRow *r : ordered) {
        QStringList f{csvField(r->name)};
        if (!r->ok()) {
            f << QStringLiteral("読めません");
            // Blanks up to one short of the header put the reason in the last column: with 26
            // columns, it fills up to 25 and the reason is the 26th.
            while (f.size() < header.size() - 1)
                f << QString();
            f << problemText(r->problem);
        } else {
            const Summary &s = r->summary;
            // Minutes are rounded to the nearest: 89,999 ms gives 1 and 90,000 ms gives 2.
            f << QString::number(s.all.answers) << percentOf(s.all) << tenths(s.all.medianMs)
              << (r->lastDay.isValid() ? r->lastDay.toString(Qt::ISODate) : QString())
              << QString::number((r->weekMs + 30000) / 60000);
            for (const Tally &t : s.rows)
                f << percentOf(t) << tenths(t.medianMs);
            QStringList weak;
            for (const WeakFact &w : r->weak)
                weak << QStringLiteral("%1×%2").arg(w.dan).arg(w.kake);
            // Joined with 、 and not a comma, so the whole list stays in one column; the blank
            // after it is the reason column.
            f << weak.join(QStringLiteral("、")) << QString();
        }
        text += f.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool exportClassCsv(const QString &folder, QIODevice &out, QString *error)
{
    const QDate today = QDate::currentDate();
    const QByteArray bytes = classCsv(classRows(readHistories(journalsIn(folder)), Period{}, today));
    // A short write counts as a failure too, not just the -1 of an error.
    if (out.write(bytes) != bytes.size()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

QStringList journalsIn(const QString &folder)
{
    const QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.sqlite")}, QDir::Files);
    QStringList bases;
    // Only the last suffix is cut off: taro.2.sqlite is ranked as taro.2.
    for (const QString &n : names)
        bases << QFileInfo(n).completeBaseName();
    const std::vector<int> ranks = nameRanks(bases);
    // Indices are sorted instead of the names, because ranks and names are matched by their
    // position in the unsorted list.
    std::vector<int> order(std::size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return ranks[std::size_t(a)] < ranks[std::size_t(b)]; });
    QStringList paths;
    for (int i : order)
        paths << dir.filePath(names[i]);
    return paths;
}
