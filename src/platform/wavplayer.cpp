// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wavplayer.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <sndfile.h>
#include <vector>

namespace {

// What a sound card can be asked to play. A file outside these bounds opens
// but stays silent: no device plays a rate of a few hertz or more than 8
// channels.
constexpr int MinRate = 1000;
constexpr int MaxRate = 384000;
constexpr int MaxChannels = 8;
// Bounds the samples kept of one file also when its rate and channel count
// are at their highest; ten seconds of a usual sound (44.1 kHz, stereo) take
// 1.7 MiB.
constexpr qsizetype MaxBytes = 8 * 1024 * 1024;
// How long a judgement waits for an audio server that is still being
// connected to (or does not answer) before it says there is no device.
constexpr int ConnectWaitMs = 5000;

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
    sound->rate = info.samplerate;
    sound->channels = info.channels;
    return true;
}

} // namespace

WavPlayer::WavPlayer() : m_output(makeSoundOutput()) {}

WavPlayer::~WavPlayer()
{
    shutDown();
}

void WavPlayer::shutDown()
{
    m_output->shutDown();
}

void WavPlayer::warmUp(const QStringList &fileNames)
{
    m_output->warmUp();
    for (const QString &name : fileNames) {
        Sound sound;
        QString error;
        load(name, &sound, &error);
    }
}

bool WavPlayer::load(const QString &fileName, Sound *sound, QString *error)
{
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
        Sound fresh;
        fresh.size = size;
        fresh.modified = modified;
        if (!decode(fileName, info.filePath(), &fresh, error)) {
            m_sounds.remove(path);
            return false;
        }
        // The program plays two sounds; a player asked for many keeps a few.
        if (m_sounds.size() >= 8 && !m_sounds.contains(path))
            m_sounds.erase(m_sounds.begin());
        kept = m_sounds.insert(path, fresh);
    }
    *sound = *kept;
    return true;
}

bool WavPlayer::open(const QString &fileName, QString *error)
{
    // A new sound cuts off the one still playing, as soon as it is opened.
    m_output->cut();
    m_current = Sound();
    Sound sound;
    if (!load(fileName, &sound, error))
        return false;
    if (!m_output->ready(ConnectWaitMs)) {
        *error = failure(fileName, QStringLiteral("音を出す装置がありません"));
        return false;
    }
    m_current = sound;
    return true;
}

void WavPlayer::play()
{
    m_output->play(m_current.samples, m_current.rate, m_current.channels);
}
