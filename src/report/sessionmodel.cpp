// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/sessionmodel.h"

#include "report/speech.h"
#include "report/texts.h"

// Presents a list of sessions as a two-level tree: sessions at the top, and under each its parts
// and, where needed, a line for its free practice. A view takes an index from index(), finds its
// way back with parent(), and asks data() for a cell, which text() writes for the screen or for a
// screen reader. The indexes carry row numbers instead of pointers, so they hold only until
// setSessions() puts in another list. The list stays oldest first, and session() turns the order
// round.
SessionModel::SessionModel(QObject *parent) : QAbstractItemModel(parent) {}

void SessionModel::setSessions(std::vector<Session> sessions)
{
    // The reset makes views drop their indexes. One kept from the old list could name a session
    // row that is gone, and session() does not check its row.
    beginResetModel();
    sessions_ = std::move(sessions);
    endResetModel();
}

// With 5 sessions, row 0 reads element 4 and row 4 reads element 0.
const Session &SessionModel::session(int row) const { return sessions_[sessions_.size() - 1 - std::size_t(row)]; }

int SessionModel::partRows(const Session &s) const
{
    // Free practice gets its own line only beside runs or redos. A session of nothing else would
    // just repeat its own figures one level down. Two parts and 10 free answers give 3 rows.
    return int(s.parts.size()) + (!s.parts.empty() && s.practice.answers > 0 ? 1 : 0);
}

// A top-level index carries 0; a part carries its session's row + 1.
QModelIndex SessionModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= Columns || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < int(sessions_.size()) ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // A non-zero id marks the parent as a part, and parts have nothing below them.
    if (parent.internalId() != 0 || row >= partRows(session(parent.row())))
        return QModelIndex();
    // The + 1 keeps a part of session row 0 apart from a top-level index: it carries 1, not 0.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex SessionModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return QModelIndex();
    // A part carrying 3 belongs to session row 2. The parent is given in column 0, the column
    // rowCount() allows children in.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int SessionModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(sessions_.size());
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return partRows(session(parent.row()));
}

int SessionModel::columnCount(const QModelIndex &) const { return Columns; }

QVariant SessionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Relies on the order of Column: the figures from Answers onwards are set to the right.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Answers ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role == Qt::DisplayRole)
        return text(index, false);
    // What a screen reader says, in kana and digits.
    if (role == Qt::AccessibleTextRole)
        return text(index, true);
    return QVariant();
}

QVariant SessionModel::text(const QModelIndex &index, bool spoken) const
{
    const auto span = [spoken](qint64 start, qint64 end, int offset) {
        return spoken ? ReportSpeech::clock(start, offset) + QStringLiteral(" から ") + ReportSpeech::clock(end, offset)
                      : ReportText::clock(start, offset) + QStringLiteral("〜") + ReportText::clock(end, offset);
    };
    // The return type is spelled out because the branches give both QString and an empty QVariant.
    const auto tallyText = [spoken](const Tally &t, int column) -> QVariant {
        switch (column) {
        case Answers: return spoken ? ReportSpeech::count(t.answers) : ReportText::count(t.answers);
        case Right: return spoken ? ReportSpeech::percent(t) : ReportText::percent(t);
        case Median: return spoken ? ReportSpeech::seconds(t.medianMs) : ReportText::seconds(t.medianMs);
        default: return QVariant();
        }
    };
    const auto mode = [spoken](JournalMode m) { return spoken ? ReportSpeech::modeName(m) : ReportText::modeName(m); };
    if (index.internalId() == 0) {
        const Session &s = session(index.row());
        switch (index.column()) {
        case Day: return spoken ? ReportSpeech::date(s.day()) : ReportText::date(s.day());
        case Time:
            // A session closed without its end mark has its last answer's time as its end, so the
            // text adds that it broke off.
            return s.ended ? span(s.start, s.end, s.offset)
                           : span(s.start, s.end, s.offset)
                    + (spoken ? QStringLiteral("、とちゅうまで") : QStringLiteral("（とちゅうまで）"));
        default: return tallyText(s.tally, index.column());
        }
    }
    const Session &s = session(int(index.internalId() - 1));
    // Rows past the parts are the free practice line that partRows() added.
    if (index.row() < int(s.parts.size())) {
        const SessionPart &p = s.parts[std::size_t(index.row())];
        switch (index.column()) {
        case Day: return mode(p.mode);
        case Time: return span(p.start, p.end, p.offset);
        default: return tallyText(p.tally, index.column());
        }
    }
    switch (index.column()) {
    case Day: return mode(JournalMode::Free);
    // The free answers may lie scattered between the runs, so there is no one span of time to
    // show.
    case Time: return QVariant();
    default: return tallyText(s.practice, index.column());
    }
}

QVariant SessionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QVariant();
    if (role == Qt::AccessibleTextRole) {
        // In the order of Column, which is the index into it.
        static const char *const spoken[] = {"ひにち", "じこく", "こたえた かいすう", "せいかい", "こたえるまでの じかん"};
        return section >= 0 && section < Columns ? QString::fromUtf8(spoken[section]) : QVariant();
    }
    switch (section) {
    case Day: return QStringLiteral("日にち");
    case Time: return QStringLiteral("時刻");
    case Answers: return QStringLiteral("答えた回数");
    case Right: return QStringLiteral("正解");
    case Median: return QStringLiteral("答えるまでの時間");
    default: return QVariant();
    }
}
