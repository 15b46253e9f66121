// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qtsoundoutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace {

// Qt's output falls idle once the system has taken all of the sound, which
// may be before the device has played it: a device with latency (Bluetooth
// speakers, a program recording the output) still holds the sound's end. An
// idle output is therefore kept this long past its sound's own length, and
// closing it earlier would cut that end off.
constexpr int LatencyAllowanceMs = 2000;
// An output that has not fallen idle this long after its sound's end (a
// device that went away, say) is closed anyway, so that outputs never pile up.
constexpr int LingerLimitMs = 10000;

QAudioFormat formatOf(int rate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

QtSoundOutput::QtSoundOutput() = default;

QtSoundOutput::~QtSoundOutput()
{
    shutDown();
}

void QtSoundOutput::warmUp()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || m_ended)
        return;
    QAudioFormat format = device.preferredFormat();
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSink sink(device, format);
    if (sink.start())
        sink.stop();
}

bool QtSoundOutput::ready(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    for (;;) {
        if (m_ended)
            return false;
        if (!QMediaDevices::defaultAudioOutput().isNull())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

void QtSoundOutput::play(const QByteArray &samples, int rate, int channels)
{
    if (m_ended || samples.isEmpty() || rate <= 0 || channels <= 0)
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    const QAudioFormat format = formatOf(rate, channels);
    Voice voice;
    voice.sink = std::make_unique<QAudioSink>(device, format);
    // A buffer that holds the whole sound: it is written at once and nothing
    // has to feed it while it plays. (A longer one would wait to be filled.)
    voice.sink->setBufferSize(samples.size());
    QIODevice *out = voice.sink->start();
    if (!out)
        return; // a failure to start playing is not reported
    out->write(samples);
    voice.lengthMs = format.durationForBytes(qint32(samples.size())) / 1000;
    voice.started.start();
    QAudioSink *sink = voice.sink.get();
    const qint64 lengthMs = voice.lengthMs;
    const QElapsedTimer started = voice.started;
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [this, sink, lengthMs, started](QAudio::State state) {
        if (state == QAudio::StoppedState) // an error: the device went away
            QTimer::singleShot(0, sink, [this, sink] { close(sink); });
        else if (state == QAudio::IdleState)
            QTimer::singleShot(int(std::max<qint64>(lengthMs + LatencyAllowanceMs - started.elapsed(), 0)), sink,
                               [this, sink] { close(sink); });
    });
    QTimer::singleShot(int(voice.lengthMs) + LingerLimitMs, sink, [this, sink] { close(sink); });
    m_voices.push_back(std::move(voice));
}

void QtSoundOutput::close(QAudioSink *sink)
{
    const auto it = std::find_if(m_voices.begin(), m_voices.end(),
                                 [sink](const Voice &v) { return v.sink.get() == sink; });
    if (it == m_voices.end())
        return;
    // Taken out of the list first: stop() reports its state once more.
    std::unique_ptr<QAudioSink> gone = std::move(it->sink);
    m_voices.erase(it);
    gone->disconnect();
    gone->stop();
}

void QtSoundOutput::cut()
{
    std::vector<QAudioSink *> playing;
    for (const Voice &v : m_voices)
        if (v.started.elapsed() < v.lengthMs)
            playing.push_back(v.sink.get());
    for (QAudioSink *sink : playing)
        close(sink);
}

void QtSoundOutput::shutDown()
{
    m_ended = true;
    while (!m_voices.empty())
        close(m_voices.front().sink.get());
}

std::unique_ptr<SoundOutput> makeSoundOutput()
{
    return std::make_unique<QtSoundOutput>();
}
