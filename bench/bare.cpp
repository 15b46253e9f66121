// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A bare Qt program to start against: one window with as many plain widgets
// as the main window has, shown, and open until it is closed.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(787, 558);
    for (int i = 0; i < 60; ++i)
        new QPushButton(QStringLiteral("ボタン"), &w);
    for (int i = 0; i < 100; ++i)
        new QLabel(QStringLiteral("ラベル"), &w);
    w.show();
    return app.exec();
}
