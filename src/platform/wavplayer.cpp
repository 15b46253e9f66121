#include "platform/wavplayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QFileInfo>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <memory>
#include <sndfile.h>
#include <vector>

// Lives on the audio thread and owns the sink that is playing, if any.
class AudioWorker : public QObject {
public:
    void start(const QByteArray &samples, const QAudioFormat &format, const QAudioDevice &device)
    {
        stop();
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->setData(samples);
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_sink->start(m_buffer.get());
    }
    void stop()
    {
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
        m_buffer.reset();
    }

private:
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};

WavPlayer::WavPlayer() : m_worker(new AudioWorker)
{
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("audio"));
    m_thread.start();
}

WavPlayer::~WavPlayer()
{
    QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->stop(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

static QString failure(const QString &fileName, const QString &reason, const QString &detail = QString())
{
    QString text = QStringLiteral("サウンド %1 を開けません（%2）").arg(fileName, reason);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return text;
}

// Reads all frames as 16-bit samples. libsndfile hands floating-point data to
// a 16-bit reader unscaled (0.5 becomes 0), which would play a float WAV as
// silence, so such files are read as floats and converted here.
static sf_count_t readShorts(SNDFILE *sf, const SF_INFO &info, short *out)
{
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    if (encoding != SF_FORMAT_FLOAT && encoding != SF_FORMAT_DOUBLE)
        return sf_readf_short(sf, out, info.frames);
    std::vector<float> floats(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_float(sf, floats.data(), info.frames);
    for (sf_count_t i = 0; i < got * info.channels; ++i)
        out[i] = static_cast<short>(std::lrint(std::clamp(floats[i], -1.0f, 1.0f) * 32767.0f));
    return got;
}

bool WavPlayer::open(const QString &fileName, QString *error)
{
    // A new sound cuts off the one still playing, as soon as it is opened.
    QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->stop(); }, Qt::BlockingQueuedConnection);
    m_samples.clear();

    const QFileInfo info(fileName);
    if (!info.exists()) {
        *error = failure(fileName, QStringLiteral("ファイルが見つかりません"));
        return false;
    }
    if (!info.isFile() || !info.isReadable()) {
        *error = failure(fileName, QStringLiteral("ファイルを読めません"));
        return false;
    }
    SF_INFO sfinfo{};
    SNDFILE *sf = sf_open(QFile::encodeName(fileName).constData(), SFM_READ, &sfinfo);
    if (!sf) {
        const int code = sf_error(nullptr);
        const QString reason = code == SF_ERR_SYSTEM ? QStringLiteral("ファイルを読めません")
                                                     : QStringLiteral("WAV ファイルではありません");
        *error = failure(fileName, reason, QString::fromLocal8Bit(sf_strerror(nullptr)));
        return false;
    }
    const int major = sfinfo.format & SF_FORMAT_TYPEMASK;
    if ((major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) || sfinfo.channels < 1 || sfinfo.samplerate < 1) {
        sf_close(sf);
        *error = failure(fileName, QStringLiteral("WAV ファイルではありません"));
        return false;
    }
    QByteArray samples(static_cast<qsizetype>(sfinfo.frames * sfinfo.channels * sizeof(short)), Qt::Uninitialized);
    const sf_count_t got = readShorts(sf, sfinfo, reinterpret_cast<short *>(samples.data()));
    sf_close(sf);
    if (got <= 0) {
        *error = failure(fileName, QStringLiteral("音のデータがありません"));
        return false;
    }
    samples.truncate(static_cast<qsizetype>(got * sfinfo.channels * sizeof(short)));

    m_device = QMediaDevices::defaultAudioOutput();
    if (m_device.isNull()) {
        *error = failure(fileName, QStringLiteral("音を出す装置がありません"));
        return false;
    }
    m_format = QAudioFormat();
    m_format.setSampleRate(sfinfo.samplerate);
    m_format.setChannelCount(sfinfo.channels);
    m_format.setSampleFormat(QAudioFormat::Int16);
    m_samples = samples;
    return true;
}

void WavPlayer::play()
{
    if (m_samples.isEmpty())
        return;
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker, s = m_samples, f = m_format, d = m_device] { w->start(s, f, d); }, Qt::QueuedConnection);
}
