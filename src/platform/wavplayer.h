// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real sound player. libsndfile reads the WAV file at once, so that a bad
// file is reported while the judgement waits; the samples are kept, so the
// file is read again only when it has changed. The sound output the program
// is built with plays them on a thread of its own, so the sound goes on while
// the window pauses in auto mode.
#pragma once

#include "platform/sound.h"
#include "platform/soundoutput.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <memory>

class WavPlayer : public SoundPlayer {
public:
    WavPlayer();
    ~WavPlayer() override;

    // Connects to the audio server and reads the named sounds ahead, so that
    // the first judgement's sound comes as quickly as the others. Returns at
    // once; a sound that cannot be read is left for open() to report. Without
    // it, the first open() connects.
    void warmUp(const QStringList &fileNames);

    bool open(const QString &fileName, QString *error) override;
    void play() override;

    // The longest stretch of a sound that is read and played; a longer file
    // is cut there, so that a huge file costs no more than this.
    static constexpr int MaxSeconds = 10;

    // Ends the connection to the audio server; the player stays silent
    // afterwards. The destructor calls it.
    void shutDown();

    // What one file gave: samples to play, or nothing (a file that opens but
    // that no sound card can play). Kept per file until it changes.
    struct Sound {
        qint64 size = -1;
        QDateTime modified;
        int rate = 0;
        int channels = 0;
        QByteArray samples; // 16-bit, frames interleaved
    };

private:
    // The file's sound, read again only when it has changed; false with
    // *error set when it is no sound at all.
    bool load(const QString &fileName, Sound *sound, QString *error);

    std::unique_ptr<SoundOutput> m_output;
    QHash<QString, Sound> m_sounds; // by absolute path
    Sound m_current;
};
