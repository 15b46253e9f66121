// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A table whose first column stays in view when the rest scrolls sideways:
// a second view showing only that column lies over the table's left edge,
// with the same model, selection and row heights (as in Qt's Frozen Column
// example). Its header sorts the table like any other.
#pragma once

#include <QTableView>

class FrozenColumnView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnView(QWidget *parent = nullptr);
    void setModel(QAbstractItemModel *model) override;
    QTableView *frozenView() const { return frozen_; }
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    void placeFrozen();
    QTableView *frozen_;
};
