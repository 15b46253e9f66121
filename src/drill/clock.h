// The clock the drill reads, behind one seam so that tests can move time by
// hand and skip the 1200 ms pause of auto mode.
#pragma once

#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    // The wall-clock time, for the texts the child sees and the record log.
    virtual QDateTime now() = 0;
    // Milliseconds on a clock that never goes back, for how long a question
    // was on show; only differences of two readings mean anything.
    virtual qint64 steadyMs() = 0;
    // Block the calling (user-interface) thread for ms milliseconds.
    virtual void sleep(int ms) = 0;
};
