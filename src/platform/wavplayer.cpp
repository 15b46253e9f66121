#include "platform/wavplayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sndfile.h>
#include <vector>

namespace {

// What a sound card can be asked to play. A file outside these bounds opens
// but stays silent: Qt's audio output divides by the samples of one period,
// which a rate of a few hertz makes zero, and no device plays more than 8
// channels.
constexpr int MinRate = 1000;
constexpr int MaxRate = 384000;
constexpr int MaxChannels = 8;
// Bounds the samples kept of one file also when its rate and channel count
// are at their highest; ten seconds of a usual sound (44.1 kHz, stereo) take
// 1.7 MiB.
constexpr qsizetype MaxBytes = 8 * 1024 * 1024;

// The audio server is asked for this much buffered sound: little enough for a
// quick start, enough to ride out a busy moment of the audio thread.
constexpr int BufferMs = 40;
// More than this is never handed to the server at once (its buffer holds
// 4 MiB); the rest follows as it plays.
constexpr qsizetype FirstWrite = 2 * 1024 * 1024;
// A sound's output is closed this long after its end, when the server has
// surely played it out; an open output would wake the thread every 20 ms.
constexpr int CloseAfterMs = 300;

} // namespace

// Lives on the audio thread and owns the output that is playing, if any. Each
// sound gets an output of its own, in the sound's own format, which the audio
// server converts for the device; opening one takes about a millisecond once
// the connection to the server stands, which warmUp() makes at start.
class AudioWorker : public QObject {
public:
    AudioWorker()
    {
        m_feed.setParent(this);
        m_feed.setInterval(BufferMs / 4);
        m_feed.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_feed, &QTimer::timeout, this, [this] { feed(); });
        m_close.setParent(this);
        m_close.setSingleShot(true);
        QObject::connect(&m_close, &QTimer::timeout, this, [this] { stop(); });
    }

    // Connects to the audio server and opens and closes one output, so that
    // what Qt and the server set up for the first output is done before the
    // first judgement.
    void warmUp()
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        QAudioFormat format = device.preferredFormat();
        format.setSampleFormat(QAudioFormat::Int16);
        QAudioSink sink(device, format);
        sink.setBufferSize(format.bytesForDuration(BufferMs * 1000));
        if (sink.start())
            sink.stop();
    }

    void start(const QByteArray &samples, const QAudioFormat &format)
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_sink->setBufferSize(format.bytesForDuration(BufferMs * 1000));
        m_out = m_sink->start();
        if (!m_out) { // a failure to start playing is not reported
            stop();
            return;
        }
        m_samples = samples;
        m_written = 0;
        m_started.start();
        feed();
    }

    void stop()
    {
        m_feed.stop();
        m_close.stop();
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
        m_out = nullptr;
        m_samples.clear();
    }

private:
    // Hands the server as much of the sound as it takes now.
    void feed()
    {
        if (!m_out)
            return;
        const qsizetype room = m_written == 0 ? FirstWrite : m_sink->bytesFree();
        const qsizetype chunk = std::min(room, m_samples.size() - m_written);
        if (chunk > 0) {
            const qint64 n = m_out->write(m_samples.constData() + m_written, chunk);
            if (n > 0)
                m_written += n;
        }
        if (m_written < m_samples.size()) {
            if (!m_feed.isActive())
                m_feed.start();
            return;
        }
        m_feed.stop();
        const qint64 soundMs = m_sink->format().durationForBytes(m_samples.size()) / 1000;
        m_close.start(int(std::max<qint64>(soundMs - m_started.elapsed(), 0)) + CloseAfterMs);
    }

    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_out = nullptr;
    QByteArray m_samples;
    qsizetype m_written = 0;
    QElapsedTimer m_started;
    QTimer m_feed;
    QTimer m_close;
};

namespace {

// The players that exist, for the program's exit.
std::mutex playersLock;
std::vector<WavPlayer *> *players = new std::vector<WavPlayer *>;

// Qt ends the program with exit() when its X connection breaks. exit()
// destroys Qt Multimedia's objects while the audio thread may still be using
// them; this ends the audio thread first. It is registered once the audio
// thread has made those objects, so that it runs before they are destroyed.
//
// A player still there at exit means the program did not come to its own
// end (that destroys the player first). Then PulseAudio's own thread, which
// Qt Multimedia keeps, may still be dispatching too, and tearing its context
// down under it aborts the program now and then; so the program ends here,
// as a failure, without that teardown. That loses nothing a confirmed close
// would not: the answer history keeps each answer as it is given.
void shutDownAll()
{
    std::vector<WavPlayer *> all;
    {
        const std::lock_guard<std::mutex> lock(playersLock);
        all = *players;
    }
    for (WavPlayer *p : all)
        p->shutDown();
    if (!all.empty()) {
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

std::once_flag exitHookOnce;

QString failure(const QString &fileName, const QString &reason, const QString &detail = QString())
{
    QString text = QStringLiteral("サウンド %1 を開けません（%2）").arg(fileName, reason);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return text;
}

// Whether the file is a RIFF WAVE file with a whole format chunk that names a
// channel count and a rate. Such a file is a sound even when libsndfile does
// not know its sample format.
bool isWaveFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return false;
    for (int chunks = 0; chunks < 64; ++chunks) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            return false;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = f.read(16);
            if (size < 16 || fmt.size() < 16)
                return false;
            const quint16 channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            const quint32 rate = qFromLittleEndian<quint32>(fmt.constData() + 4);
            return channels >= 1 && rate >= 1;
        }
        if (!f.seek(f.pos() + size + (size & 1)))
            return false;
    }
    return false;
}

// Reads up to `frames` frames as 16-bit samples, a piece at a time, so that
// no more memory is taken than the samples kept. libsndfile hands
// floating-point data to a 16-bit reader unscaled (0.5 becomes 0), which
// would play a float WAV as silence, so such files are read as floats and
// converted here.
QByteArray readSamples(SNDFILE *sf, const SF_INFO &info, sf_count_t frames)
{
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    const bool floating = encoding == SF_FORMAT_FLOAT || encoding == SF_FORMAT_DOUBLE;
    constexpr sf_count_t Piece = 4096;
    QByteArray out(qsizetype(frames * info.channels * sizeof(short)), Qt::Uninitialized);
    auto *shorts = reinterpret_cast<short *>(out.data());
    std::vector<float> floats(floating ? size_t(Piece * info.channels) : 0);
    sf_count_t got = 0;
    while (got < frames) {
        const sf_count_t want = std::min(Piece, frames - got);
        short *dest = shorts + got * info.channels;
        sf_count_t n;
        if (floating) {
            n = sf_readf_float(sf, floats.data(), want);
            for (sf_count_t i = 0; i < n * info.channels; ++i)
                dest[i] = short(std::lrint(std::clamp(floats[size_t(i)], -1.0f, 1.0f) * 32767.0f));
        } else {
            n = sf_readf_short(sf, dest, want);
        }
        if (n <= 0)
            break;
        got += n;
    }
    out.truncate(qsizetype(got * info.channels * sizeof(short)));
    return out;
}

// Reads the file. Returns false with *error set when it is no sound at all;
// a sound that no card can play comes back without samples.
bool decode(const QString &fileName, const QString &path, WavPlayer::Sound *sound, QString *error)
{
    SF_INFO info{};
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!sf) {
        const int code = sf_error(nullptr);
        const QString detail = QString::fromLocal8Bit(sf_strerror(nullptr));
        if (code == SF_ERR_SYSTEM) {
            *error = failure(fileName, QStringLiteral("ファイルを読めません"), detail);
            return false;
        }
        // libsndfile refuses sample formats it does not know and more
        // channels than it handles; the file is a WAV file all the same.
        if (isWaveFile(path))
            return true;
        *error = failure(fileName, QStringLiteral("WAV ファイルではありません"), detail);
        return false;
    }
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if ((major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) || info.channels < 1 || info.samplerate < 1) {
        sf_close(sf);
        *error = failure(fileName, QStringLiteral("WAV ファイルではありません"));
        return false;
    }
    if (info.samplerate < MinRate || info.samplerate > MaxRate || info.channels > MaxChannels || info.frames <= 0) {
        sf_close(sf);
        return true;
    }
    const sf_count_t frameBytes = sf_count_t(info.channels * sizeof(short));
    const sf_count_t frames =
        std::min<sf_count_t>({info.frames, sf_count_t(info.samplerate) * WavPlayer::MaxSeconds, sf_count_t(MaxBytes) / frameBytes});
    sound->samples = readSamples(sf, info, frames);
    sf_close(sf);
    sound->format.setSampleRate(info.samplerate);
    sound->format.setChannelCount(info.channels);
    sound->format.setSampleFormat(QAudioFormat::Int16);
    return true;
}

} // namespace

WavPlayer::WavPlayer() : m_worker(new AudioWorker)
{
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("audio"));
    {
        const std::lock_guard<std::mutex> lock(playersLock);
        players->push_back(this);
    }
    m_thread.start();
    QMetaObject::invokeMethod(
        m_worker,
        [w = m_worker] {
            w->warmUp();
            std::call_once(exitHookOnce, [] { std::atexit(shutDownAll); });
        },
        Qt::QueuedConnection);
}

WavPlayer::~WavPlayer()
{
    shutDown();
    const std::lock_guard<std::mutex> lock(playersLock);
    players->erase(std::remove(players->begin(), players->end(), this), players->end());
}

void WavPlayer::shutDown()
{
    if (!m_thread.isRunning())
        return;
    QMetaObject::invokeMethod(
        m_worker,
        [w = m_worker] {
            w->stop();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // Should the audio server hang, the program still ends.
    m_thread.wait(QDeadlineTimer(3000));
}

bool WavPlayer::open(const QString &fileName, QString *error)
{
    // A new sound cuts off the one still playing, as soon as it is opened.
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->stop(); }, Qt::QueuedConnection);
    m_current = Sound();

    const QFileInfo info(fileName);
    if (!info.exists()) {
        *error = failure(fileName, QStringLiteral("ファイルが見つかりません"));
        return false;
    }
    if (!info.isFile() || !info.isReadable()) {
        *error = failure(fileName, QStringLiteral("ファイルを読めません"));
        return false;
    }
    const QString path = info.absoluteFilePath();
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    auto kept = m_sounds.constFind(path);
    if (kept == m_sounds.cend() || kept->size != size || kept->modified != modified) {
        Sound sound;
        sound.size = size;
        sound.modified = modified;
        if (!decode(fileName, info.filePath(), &sound, error)) {
            m_sounds.remove(path);
            return false;
        }
        // The program plays two sounds; a player asked for many keeps a few.
        if (m_sounds.size() >= 8 && !m_sounds.contains(path))
            m_sounds.erase(m_sounds.begin());
        kept = m_sounds.insert(path, sound);
    }

    if (QMediaDevices::defaultAudioOutput().isNull()) {
        *error = failure(fileName, QStringLiteral("音を出す装置がありません"));
        return false;
    }
    m_current = *kept;
    return true;
}

void WavPlayer::play()
{
    if (m_current.samples.isEmpty() || !m_thread.isRunning())
        return;
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker, s = m_current.samples, f = m_current.format] { w->start(s, f); },
        Qt::QueuedConnection);
}
