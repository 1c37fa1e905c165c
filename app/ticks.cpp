#include "app/ticks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <vector>

namespace {
bool manualClock = false;
qint64 manualTicks = 0;
QElapsedTimer &startClock()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

// A timer started on the manual clock, and the tick it is due at.
struct Waiting {
    QPointer<QTimer> timer;
    qint64 due = 0;
};
std::vector<Waiting> &waiting()
{
    static std::vector<Waiting> w;
    return w;
}

bool isWaiting(const QObject *timer)
{
    for (const Waiting &w : waiting())
        if (w.timer == timer)
            return true;
    return false;
}

// Keeps the real clock's timer events from the timers that wait for the
// manual clock; lets through the one event advance() sends.
class RealClockFilter : public QObject {
public:
    QObject *firing = nullptr;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::Timer && watched != firing && manualClock && isWaiting(watched);
    }
};
RealClockFilter &filter()
{
    static RealClockFilter *f = new RealClockFilter;
    return *f;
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
    // Timers waiting keep what is left of their intervals.
    for (Waiting &w : waiting())
        w.due = qMax<qint64>(0, w.due - manualTicks);
    manualClock = manual;
    manualTicks = 0;
}

void Ticks::advance(qint64 ticks)
{
    manualTicks += ticks;
    // Due timers fire in the order they are due, each at most once per
    // advance; a timer started while another fires waits its turn.
    for (;;) {
        auto &list = waiting();
        list.erase(
            std::remove_if(list.begin(), list.end(), [](const Waiting &w) { return !w.timer || !w.timer->isActive(); }),
            list.end());
        auto next = std::min_element(list.begin(), list.end(),
                                     [](const Waiting &a, const Waiting &b) { return a.due < b.due; });
        if (next == list.end() || next->due > manualTicks)
            return;
        QTimer *timer = next->timer;
        if (timer->isSingleShot())
            list.erase(next);
        else
            next->due = manualTicks + qMax<qint64>(1, ticksOf(timer->interval()));
        // The timer's own handling of its event: a single shot stops, then
        // its timeout is emitted.
        QTimerEvent event(timer->timerId());
        filter().firing = timer;
        QCoreApplication::sendEvent(timer, &event);
        filter().firing = nullptr;
    }
}

void Ticks::startTimer(QTimer *timer, int milliseconds)
{
    if (!timer)
        return;
    if (milliseconds >= 0)
        timer->setInterval(milliseconds);
    timer->start();
    if (!manualClock)
        return;
    timer->installEventFilter(&filter());
    auto &list = waiting();
    list.erase(std::remove_if(list.begin(), list.end(), [timer](const Waiting &w) { return w.timer == timer; }),
               list.end());
    list.push_back({timer, manualTicks + ticksOf(timer->interval())});
}
