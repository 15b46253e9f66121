// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tform2.h"

#include "ui/announcer.h"
#include "ui/colors.h"
#include "ui/panel.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

// Lays out a fixed-size dialog: a top bar with a close button and a heading, above a read-only
// text area that takes the rest. The button, Enter and Escape all lead to Button1Click, which
// accepts the dialog. Each showing places the window over its parent again.
TForm2::TForm2(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form2"));
    setFixedSize(573, 532);
    setFont(windowFont(12));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Colors::rgb(Colors::clBtnFace));
    setPalette(pal);
    setAutoFillBackground(true);

    Panel1 = new Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 573, 41);
    Panel1->setColor(Colors::rgb(Colors::clBtnFace));

    Button1 = new QPushButton(QStringLiteral("とじる"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(6, 6, 75, 28);
    Button1->setFont(windowFont(16));
    // An auto-default button would click itself on Enter, passing by the key-repeat check in
    // keyPressEvent.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

    Label1 = new Label(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(95, 11, 471, 19);
    Label1->setFont(windowFont(19, true));
    Label1->setTextColor(Colors::rgb(Colors::clMaroon));
    Label1->setText(QStringLiteral("したの　けいさん を ノート にうつして れんしゅうしよう！"));
    Label1->lower();

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Starts where the panel ends: 41 + 491 = 532, the height of the dialog.
    Memo1->setGeometry(0, 41, 573, 491);
    Memo1->setFont(windowFont(27));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QStringLiteral("れんしゅうする くく"));

    announcer = new Announcer(this);
}

void TForm2::sayOnOpening(const QString &text)
{
    Memo1->setAccessibleDescription(text);
    announcer->notice(text);
}

void TForm2::Button1Click()
{
    accept();
}

void TForm2::keyPressEvent(QKeyEvent *e)
{
    // The sheet has no close box. Besides Space on "とじる", Enter and Esc close
    // it wherever the focus is, as a child who cannot see the button expects.
    switch (e->key()) {
    // QDialog would reject on Escape; here it accepts, as the button does.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key still held down from before the sheet opened must not close it; its repeats are
        // swallowed.
        if (!e->isAutoRepeat())
            Button1Click();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TForm2::showEvent(QShowEvent *e)
{
    // Centred over the main window each time it is shown.
    if (QWidget *owner = parentWidget()) {
        const QPoint centre = owner->geometry().center();
        // An owner of 1000 x 700 at (100, 50) has its centre at (599, 399); less (286, 266), the
        // sheet goes to (313, 133).
        move(centre - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(e);
}
