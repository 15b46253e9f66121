// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What every sound output promises the player (platform/soundoutput.h), heard
// through a real PulseAudio server. The same test is built against each
// output this build has: the one the program uses, and the one for other
// systems where Qt Multimedia is installed.
#include "platform/soundoutput.h"
#include "sinkrecorder.h"

#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// A tone as the player hands it over: 16-bit mono at the recorder's rate.
QByteArray tone(double seconds, double amplitude)
{
    const int frames = int(seconds * Rate);
    QByteArray data(frames * 2, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i)
        qToLittleEndian<qint16>(qint16(std::lrint(amplitude * 32767 * std::sin(2 * M_PI * 440 * i / Rate))),
                                data.data() + 2 * i);
    return data;
}

} // namespace

class TestSoundOutput : public QObject {
    Q_OBJECT

private slots:
    void playsWholeSound()
    {
        SinkRecorder rec;
        QString why;
        QVERIFY2(rec.start(&why), qPrintable(why));
        const std::unique_ptr<SoundOutput> out = makeSoundOutput();
        out->warmUp();
        QVERIFY(out->ready(10000));

        constexpr double Seconds = 0.5;
        out->play(tone(Seconds, 0.5), Rate, 1);
        const auto heardAll = [&] {
            const Samples &s = rec.samples();
            const qint64 last = lastAbove(s, Silence);
            return last >= 0 && qint64(s.size()) > last + Rate / 2;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(heardAll(), "no sound reached the sink", 10000);
        const Samples &s = rec.samples();
        const double heard = double(lastAbove(s, Silence) - firstAbove(s, Silence)) / Rate;
        QVERIFY2(heard >= Seconds * 0.9 && heard <= Seconds + 0.25, qPrintable(QString::number(heard)));
    }

    void cutStopsSoundWithinItsLength()
    {
        SinkRecorder rec;
        QString why;
        QVERIFY2(rec.start(&why), qPrintable(why));
        const std::unique_ptr<SoundOutput> out = makeSoundOutput();
        QVERIFY(out->ready(10000));

        constexpr double Seconds = 4.0;
        out->play(tone(Seconds, 0.5), Rate, 1);
        QTRY_VERIFY2_WITH_TIMEOUT(firstAbove(rec.samples(), Silence) >= 0, "no sound reached the sink", 10000);
        const qint64 onset = firstAbove(rec.samples(), Silence);
        out->cut();
        // Recorded on, well past where the sound would have ended uncut.
        QTRY_VERIFY_WITH_TIMEOUT(qint64(rec.samples().size()) > onset + qint64((Seconds + 0.5) * Rate), 20000);
        const double heard = double(lastAbove(rec.samples(), Silence) - onset) / Rate;
        QVERIFY2(heard < Seconds / 2, qPrintable(QStringLiteral("heard %1 s of a %2 s sound").arg(heard).arg(Seconds)));
    }

    void silentAfterShutDown()
    {
        SinkRecorder rec;
        QString why;
        QVERIFY2(rec.start(&why), qPrintable(why));
        const std::unique_ptr<SoundOutput> out = makeSoundOutput();
        QVERIFY(out->ready(10000));
        out->shutDown();
        QVERIFY(!out->ready(100));
        out->play(tone(0.5, 0.5), Rate, 1);
        out->cut();
        QTRY_VERIFY_WITH_TIMEOUT(qint64(rec.samples().size()) > 2 * Rate, 20000);
        QCOMPARE(firstAbove(rec.samples(), Silence), qint64(-1));
        out->shutDown(); // a second time, as the destructor does after the program's own
    }

    // Run with no server to reach.
    void notReadyWithoutServer()
    {
        const std::unique_ptr<SoundOutput> out = makeSoundOutput();
        out->warmUp();
        QVERIFY(!out->ready(2000));
        out->play(tone(0.1, 0.5), Rate, 1); // must not crash or block
        out->cut();
    }
};

QTEST_GUILESS_MAIN(TestSoundOutput)
#include "test_soundoutput.moc"
