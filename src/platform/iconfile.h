// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the picture files of the counting figures (icn/ic01.bmp …). Only a
// regular file is read: a FIFO or a device in their place would stop the
// program for good, so anything else counts as missing.
#pragma once

#include <QImage>
#include <QString>

// A picture file larger than this is not read.
constexpr qint64 MaxIconFileSize = 16 * 1024 * 1024;

// True when path names a regular file (a link to one included).
bool iconFileExists(const QString &path);

// The picture in the file; a null image when the file is missing, is not a
// regular file, is larger than MaxIconFileSize or cannot be decoded.
QImage readIconFile(const QString &path);
