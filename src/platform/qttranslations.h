// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own texts (the file, print and message dialogs, the menus of a text
// box) in Japanese, as every other text of both programs is, whatever the
// locale: Debian's qt6-translations-l10n holds them.
#pragma once

class QCoreApplication;

// False when the translations are not installed; Qt's texts then stay English.
bool installJapaneseQtTexts(QCoreApplication &app);
