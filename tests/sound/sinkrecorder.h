// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the speakers would play, recorded: the private PulseAudio server of
// tests/support/with-pulse.sh has a null sink, and parec records its monitor,
// so a sound test hears exactly what a child would hear.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using Samples = std::vector<qint16>;

constexpr int Rate = 44100;
// The null sink's monitor records digital silence as zeros; anything above 1 %
// of full scale is sound.
constexpr int Silence = 330;

// Records the null sink as 16-bit mono at 44.1 kHz. The monitor delivers
// samples without a break, silence included, so a sample's index is its time
// since recording began; the tests measure time that way, never by the clock.
class SinkRecorder {
public:
    ~SinkRecorder()
    {
        if (m_parec.state() != QProcess::NotRunning) {
            m_parec.terminate();
            if (!m_parec.waitForFinished(3000))
                m_parec.kill();
            m_parec.waitForFinished(3000);
        }
    }

    // How the recorder asks for its samples. Quick: every few milliseconds.
    // Slow: at parec's default latency, in chunks of seconds, as screen
    // recorders and level meters do; the sink then renders seconds ahead, as
    // a device with much latency does.
    enum Latency { Quick, Slow };

    // Returns once the monitor delivers samples, so nothing played afterwards
    // is missed.
    bool start(QString *why, Latency latency = Quick)
    {
        QStringList args{QStringLiteral("--device=kuku_null.monitor"), QStringLiteral("--raw"),
                         QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                         QStringLiteral("--channels=1")};
        if (latency == Quick)
            args << QStringLiteral("--latency-msec=20");
        m_parec.start(QStringLiteral("parec"), args);
        if (!m_parec.waitForStarted(10000)) {
            *why = QStringLiteral("parec did not start: ") + m_parec.errorString();
            return false;
        }
        if (!QTest::qWaitFor([this] { return !samples().empty(); }, 10000)) {
            *why = QStringLiteral("parec recorded nothing: ") + QString::fromLocal8Bit(m_parec.readAllStandardError());
            return false;
        }
        return true;
    }

    const Samples &samples()
    {
        m_pending += m_parec.readAllStandardOutput();
        const qsizetype whole = m_pending.size() / 2;
        const auto *bytes = reinterpret_cast<const uchar *>(m_pending.constData());
        for (qsizetype i = 0; i < whole; ++i)
            m_samples.push_back(static_cast<qint16>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
        m_pending.remove(0, whole * 2);
        return m_samples;
    }

private:
    QProcess m_parec;
    QByteArray m_pending;
    Samples m_samples;
};

qint64 firstAbove(const Samples &s, int level, qint64 from = 0)
{
    for (qint64 i = std::max<qint64>(from, 0); i < qint64(s.size()); ++i)
        if (std::abs(int(s[i])) > level)
            return i;
    return -1;
}

qint64 lastAbove(const Samples &s, int level)
{
    for (qint64 i = qint64(s.size()) - 1; i >= 0; --i)
        if (std::abs(int(s[i])) > level)
            return i;
    return -1;
}

} // namespace
