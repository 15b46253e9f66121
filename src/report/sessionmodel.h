// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The list of sessions for a tree view: the newest first, each with its test
// runs, redos and free practice one level down. A model rather than items, so
// that a history of years opens at once: texts are made only for the rows on
// screen.
#pragma once

#include "report/stats.h"

#include <QAbstractItemModel>

class SessionModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { Day, Time, Answers, Right, Median, Columns };

    explicit SessionModel(QObject *parent = nullptr);
    void setSessions(std::vector<Session> sessions);
    // The session shown in top-level row `row`.
    const Session &session(int row) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The lines under a session: its runs and redos, then the free practice
    // when there were both.
    int partRows(const Session &s) const;
    // A cell as shown, or as a screen reader says it.
    QVariant text(const QModelIndex &index, bool spoken) const;
    std::vector<Session> sessions_; // oldest first, as worked out
};
