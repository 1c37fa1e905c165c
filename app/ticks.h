#pragma once
// The tick counter: sixtieths of a second since the program started.
// Tests switch it to a hand-driven clock and advance it themselves.
#include <QtGlobal>

namespace Ticks {
qint64 now();
void useManualClock(bool manual);   // manual clock starts at 0
void advance(qint64 ticks);          // only moves the manual clock
inline void advanceSeconds(qint64 s) { advance(s * 60); }
}
