// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/classroommodel.h"

#include "report/factgrid.h"
#include "report/texts.h"

#include <QBrush>
#include <QDir>
#include <QLocale>

namespace {

// Turns the rows of the class into what a table view asks for. data() checks the index and passes
// the text, the sorting value and the tooltip on to display(), sortValue() and toolTip(), which
// test in the same order: a journal not read yet, one that failed, then the figures. setRows()
// replaces the whole list, and setRow() later puts a single row in the place its nameRank gives,
// so the list has to be in nameRank order.
QString weekText(qint64 ms)
{
    // Rounded to the nearest minute before the hours are split off, so 3,570,000 ms is 60 minutes
    // and shows as 1時間0分, not 60分.
    const qint64 minutes = (ms + 30000) / 60000;
    if (minutes < 60)
        return QStringLiteral("%1分").arg(minutes);
    return QStringLiteral("%1時間%2分").arg(minutes / 60).arg(minutes % 60);
}

QString dayText(const QDate &day)
{
    // The locale is fixed so that the weekday is in Japanese whatever the computer's language.
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(day, QStringLiteral("yyyy/MM/dd（ddd）"));
}

// -1 keeps a child without answers apart from one with none right, who has 0.
double share(const Tally &t) { return t.answers ? double(t.right) / t.answers : -1.0; }

} // namespace

ClassroomModel::ClassroomModel(QObject *parent) : QAbstractTableModel(parent) {}

QString ClassroomModel::unreadableText() { return QStringLiteral("読めません"); }

QString ClassroomModel::readingText() { return QStringLiteral("よんでいます…"); }

void ClassroomModel::setRows(std::vector<ClassRow> rows)
{
    // Views drop what they hold on the old rows between these two calls, so the list must change
    // only inside them.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ClassroomModel::setRow(ClassRow row)
{
    const int i = row.nameRank;
    // A row that has no place in the current list is ignored.
    if (i < 0 || i >= int(rows_.size()))
        return;
    rows_[std::size_t(i)] = std::move(row);
    // Naming no roles tells the views that all of them changed: text, colours, tooltip and sorting
    // value.
    emit dataChanged(index(i, 0), index(i, Columns - 1));
}

// A table has no rows below a cell, so a valid parent gets 0.
int ClassroomModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ClassroomModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Columns; }

QVariant ClassroomModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case Name: return QStringLiteral("なまえ");
    case Answers: return QStringLiteral("答えた数");
    case Right: return QStringLiteral("正解");
    case Time: return QStringLiteral("答えるまで");
    case LastDay: return QStringLiteral("さいごの日");
    case Week: return QStringLiteral("今週の時間");
    case Weak: return QStringLiteral("にがてな九九");
    default: break;
    }
    // The columns of the times tables lie together from FirstRow up to Weak, and the first of them
    // is row 1.
    if (section >= FirstRow && section < Weak)
        return ReportText::rowName(section - FirstRow + 1);
    return QVariant();
}

QVariant ClassroomModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return QVariant();
    const ClassRow &r = rows_[std::size_t(index.row())];
    const int column = index.column();
    const bool isRow = column >= FirstRow && column < Weak;
    switch (role) {
    case Qt::DisplayRole: return display(r, column);
    case SortRole: return sortValue(r, column);
    case Qt::ToolTipRole: return toolTip(r, column);
    case Qt::TextAlignmentRole:
        return int(column == Name || column == Weak ? Qt::AlignVCenter | Qt::AlignLeft : Qt::AlignCenter);
    case Qt::BackgroundRole:
        // A cell without answers gets no colour here and keeps the view's own background.
        if (isRow && r.ok() && r.summary.rows[std::size_t(column - FirstRow)].answers)
            return QBrush(ReportText::levelColor(levelOf(r.summary.rows[std::size_t(column - FirstRow)])));
        return QVariant();
    case Qt::ForegroundRole:
        // Black on the coloured cells, as a dark theme's light text would be hard to read on them.
        if (isRow && r.ok() && r.summary.rows[std::size_t(column - FirstRow)].answers)
            return QBrush(Qt::black);
        return QVariant();
    case FactGrid::LevelRole:
        // Given for unread and failed journals too, as Level::None, so this role has a number in
        // every times table column.
        if (isRow)
            return int(r.ok() ? levelOf(r.summary.rows[std::size_t(column - FirstRow)]) : Level::None);
        return QVariant();
    default: return QVariant();
    }
}

QVariant ClassroomModel::display(const ClassRow &r, int column) const
{
    if (column == Name)
        return r.name;
    // One cell carries the message and the rest of the row stays empty.
    if (!r.read)
        return column == Answers ? readingText() : QString();
    if (!r.ok()) {
        // Why, beside it: the weak facts' column holds facts only.
        if (column == Answers)
            return QStringLiteral("%1（%2）").arg(unreadableText(), problemText(r.problem));
        return QString();
    }
    const Summary &s = r.summary;
    switch (column) {
    case Answers: return ReportText::count(s.all.answers);
    case Right: return ReportText::percent(s.all);
    case Time: return ReportText::seconds(s.all.medianMs);
    case LastDay: return r.days.last.isValid() ? dayText(r.days.last) : QStringLiteral("—");
    case Week: return weekText(r.weekMs);
    case Weak: {
        QStringList weak;
        for (const WeakFact &w : r.weak) {
            // Tested before adding, so the mark appears only if a further fact exists: with a
            // limit of 5, five facts show no mark and six show five and the mark.
            if (weak.size() == WeakShown) {
                // More in the tooltip.
                weak << QStringLiteral("…");
                break;
            }
            weak << QStringLiteral("%1×%2").arg(w.dan).arg(w.kake);
        }
        return weak.join(QStringLiteral("、"));
    }
    default: break;
    }
    // The columns handled above have returned, so what is left is a times table's column.
    return ReportText::cell(s.rows[std::size_t(column - FirstRow)]);
}

QVariant ClassroomModel::sortValue(const ClassRow &r, int column) const
{
    // The class list's order, not a comparison of the names as text.
    if (column == Name)
        return r.nameRank;
    // Files that cannot be read come before every child with answers, and
    // those still being read before them.
    if (!r.read)
        return -3.0;
    // -2 because -1 already means no answers in the share, time and last day columns. The weak
    // column holds counts from 0 up, so -1 is low enough there.
    if (!r.ok())
        return column == Weak ? -1.0 : -2.0;
    const Summary &s = r.summary;
    switch (column) {
    case Answers: return double(s.all.answers);
    case Right: return share(s.all);
    // The median is -1 when there are no typed answers, which puts such a child before all real
    // times.
    case Time: return double(s.all.medianMs);
    case LastDay: return r.days.last.isValid() ? double(r.days.last.toJulianDay()) : -1.0;
    case Week: return double(r.weekMs);
    case Weak: return double(r.weak.size());
    default: break;
    }
    return share(s.rows[std::size_t(column - FirstRow)]);
}

QVariant ClassroomModel::toolTip(const ClassRow &r, int column) const
{
    // The path is given even before the journal is read, so that the file can be found.
    if (!r.read)
        return QStringLiteral("%1\n%2").arg(readingText(), QDir::toNativeSeparators(r.path));
    if (!r.ok())
        return QStringLiteral("%1：%2\n%3").arg(unreadableText(), problemText(r.problem), QDir::toNativeSeparators(r.path));
    switch (column) {
    case Name: {
        QString tip = r.name + QLatin1Char('\n') + QDir::toNativeSeparators(r.path);
        if (r.skipped)
            tip += QStringLiteral("\n使えない記録 %1件はとばしました").arg(r.skipped);
        return tip;
    }
    case LastDay: return r.days.last.isValid() ? ReportText::date(r.days.last) : QStringLiteral("まだ答えていません");
    case Week: return QStringLiteral("今週（月曜日から）九九をした時間");
    case Weak: {
        QStringList lines;
        for (const WeakFact &w : r.weak)
            lines << ReportText::weakLine(w);
        // An empty value rather than an empty text: there is no tooltip to show.
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(QLatin1Char('\n')));
    }
    default: break;
    }
    if (column >= FirstRow && column < Weak) {
        // The third times table column gives 3, whose figures are at index 2.
        const int dan = column - FirstRow + 1;
        const Tally &t = r.summary.rows[std::size_t(dan - 1)];
        // All the texts go in with a single arg() call, so a name that contains something like %2
        // is not itself filled in.
        return QStringLiteral("%1 %2\n答えた数 %3、正解 %4、答えるまで %5")
            .arg(r.name, ReportText::rowName(dan), ReportText::count(t.answers), ReportText::percent(t),
                 ReportText::seconds(t.medianMs));
    }
    return QVariant();
}
