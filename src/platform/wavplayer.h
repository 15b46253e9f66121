// The real sound player: libsndfile reads the WAV file at once (so a bad file
// is reported while the judgement waits), and Qt Multimedia plays it on a
// thread of its own, so the sound goes on while the window pauses in auto mode.
#pragma once

#include "platform/sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QThread>

class AudioWorker;

class WavPlayer : public SoundPlayer {
public:
    WavPlayer();
    ~WavPlayer() override;

    bool open(const QString &fileName, QString *error) override;
    void play() override;

private:
    QThread m_thread;
    AudioWorker *m_worker;
    QByteArray m_samples;
    QAudioFormat m_format;
    QAudioDevice m_device;
};
