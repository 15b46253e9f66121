// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the sounds of the judgements go: the system's sound service, reached
// by one of two outputs chosen when the program is built (KUKU_SOUND_OUTPUT):
// PulseOutput, the desktop's audio server through its own library on Linux,
// or QtSoundOutput, Qt Multimedia's output on Windows and macOS.
//
// What every output promises the player:
// - each sound is heard to its end, however much latency the device has;
// - cut() stops at once every sound that is still within its own length;
// - nothing it does blocks the caller for longer than ready()'s wait;
// - after shutDown() it is silent, ready() says false, and nothing of it runs.
#pragma once

#include <QByteArray>
#include <memory>

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Starts reaching the sound service and returns at once, so that the
    // first judgement's sound comes as quickly as the others.
    virtual void warmUp() = 0;
    // Whether there is a device to play on; waits at most `msecs` for a
    // service that is still being reached (warming up first if need be).
    virtual bool ready(int msecs) = 0;
    // Plays 16-bit samples (native byte order, frames interleaved) and
    // returns at once. Does nothing without a device.
    virtual void play(const QByteArray &samples, int rate, int channels) = 0;
    // Stops at once each sound that has not had its own length of time yet.
    // One whose time is over but that the device has not played out yet is
    // left to end: it would be heard after the new one, never over it.
    virtual void cut() = 0;
    // Closes every sound and the link to the service; silent afterwards.
    virtual void shutDown() = 0;
};

// The output this program is built with.
std::unique_ptr<SoundOutput> makeSoundOutput();
