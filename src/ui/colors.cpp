// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/colors.h"

#include <QFontDatabase>

// Builds fonts on one family: the first of three names that is installed, or IPAPGothic by name
// even when none is.
static QString chooseFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const char *name : {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic"}) {
        const QString family = QString::fromUtf8(name);
        if (families.contains(family))
            return family;
    }
    return QStringLiteral("IPAPGothic");
}

QFont windowFont(int pixelHeight, bool bold, bool italic)
{
    // Looked up once, on the first call, which must come after the QGuiApplication exists; later
    // calls reuse the result.
    static const QString family = chooseFamily();
    QFont f(family);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
