#include "app/ticks.h"

#include <QElapsedTimer>

namespace {
bool manualClock = false;
qint64 manualTicks = 0;
QElapsedTimer &startClock()
{
    static QElapsedTimer t = [] { QElapsedTimer e; e.start(); return e; }();
    return t;
}
}

qint64 Ticks::now()
{
    if (manualClock)
        return manualTicks;
    return startClock().elapsed() * 60 / 1000;
}

void Ticks::useManualClock(bool manual)
{
    manualClock = manual;
    manualTicks = 0;
}

void Ticks::advance(qint64 ticks)
{
    manualTicks += ticks;
}
