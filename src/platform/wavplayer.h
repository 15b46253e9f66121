// The real sound player. libsndfile reads the WAV file at once, so that a bad
// file is reported while the judgement waits; the samples are kept, so the
// file is read again only when it has changed. Qt Multimedia plays them on a
// thread of its own, so the sound goes on while the window pauses in auto
// mode. That thread connects to the audio server as soon as the player
// exists, so that the first sound of the day comes as quickly as the others.
#pragma once

#include "platform/sound.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QThread>

class AudioWorker;

class WavPlayer : public SoundPlayer {
public:
    WavPlayer();
    ~WavPlayer() override;

    bool open(const QString &fileName, QString *error) override;
    void play() override;

    // The longest stretch of a sound that is read and played; a longer file
    // is cut there, so that a huge file costs no more than this.
    static constexpr int MaxSeconds = 10;

    // Ends the audio thread; the player stays silent afterwards. The
    // destructor calls it, and so does the program's exit when Qt ends the
    // program with exit() (a broken X connection), which never runs the
    // destructor.
    void shutDown();

    // What one file gave: samples to play, or nothing (a file that opens but
    // that no sound card can play). Kept per file until it changes.
    struct Sound {
        qint64 size = -1;
        QDateTime modified;
        QAudioFormat format;
        QByteArray samples;
    };

private:
    QThread m_thread;
    AudioWorker *m_worker;
    QHash<QString, Sound> m_sounds; // by absolute path
    Sound m_current;
};
