/*
 * Reads the system's local time and pauses the calling thread.
 */
#include "platform/clock.h"

#include <QThread>

QDateTime SystemClock::now()
{
    return QDateTime::currentDateTime();
}

void SystemClock::sleep(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}
