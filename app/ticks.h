#pragma once
// The tick counter: sixtieths of a second since the program started.
// Tests switch it to a hand-driven clock and advance it themselves.
//
// Timers a test must wait for start through startTimer(). On the real
// clock that is the timer's own start(). On the manual clock the timer is
// active as usual (isActive(), interval(), stop() all as ever) but runs on
// the manual clock: advance() fires it once its interval has passed, and
// the real clock never does.
#include <QtGlobal>

class QTimer;

namespace Ticks {
qint64 now();
void useManualClock(bool manual);   // manual clock starts at 0
void advance(qint64 ticks);         // only moves the manual clock
inline void advanceSeconds(qint64 s)
{
    advance(s * 60);
}

// Starts `timer`, with `milliseconds` as its interval when given.
void startTimer(QTimer *timer, int milliseconds = -1);
// The ticks an interval of milliseconds takes, rounded up.
inline qint64 ticksOf(int milliseconds)
{
    return (qint64(milliseconds) * 60 + 999) / 1000;
}
}
