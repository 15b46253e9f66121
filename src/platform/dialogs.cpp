// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dialogs.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>

const char *const AppTitle = "九九をおぼえよう！";

QString withFullStop(const QString &text)
{
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

bool MessageBoxDialogs::confirm(const QString &text)
{
    // No parent: the box is centred on the screen, and Esc or its close box
    // choose いいえ.
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text);
    QPushButton *yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == yes;
}

void MessageBoxDialogs::error(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(AppTitle), withFullStop(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void MessageBoxDialogs::errorKeepingKeys(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(AppTitle), withFullStop(text), QMessageBox::Ok);
    QEventLoop shown;
    QObject::connect(&box, &QDialog::finished, &shown, &QEventLoop::quit);
    box.show();
    box.activateWindow();
    shown.exec();
}
