// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound output on systems without PulseAudio (Windows, macOS): Qt
// Multimedia's audio output, which speaks the system's own sound service.
//
// It behaves as PulseOutput does: each sound is an output of its own in the
// sound's own format, written whole at once; it stays open until the device
// has played all of it (the output has fallen idle, and time for the device's
// latency has passed) and is closed at once when the next judgement comes
// while the sound is still going. It lives on the thread that makes it; Qt's
// outputs play on threads of their own, so the sound goes on whatever that
// thread does.
//
// Qt's own PulseAudio output says nothing of when a sound has been played,
// which is why Linux plays through PulseOutput.
#pragma once

#include "platform/soundoutput.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <memory>
#include <vector>

class QAudioSink;

class QtSoundOutput : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;
    QtSoundOutput(const QtSoundOutput &) = delete;
    QtSoundOutput &operator=(const QtSoundOutput &) = delete;

    // Opens and closes one output on the default device, so that what the
    // system sets up for the first output is done before the first judgement.
    void warmUp() override;
    // Whether there is a device to play on; a system that lists its devices
    // only after a moment (a sound service that has just started) is asked
    // again until `msecs` have passed.
    bool ready(int msecs) override;
    void play(const QByteArray &samples, int rate, int channels) override;
    void cut() override;
    void shutDown() override;

private:
    struct Voice {
        std::unique_ptr<QAudioSink> sink;
        qint64 lengthMs = 0;
        QElapsedTimer started;
    };
    void close(QAudioSink *sink);

    std::vector<Voice> m_voices;
    bool m_ended = false;
};
