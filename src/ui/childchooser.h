// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The question a computer with more than one child asks before the main
// window opens: 「だれがれんしゅうする？」, with one large button per name.
// Each is a real push button that takes the keyboard focus and carries the
// name's reading (よみ) for a screen reader, which cannot read kanji; Tab and the arrow keys move between them,
// Enter or Space chooses.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;
class QScrollArea;

class ChildChooser : public QDialog {
    Q_OBJECT
public:
    // `focused`: the index of the name that has the focus at first (the
    // child who practised last). `said`: each name as a screen reader says
    // it (by the same index; the name itself where missing).
    explicit ChildChooser(const QStringList &names, int focused = 0, QWidget *parent = nullptr,
                          const QStringList &said = {});

    // The index of the name chosen, -1 while none is.
    int chosen() const { return chosen_; }
    const QList<QPushButton *> &buttons() const { return buttons_; }

    static const char *const Question; // "だれがれんしゅうする？"

protected:
    // The arrow keys, Home and End on a name move the focus between names.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusName(int index);

    QScrollArea *scroll_ = nullptr;
    int columns_ = 1;
    int chosen_ = -1;
    QList<QPushButton *> buttons_;
};
