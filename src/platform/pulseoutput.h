// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound output: the desktop's audio server (PulseAudio, or PipeWire's
// PulseAudio server) through its own client library.
//
// Each sound is a stream of its own in the sound's own format, which the
// server converts for the device. A stream stays open until the server says
// that it has played all of it (a drain), however much latency the server
// runs with (Bluetooth speakers, or a program recording the output), and is
// closed at once when the next judgement comes while the sound is still
// going. The server's connection runs on a thread of libpulse's own, which
// sleeps while no sound plays; it is made once (warm-up), so that opening a
// sound's stream takes one round trip to the server.
//
// It is ended in the order libpulse asks for: the streams and the connection
// closed while its thread waits, then the thread stopped, then freed.
#pragma once

#include "platform/soundoutput.h"

#include <QByteArray>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

struct pa_context;
struct pa_threaded_mainloop;

class PulseOutput : public SoundOutput {
public:
    PulseOutput();
    ~PulseOutput() override;
    PulseOutput(const PulseOutput &) = delete;
    PulseOutput &operator=(const PulseOutput &) = delete;

    // Starts connecting to the server.
    void warmUp() override;
    // Whether there is a server with a device to play on, waiting up to
    // `msecs` for a server that does not answer.
    bool ready(int msecs) override;
    void play(const QByteArray &samples, int rate, int channels) override;
    void cut() override;
    // Closes every stream and the connection, then ends the thread. The
    // destructor calls it, and so does the program's exit.
    void shutDown() override;

private:
    struct Voice;     // one sound's stream
    struct Callbacks; // what the server's thread calls
    friend struct Callbacks;

    enum class Link { None, Connecting, Ready, Failed };
    void startConnecting(); // under the thread's lock
    void dropContext();     // under the thread's lock; silences it first
    void setLink(Link link);
    void finish(Voice *voice); // under the thread's lock
    void feed(Voice *voice);
    void askServerInfo();

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    std::vector<std::unique_ptr<Voice>> m_voices;

    // What the thread found, for the caller's thread to wait on.
    std::mutex m_linkLock;
    std::condition_variable m_linkChanged;
    Link m_link = Link::None;
    bool m_hasDevice = false;
    bool m_ended = false;
};
