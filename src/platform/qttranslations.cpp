// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Loads the "qtbase" catalogue for a fixed Japanese locale from Qt's translations folder and
// installs it, with app as the translator's parent so that it lives as long as the texts are
// needed.
bool installJapaneseQtTexts(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // As a child of app, a translator that failed would otherwise stay allocated until app is
        // destroyed.
        delete translator;
        return false;
    }
    return true;
}
