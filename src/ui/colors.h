// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The colours and the font of the window, as the classic Windows scheme it was
// designed in shows them.
#pragma once

#include <QColor>
#include <QFont>

namespace Colors {
constexpr QRgb clInactiveCaptionText = 0xD4D0C8;
constexpr QRgb clBtnFace = 0xD4D0C8;
constexpr QRgb clInfoBk = 0xFFFFE1;
constexpr QRgb clActiveCaption = 0x0A246A;
constexpr QRgb clWindowText = 0x000000;
constexpr QRgb clWindow = 0xFFFFFF;
constexpr QRgb clMaroon = 0x800000;
constexpr QRgb clRed = 0xFF0000;
constexpr QRgb clBlue = 0x0000FF;
constexpr QRgb clGreen = 0x008000;
constexpr QRgb clAqua = 0x00FFFF;
constexpr QRgb clBtnHighlight = 0xFFFFFF;
constexpr QRgb clBtnShadow = 0x808080;
constexpr QRgb cl3DDkShadow = 0x404040;
constexpr QRgb clHighlight = 0x0A246A;

inline QColor rgb(QRgb c) { return QColor::fromRgb(c | 0xFF000000u); }
} // namespace Colors

// "ＭＳ Ｐゴシック" where the system has it, otherwise IPAPGothic, which is drawn
// to the same metrics; pixelHeight is the character height in pixels.
QFont windowFont(int pixelHeight, bool bold = false, bool italic = false);
