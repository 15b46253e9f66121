// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound player that answers a judgement with "OK.WAV" or "NG.WAV".
#pragma once

#include <QString>

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Open a WAV file by name (relative to the current directory). Stops a
    // sound still playing. On failure (the file is missing, cannot be read,
    // is no WAV file, or there is no device to play on) returns false and
    // sets *error to a Japanese text that names the file and the reason. A
    // WAV file that no sound card can play (a rate, channel count or sample
    // format out of reach, or no samples at all) opens and stays silent.
    virtual bool open(const QString &fileName, QString *error) = 0;
    // Start the opened sound from its beginning; returns at once.
    virtual void play() = 0;
};
