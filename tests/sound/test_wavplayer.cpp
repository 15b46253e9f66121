// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real WavPlayer, heard through a real PulseAudio server: with-pulse.sh
// gives it a null sink, and parec records that sink's monitor, so the test
// hears exactly what a child would hear from the speakers.
#include "platform/wavplayer.h"
#include "sinkrecorder.h"

#include <QDataStream>
#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sndfile.h>
#include <vector>

namespace {

int peak(const Samples &s, qint64 from, qint64 to)
{
    int p = 0;
    for (qint64 i = std::max<qint64>(from, 0); i < std::min<qint64>(to, s.size()); ++i)
        p = std::max(p, std::abs(int(s[i])));
    return p;
}

double rms(const Samples &s, qint64 from, qint64 to)
{
    double sum = 0;
    for (qint64 i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// The stretches of sound in s[from, to), each [begin, end), apart where at
// least `gap` samples are silent.
QList<QPair<qint64, qint64>> segments(const Samples &s, qint64 from, qint64 to, qint64 gap)
{
    QList<QPair<qint64, qint64>> out;
    qint64 begin = -1, last = -1;
    for (qint64 i = std::max<qint64>(from, 0); i < std::min<qint64>(to, s.size()); ++i) {
        if (std::abs(int(s[i])) <= Silence)
            continue;
        if (begin >= 0 && i - last > gap) {
            out.append({begin, last + 1});
            begin = -1;
        }
        if (begin < 0)
            begin = i;
        last = i;
    }
    if (begin >= 0)
        out.append({begin, last + 1});
    return out;
}

// What a sound file should sound like on the mono recording: its channels
// mixed, at its own rate.
struct Reference {
    Samples mono;
    int rate = 0;
};

Reference readReference(const QString &path)
{
    SF_INFO info{};
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!sf)
        return {};
    std::vector<double> frames(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_double(sf, frames.data(), info.frames);
    sf_close(sf);
    Reference ref{Samples(static_cast<size_t>(std::max<sf_count_t>(got, 0))), info.samplerate};
    for (size_t i = 0; i < ref.mono.size(); ++i) {
        double sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += frames[i * info.channels + c];
        ref.mono[i] = static_cast<qint16>(std::lrint(sum / info.channels * 32767));
    }
    return ref;
}

// A sine tone, the same on every channel.
bool writeTone(const QString &path, double seconds, double hz, double amplitude,
               int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, int rate = Rate, int channels = 1)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!sf)
        return false;
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<double> tone(frames * channels);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            tone[i * channels + c] = amplitude * std::sin(2 * M_PI * hz * double(i) / rate);
    const bool ok = sf_writef_double(sf, tone.data(), sf_count_t(frames)) == sf_count_t(frames);
    return sf_close(sf) == 0 && ok;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A WAV file written byte by byte, for headers that no writer would make:
// format tag, channels, rate and bits as given, with `data` as its samples.
QByteArray waveBytes(quint16 tag, quint16 channels, quint32 rate, quint16 bits, const QByteArray &data)
{
    const quint16 block = quint16(std::max(1, channels * bits / 8));
    QByteArray fmt;
    QDataStream f(&fmt, QIODevice::WriteOnly);
    f.setByteOrder(QDataStream::LittleEndian);
    f << tag << channels << rate << quint32(rate * block) << block << bits << quint16(0);
    QByteArray body("WAVE");
    QDataStream b(&body, QIODevice::Append);
    b.setByteOrder(QDataStream::LittleEndian);
    b.writeRawData("fmt ", 4);
    b << quint32(fmt.size());
    b.writeRawData(fmt.constData(), int(fmt.size()));
    b.writeRawData("data", 4);
    b << quint32(data.size());
    b.writeRawData(data.constData(), int(data.size()));
    QByteArray file("RIFF");
    QDataStream r(&file, QIODevice::Append);
    r.setByteOrder(QDataStream::LittleEndian);
    r << quint32(body.size());
    r.writeRawData(body.constData(), int(body.size()));
    return file;
}

// Loud 16-bit samples: a square wave at full scale, heard at any rate.
QByteArray loudSamples(int count)
{
    QByteArray data(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        qToLittleEndian<qint16>(i % 2 ? 30000 : -30000, data.data() + 2 * i);
    return data;
}

// Makes a WAV file `bytes` long by claiming that much sound data and
// extending the file with a hole (no disk space taken); what the file held
// stays at its start.
bool makeHuge(const QString &path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray head = f.read(4096);
    const qsizetype data = head.indexOf("data");
    if (data < 0 || !f.resize(bytes))
        return false;
    char size[4];
    qToLittleEndian<quint32>(quint32(bytes - 8), size);
    f.seek(4);
    f.write(size, 4);
    qToLittleEndian<quint32>(quint32(bytes - data - 8), size);
    f.seek(data + 4);
    return f.write(size, 4) == 4;
}

// The resident memory of this process in KiB.
long residentKib()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The shipped sounds as the recording should hold them (the test runs in
// their folder).
const QHash<QString, Reference> &refs()
{
    static const QHash<QString, Reference> r{{QStringLiteral("OK.WAV"), readReference(QStringLiteral("OK.WAV"))},
                                             {QStringLiteral("NG.WAV"), readReference(QStringLiteral("NG.WAV"))}};
    return r;
}

// Whether the recording from `at` on is the reference sound, whole and
// alone: sample for sample (the null sink passes 16-bit samples on as they
// are), within 1 % of the sound's energy.
bool isWhole(const Samples &heard, qint64 at, const Reference &ref)
{
    const qint64 refFrom = firstAbove(ref.mono, Silence);
    const qint64 refTo = lastAbove(ref.mono, Silence) + 1;
    if (refFrom < 0 || at + (refTo - refFrom) > qint64(heard.size()))
        return false;
    double diff = 0, energy = 0;
    for (qint64 i = refFrom; i < refTo; ++i) {
        const double d = double(heard[at + i - refFrom]) - ref.mono[i];
        diff += d * d;
        energy += double(ref.mono[i]) * ref.mono[i];
    }
    return diff <= energy * 0.01;
}

enum class BadFile { Missing, Directory, NoPermission, Text, Aiff, CutHeader, Empty, NoChannels };

} // namespace

Q_DECLARE_METATYPE(BadFile)

class TestWavPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program opens its sounds by bare name from its own folder.
        QVERIFY(QDir::setCurrent(QStringLiteral(KUKU_ASSETS_DIR)));
        QVERIFY(QFile::exists(QStringLiteral("OK.WAV")));
    }

    void playReachesSink_data()
    {
        // format 0: a sound the program ships, opened by its bare name.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("OK.WAV") << QStringLiteral("OK.WAV") << 0 << 0 << 0;
        QTest::newRow("NG.WAV") << QStringLiteral("NG.WAV") << 0 << 0 << 0;
        QTest::newRow("32-bit float") << QStringLiteral("float.wav") << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << Rate << 1;
        QTest::newRow("stereo 24-bit 48 kHz") << QStringLiteral("stereo.wav") << (SF_FORMAT_WAV | SF_FORMAT_PCM_24)
                                              << 48000 << 2;
    }

    void playReachesSink()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString file = name;
        if (format) {
            file = dir.filePath(name);
            QVERIFY(writeTone(file, 0.4, 440, 0.3, format, rate, channels));
        }

        SinkRecorder rec;
        QString why;
        QVERIFY2(rec.start(&why), qPrintable(why));

        WavPlayer player;
        QString error;
        QVERIFY2(player.open(file, &error), qPrintable(error));
        player.play();

        // Wait for the sound and a second of silence after it, so all of it is on record.
        const auto heardAll = [&] {
            const Samples &s = rec.samples();
            const qint64 last = lastAbove(s, Silence);
            return last >= 0 && qint64(s.size()) > last + Rate;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(heardAll(), "no sound reached the sink", 10000);

        // The whole sound at its own speed and loudness: not cut short, not
        // played at another rate or channel count, not misread samples.
        const Samples &heard = rec.samples();
        const Reference ref = readReference(file);
        QVERIFY(!ref.mono.empty());
        const qint64 heardFrom = firstAbove(heard, Silence), heardTo = lastAbove(heard, Silence) + 1;
        const qint64 fileFrom = firstAbove(ref.mono, Silence), fileTo = lastAbove(ref.mono, Silence) + 1;
        const double heardSeconds = double(heardTo - heardFrom) / Rate;
        const double fileSeconds = double(fileTo - fileFrom) / ref.rate;
        const double heardRms = rms(heard, heardFrom, heardTo), fileRms = rms(ref.mono, fileFrom, fileTo);
        const QByteArray found = QStringLiteral("heard %1 s at RMS %2, the file holds %3 s at RMS %4")
                                     .arg(heardSeconds)
                                     .arg(heardRms)
                                     .arg(fileSeconds)
                                     .arg(fileRms)
                                     .toUtf8();
        // A brief underrun on a busy machine may stretch the sound a little.
        QVERIFY2(heardSeconds >= fileSeconds * 0.9 && heardSeconds <= fileSeconds + 0.25, found.constData());
        QVERIFY2(heardRms > fileRms * 0.7 && heardRms < fileRms * 1.4, found.constData());
    }

    void secondOpenCutsFirst_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("heard");
        QTest::newRow("another sound") << QStringLiteral("short.wav") << true << true;
        QTest::newRow("a sound no card can play") << QStringLiteral("10hz.wav") << true << false;
        // A failed open still silences the old sound, and play() afterwards
        // must not bring it back.
        QTest::newRow("missing file") << QStringLiteral("missing.wav") << false << false;
    }

    void secondOpenCutsFirst()
    {
        QFETCH(QString, second);
        QFETCH(bool, opens);
        QFETCH(bool, heard);

        // A quiet five-second tone and a loud short one, told apart by level.
        constexpr double LongSeconds = 5.0;
        constexpr int Loud = 16000;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeTone(dir.filePath(QStringLiteral("long.wav")), LongSeconds, 440, 0.2));
        QVERIFY(writeTone(dir.filePath(QStringLiteral("short.wav")), 0.3, 660, 0.8));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("10hz.wav")), waveBytes(1, 1, 10, 16, loudSamples(100))));

        SinkRecorder rec;
        QString why;
        QVERIFY2(rec.start(&why), qPrintable(why));

        WavPlayer player;
        QString error;
        QVERIFY2(player.open(dir.filePath(QStringLiteral("long.wav")), &error), qPrintable(error));
        player.play();
        QTRY_VERIFY2_WITH_TIMEOUT(firstAbove(rec.samples(), Silence) >= 0, "the first sound was not heard", 10000);
        const qint64 onset = firstAbove(rec.samples(), Silence);

        QCOMPARE(player.open(dir.filePath(second), &error), opens);
        player.play();

        const qint64 longEnd = onset + qint64(LongSeconds * Rate);
        QTRY_VERIFY_WITH_TIMEOUT(qint64(rec.samples().size()) > longEnd + Rate / 5, 20000);
        const Samples &recorded = rec.samples();

        QCOMPARE(firstAbove(recorded, Loud, onset) >= 0, heard);
        // The second sound is asked for within moments of the first one's
        // start and is over 0.3 s later; the first, had it gone on, would fill
        // the recording up to five seconds after its start. Three seconds
        // leave room for a slow machine.
        const int tail = peak(recorded, onset + 3 * Rate, longEnd);
        QVERIFY2(tail <= Silence,
                 qPrintable(QStringLiteral("sound (peak %1) at %2 s after the first sound began")
                                .arg(tail)
                                .arg(double(firstAbove(recorded, Silence, onset + 3 * Rate) - onset) / Rate)));
    }

    // A sound is heard to its end however much latency the server runs
    // with: here a recorder at its default latency makes the null sink
    // render seconds ahead, as slow devices do. Six judgements in a row, right
    // and wrong, as far apart as auto mode's pause puts them and as a child
    // answers without it, each heard whole and in its turn; and as many as
    // paplay gives in the same setting, which waits until the server has
    // played its sound out.
    void wholeAtSlowSink_data()
    {
        QTest::addColumn<int>("apartMs");
        QTest::newRow("auto mode, 1.2 s pause") << 1200;
        QTest::newRow("free practice, 1.5 s apart") << 1500;
    }

    void wholeAtSlowSink()
    {
        QFETCH(int, apartMs);
        const QStringList judgements{QStringLiteral("OK.WAV"), QStringLiteral("NG.WAV"), QStringLiteral("OK.WAV"),
                                     QStringLiteral("OK.WAV"), QStringLiteral("NG.WAV"), QStringLiteral("OK.WAV")};
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString lead = dir.filePath(QStringLiteral("lead.wav"));
        QVERIFY(writeTone(lead, 0.2, 1000, 0.3));

        // The sounds one way or the other, each recorded from a fresh start
        // of the recorder. A slow recorder puts the first sounds after its
        // start and after a quiet sink in part where it has recorded already,
        // paplay's as well: three lead sounds of another kind, not listened
        // to, come first, as far apart as the judgements, so that the sink
        // stays busy up to them.
        const auto wholeSounds = [&](const std::function<void(const QString &)> &play) {
            SinkRecorder rec;
            QString why;
            if (!rec.start(&why, SinkRecorder::Slow))
                return QStringList(QStringLiteral("no recording: ") + why);
            QStringList sounds{lead, lead, lead};
            sounds += judgements;
            for (const QString &name : sounds) {
                play(name);
                QTest::qWait(apartMs);
            }
            // All of it on record: a second of silence after the last sound.
            if (!QTest::qWaitFor([&] { return qint64(rec.samples().size()) > lastAbove(rec.samples(), Silence) + Rate; },
                                 30000))
                return QStringList(QStringLiteral("the sounds do not end"));
            const Samples &heard = rec.samples();
            QStringList found;
            for (const auto &seg : segments(heard, 0, qint64(heard.size()), Rate / 10))
                for (const QString &name : {QStringLiteral("OK.WAV"), QStringLiteral("NG.WAV")})
                    if (seg.second - seg.first < qint64(refs()[name].mono.size()) + Rate / 10
                        && isWhole(heard, seg.first, refs()[name]))
                        found << name;
            return found;
        };

        std::vector<std::unique_ptr<QProcess>> paplays;
        const QStringList byPaplay = wholeSounds([&](const QString &name) {
            paplays.push_back(std::make_unique<QProcess>());
            paplays.back()->start(QStringLiteral("paplay"), {QFileInfo(name).absoluteFilePath()});
        });
        for (const auto &p : paplays)
            QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(30000));

        WavPlayer player;
        player.warmUp({QStringLiteral("OK.WAV"), QStringLiteral("NG.WAV")});
        const QStringList byPlayer = wholeSounds([&](const QString &name) {
            QString error;
            if (!player.open(name, &error))
                qWarning("%s", qPrintable(error));
            player.play();
        });

        const QString found = QStringLiteral("heard whole: %1; by paplay: %2")
                                  .arg(byPlayer.join(QLatin1Char(' ')), byPaplay.join(QLatin1Char(' ')));
        QVERIFY2(byPlayer == judgements, qPrintable(found));
        QVERIFY2(byPlayer.size() >= byPaplay.size(), qPrintable(found));
    }

    void openReportsBadFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<BadFile>("kind");
        QTest::addColumn<QString>("reason");
        const QString missing = QStringLiteral("ファイルが見つかりません");
        const QString unreadable = QStringLiteral("ファイルを読めません");
        const QString notWav = QStringLiteral("WAV ファイルではありません");
        // The name in the text is the one asked for, Japanese or not.
        QTest::newRow("missing") << QStringLiteral("せいかい.WAV") << BadFile::Missing << missing;
        QTest::newRow("directory") << QStringLiteral("OK.WAV") << BadFile::Directory << unreadable;
        QTest::newRow("no read permission") << QStringLiteral("OK.WAV") << BadFile::NoPermission << unreadable;
        QTest::newRow("text") << QStringLiteral("OK.WAV") << BadFile::Text << notWav;
        QTest::newRow("AIFF named .wav") << QStringLiteral("OK.WAV") << BadFile::Aiff << notWav;
        QTest::newRow("header cut off") << QStringLiteral("OK.WAV") << BadFile::CutHeader << notWav;
        QTest::newRow("empty") << QStringLiteral("OK.WAV") << BadFile::Empty << notWav;
        // Without a channel or a rate a header describes no sound at all.
        QTest::newRow("no channels") << QStringLiteral("OK.WAV") << BadFile::NoChannels << notWav;
    }

    void openReportsBadFile()
    {
        QFETCH(QString, name);
        QFETCH(BadFile, kind);
        QFETCH(QString, reason);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        QFile good(QStringLiteral("OK.WAV"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray wav = good.readAll();
        switch (kind) {
        case BadFile::Missing:
            break;
        case BadFile::Directory:
            QVERIFY(QDir(dir.path()).mkdir(name));
            break;
        case BadFile::NoPermission:
            QVERIFY(writeBytes(path, wav));
            QVERIFY(QFile::setPermissions(path, {}));
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("this user reads files without read permission (root)");
            break;
        case BadFile::Text:
            QVERIFY(writeBytes(path, "7 x 8 = 56\n"));
            break;
        case BadFile::Aiff:
            QVERIFY(writeTone(path, 0.2, 440, 0.5, SF_FORMAT_AIFF | SF_FORMAT_PCM_16));
            break;
        case BadFile::CutHeader:
            QVERIFY(writeBytes(path, wav.left(30)));
            break;
        case BadFile::Empty:
            QVERIFY(writeBytes(path, {}));
            break;
        case BadFile::NoChannels:
            QVERIFY(writeBytes(path, waveBytes(1, 0, Rate, 16, loudSamples(Rate / 10))));
            break;
        }

        WavPlayer player;
        QString error;
        QVERIFY(!player.open(path, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("（") + reason + QStringLiteral("）")), qPrintable(error));
        player.play(); // nothing to play; must do no harm
    }

    // Files that open but that no sound card can play: no error box, nothing
    // heard, and the next sound plays as usual. Their samples are loud, so
    // anything played of them would be heard. A header of a few hertz once
    // killed the program inside Qt's audio thread.
    void unplayableIsSilent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray loud = loudSamples(Rate / 2);
        QTest::newRow("10 Hz") << waveBytes(1, 1, 10, 16, loud);
        QTest::newRow("1 Hz") << waveBytes(1, 1, 1, 16, loud);
        QTest::newRow("40 Hz") << waveBytes(1, 1, 40, 16, loud);
        QTest::newRow("999 Hz") << waveBytes(1, 1, 999, 16, loud);
        QTest::newRow("500 kHz") << waveBytes(1, 1, 500000, 16, loud);
        QTest::newRow("9 channels") << waveBytes(1, 9, Rate, 16, loudSamples(9 * Rate / 2));
        QTest::newRow("2000 channels") << waveBytes(1, 2000, Rate, 16, loudSamples(2000 * 20));
        QTest::newRow("64-bit integer samples") << waveBytes(1, 1, Rate, 64, loud);
        QTest::newRow("unknown format tag") << waveBytes(0x1234, 1, Rate, 16, loud);
        QTest::newRow("0 frames") << waveBytes(1, 1, Rate, 16, {});
        QTest::newRow("samples cut off") << waveBytes(1, 1, Rate, 16, loud).left(46);
    }

    void unplayableIsSilent()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("OK.WAV"));
        QVERIFY(writeBytes(path, bytes));

        SinkRecorder rec;
        QString why;
        QVERIFY2(rec.start(&why), qPrintable(why));
        const qint64 from = qint64(rec.samples().size());

        WavPlayer player;
        QString error;
        QVERIFY2(player.open(path, &error), qPrintable(error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(qint64(rec.samples().size()) > from + Rate, 10000);
        const qint64 heard = firstAbove(rec.samples(), Silence, from);
        QVERIFY2(heard < 0, qPrintable(QStringLiteral("sound (peak %1) %2 s after play()")
                                           .arg(peak(rec.samples(), from, qint64(rec.samples().size())))
                                           .arg(double(heard - from) / Rate)));

        const qint64 next = qint64(rec.samples().size());
        QVERIFY2(player.open(QStringLiteral("OK.WAV"), &error), qPrintable(error));
        player.play();
        QTRY_VERIFY2_WITH_TIMEOUT(firstAbove(rec.samples(), Silence, next) >= 0, "the next sound was not heard", 10000);
    }

    // A huge file costs no more than its first seconds: its first sound is
    // heard, and the memory it takes stays small. The files claim gigabytes,
    // most of it a hole that takes no disk space. (libsndfile miscounts the
    // frames of an IMA ADPCM file much above 2 GB and refuses it.)
    void hugeFileIsBounded_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("16-bit PCM, 3.5 GB") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 3500000000LL;
        QTest::newRow("IMA ADPCM, 2.6 GB") << (SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM) << 2600000000LL;
        QTest::newRow("GSM 6.10, 3.5 GB") << (SF_FORMAT_WAV | SF_FORMAT_GSM610) << 3500000000LL;
    }

    void hugeFileIsBounded()
    {
        QFETCH(int, format);
        QFETCH(qint64, bytes);
        const qint64 Huge = bytes;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("OK.WAV"));
        QVERIFY(writeTone(path, 0.3, 440, 0.5, format));
        QVERIFY(makeHuge(path, Huge));
        QCOMPARE(QFileInfo(path).size(), Huge);

        SinkRecorder rec;
        QString why;
        QVERIFY2(rec.start(&why), qPrintable(why));

        WavPlayer player;
        QString error;
        // Once with the shipped sound, so that what any sound needs is there.
        QVERIFY2(player.open(QStringLiteral("OK.WAV"), &error), qPrintable(error));
        player.play();
        // Heard, and over.
        QTRY_VERIFY_WITH_TIMEOUT(firstAbove(rec.samples(), Silence) >= 0
                                     && qint64(rec.samples().size()) > lastAbove(rec.samples(), Silence) + Rate / 2,
                                 10000);

        const long before = residentKib();
        QVERIFY2(player.open(path, &error), qPrintable(error));
        const long grown = residentKib() - before;
        // Ten seconds of 16-bit mono at 44.1 kHz are 0.9 MiB.
        QVERIFY2(grown < 16 * 1024, qPrintable(QStringLiteral("opening took %1 MiB").arg(grown / 1024.0)));

        const qint64 from = qint64(rec.samples().size());
        player.play();
        QTRY_VERIFY2_WITH_TIMEOUT(firstAbove(rec.samples(), Silence, from) >= 0, "the file's sound was not heard",
                                  10000);
    }

    // The samples are kept, and the file is read again only when its size or
    // modification time has changed; what became of the file is checked at
    // every open. The first sound is quiet, the one written over it loud.
    void changedFileIsReadAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected"); // "quiet", "loud", or the reason of the error
        QTest::newRow("new bytes, same size and time") << QStringLiteral("bytes") << QStringLiteral("quiet");
        QTest::newRow("new modification time") << QStringLiteral("time") << QStringLiteral("loud");
        QTest::newRow("new size, same time") << QStringLiteral("size") << QStringLiteral("loud");
        QTest::newRow("removed") << QStringLiteral("remove") << QStringLiteral("ファイルが見つかりません");
        QTest::newRow("replaced by a folder") << QStringLiteral("folder") << QStringLiteral("ファイルを読めません");
        QTest::newRow("replaced by text") << QStringLiteral("text") << QStringLiteral("WAV ファイルではありません");
    }

    void changedFileIsReadAgain()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        constexpr int Loud = 16000;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("OK.WAV"));
        QVERIFY(writeTone(path, 0.3, 440, 0.1));

        SinkRecorder rec;
        QString why;
        QVERIFY2(rec.start(&why), qPrintable(why));

        WavPlayer player;
        QString error;
        QVERIFY2(player.open(path, &error), qPrintable(error));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(firstAbove(rec.samples(), Silence) >= 0, 10000);
        const QDateTime time = QFileInfo(path).lastModified();
        const auto setTime = [&](const QDateTime &t) {
            QFile f(path);
            return f.open(QIODevice::ReadWrite) && f.setFileTime(t, QFileDevice::FileModificationTime);
        };

        if (change == QLatin1String("bytes")) {
            QVERIFY(writeTone(path, 0.3, 440, 0.8));
            QVERIFY(setTime(time));
        } else if (change == QLatin1String("time")) {
            QVERIFY(writeTone(path, 0.3, 440, 0.8));
            QVERIFY(setTime(time.addSecs(2)));
        } else if (change == QLatin1String("size")) {
            QVERIFY(writeTone(path, 0.35, 440, 0.8));
            QVERIFY(setTime(time));
        } else if (change == QLatin1String("remove")) {
            QVERIFY(QFile::remove(path));
        } else if (change == QLatin1String("folder")) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("OK.WAV")));
        } else {
            QVERIFY(writeBytes(path, "9 x 9 = 81\n"));
        }

        const bool sound = expected == QLatin1String("quiet") || expected == QLatin1String("loud");
        QCOMPARE(player.open(path, &error), sound);
        if (!sound) {
            QVERIFY2(error.contains(QStringLiteral("（") + expected + QStringLiteral("）")), qPrintable(error));
            return;
        }
        // Wait for the first sound to end before the second starts.
        QTRY_VERIFY_WITH_TIMEOUT(qint64(rec.samples().size()) > lastAbove(rec.samples(), Silence) + Rate / 2, 10000);
        const qint64 from = qint64(rec.samples().size());
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(qint64(rec.samples().size()) > from + Rate && lastAbove(rec.samples(), Silence) > from
                                     && qint64(rec.samples().size()) > lastAbove(rec.samples(), Silence) + Rate / 4,
                                 10000);
        const int level = peak(rec.samples(), from, qint64(rec.samples().size()));
        QVERIFY2((level > Loud) == (expected == QLatin1String("loud")),
                 qPrintable(QStringLiteral("heard a peak of %1, expected the %2 sound").arg(level).arg(expected)));
    }

    // Run with no sound server to reach.
    void openWithoutAudioDevice()
    {
        WavPlayer player;
        QString error;
        QVERIFY(!player.open(QStringLiteral("OK.WAV"), &error));
        QVERIFY2(error.contains(QStringLiteral("OK.WAV")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("（音を出す装置がありません）")), qPrintable(error));
        player.play(); // nothing to play; must do no harm
    }
};

QTEST_GUILESS_MAIN(TestWavPlayer)
#include "test_wavplayer.moc"
