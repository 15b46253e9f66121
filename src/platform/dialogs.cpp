// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dialogs.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>

const char *const AppTitle = "九九をおぼえよう！";

namespace {

// A box's title and question as a screen reader says them: a voice cannot
// read kanji, × or 『』.
void sayAs(QMessageBox &box, const QString &title, const QString &text)
{
    box.setAccessibleName(title);
    QString said = text;
    said.replace(QStringLiteral("×なおし"), QStringLiteral("ばつなおし"));
    said.replace(QChar(u'『'), QChar(u'「')).replace(QChar(u'』'), QChar(u'」'));
    if (QWidget *label = box.findChild<QWidget *>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(said);
}

const char *const AppTitleSaid = "くくを おぼえよう！";

} // namespace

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
    sayAs(box, QStringLiteral("かくにん"), text);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == yes;
}

void MessageBoxDialogs::error(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(AppTitle), withFullStop(text), QMessageBox::Ok);
    box.setAccessibleName(QString::fromUtf8(AppTitleSaid));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void MessageBoxDialogs::errorKeepingKeys(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(AppTitle), withFullStop(text), QMessageBox::Ok);
    box.setAccessibleName(QString::fromUtf8(AppTitleSaid));
    QEventLoop shown;
    QObject::connect(&box, &QDialog::finished, &shown, &QEventLoop::quit);
    box.show();
    box.activateWindow();
    shown.exec();
}
