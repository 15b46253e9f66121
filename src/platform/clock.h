// The clock and the pause of auto mode, behind one seam so that window tests
// can move time by hand and skip the 1200 ms pause.
#pragma once

#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
    // Block the calling (user-interface) thread for ms milliseconds.
    virtual void sleep(int ms) = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() override;
    void sleep(int ms) override;
};
