// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The class table as a model: one row per child, a column for the name, the
// period's answers, share right and median time, the last day practised, the
// time practised this week, each row of the table (段) and the weak facts.
// Every cell has a value to sort by (SortRole), so that any column sorts.
#pragma once

#include "classroom/classtable.h"

#include <QAbstractTableModel>

class ClassroomModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Answers, Right, Time, LastDay, Week, FirstRow, Weak = FirstRow + 9, Columns };
    // What a column sorts by: a number, or the place in the class list for
    // the name.
    static constexpr int SortRole = Qt::UserRole + 2;
    // The weak facts shown in the table; the tooltip and the CSV have all.
    static constexpr int WeakShown = 5;

    explicit ClassroomModel(QObject *parent = nullptr);
    void setRows(std::vector<ClassRow> rows);
    // A child's row read: `row.nameRank` says which.
    void setRow(ClassRow row);
    const std::vector<ClassRow> &rows() const { return rows_; }
    // The text of a problem row: "読めません".
    static QString unreadableText();
    // The text of a row still being read: "よんでいます…".
    static QString readingText();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant display(const ClassRow &r, int column) const;
    QVariant sortValue(const ClassRow &r, int column) const;
    QVariant toolTip(const ClassRow &r, int column) const;
    std::vector<ClassRow> rows_;
};
