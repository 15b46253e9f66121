#include "platform/systemclock.h"

#include <QThread>

SystemClock::SystemClock()
{
    m_steady.start();
}

QDateTime SystemClock::now()
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::steadyMs()
{
    return m_steady.elapsed();
}

void SystemClock::sleep(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}
