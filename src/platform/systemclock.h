// The real clock: the system's local time, a steady timer, and a real pause.
#pragma once

#include "drill/clock.h"

#include <QElapsedTimer>

class SystemClock : public Clock {
public:
    SystemClock();
    QDateTime now() override;
    qint64 steadyMs() override;
    void sleep(int ms) override;

private:
    QElapsedTimer m_steady;
};
