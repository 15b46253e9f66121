// The real WavPlayer, heard through a real PulseAudio server: with-pulse.sh
// gives it a null sink, and parec records that sink's monitor, so the test
// hears exactly what a child would hear from the speakers.
#include "platform/wavplayer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sndfile.h>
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

    // Returns once the monitor delivers samples, so nothing played afterwards
    // is missed.
    bool start(QString *why)
    {
        // A short latency makes parec hand over data every few milliseconds
        // instead of in chunks of seconds.
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("--device=kuku_null.monitor"), QStringLiteral("--raw"),
                       QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"),
                       QStringLiteral("--latency-msec=20")});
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

enum class BadFile { Missing, Directory, NoPermission, Text, Aiff, CutHeader, Empty, NoSamples };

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
        QTest::newRow("another sound") << QStringLiteral("short.wav") << true;
        // A failed open still silences the old sound, and play() afterwards
        // must not bring it back.
        QTest::newRow("missing file") << QStringLiteral("missing.wav") << false;
    }

    void secondOpenCutsFirst()
    {
        QFETCH(QString, second);
        QFETCH(bool, opens);

        // A quiet five-second tone and a loud short one, told apart by level.
        constexpr double LongSeconds = 5.0;
        constexpr int Loud = 16000;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeTone(dir.filePath(QStringLiteral("long.wav")), LongSeconds, 440, 0.2));
        QVERIFY(writeTone(dir.filePath(QStringLiteral("short.wav")), 0.3, 660, 0.8));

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
        const Samples &heard = rec.samples();

        if (opens)
            QVERIFY2(firstAbove(heard, Loud, onset) >= 0, "the second sound was not heard");
        // The second sound is asked for within moments of the first one's
        // start and is over 0.3 s later; the first, had it gone on, would fill
        // the recording up to five seconds after its start. Three seconds
        // leave room for a slow machine.
        const int tail = peak(heard, onset + 3 * Rate, longEnd);
        QVERIFY2(tail <= Silence,
                 qPrintable(QStringLiteral("sound (peak %1) at %2 s after the first sound began")
                                .arg(tail)
                                .arg(double(firstAbove(heard, Silence, onset + 3 * Rate) - onset) / Rate)));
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
        QTest::newRow("WAV without samples") << QStringLiteral("OK.WAV") << BadFile::NoSamples
                                             << QStringLiteral("音のデータがありません");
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
        case BadFile::NoSamples:
            QVERIFY(writeTone(path, 0, 440, 0.5));
            break;
        }

        WavPlayer player;
        QString error;
        QVERIFY(!player.open(path, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("（") + reason + QStringLiteral("）")), qPrintable(error));
        player.play(); // nothing to play; must do no harm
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
