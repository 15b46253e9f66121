// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The practice sheet: the facts that are still weak, to copy into a notebook.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class Panel;
class Label;
class Announcer;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    void Button1Click();
    // What a screen reader says as the sheet opens: the facts in words (the
    // lines show × and ＝, which a voice does not say).
    void sayOnOpening(const QString &text);

    Panel *Panel1;
    QPushButton *Button1;
    Label *Label1;
    QPlainTextEdit *Memo1;

private:
    Announcer *announcer;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
};
