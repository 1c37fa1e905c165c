#pragma once
// The stopwatch's arithmetic and the two text forms of dates and session
// times, free of any window.
#include <QDate>
#include <QString>

namespace Stopwatch {

// A date as stored everywhere: "yyyy-MM-dd".
QString sqlDate(const QDate &date);
// Today (local time) as stored.
QString todaySqlDate();

// Decimal digits, at least two ("7" -> "07", "100" stays).
QString twoDigits(qint64 n);

// Whole seconds elapsed on the clock (ticks in sixtieths of a second).
qint64 elapsedSeconds(qint64 ticks, qint64 startSeconds, qint64 pausedSeconds);

struct Display {
    QString hours, minutes, seconds;
};
Display display(qint64 elapsedSeconds);

// The billed time of a session ended with the given display, under the
// minimum billing time in minutes (0: none): rounded to whole minutes
// (30 seconds and more round up, minutes are not carried into the hours),
// and when that is shorter than the minimum, the minimum itself.
struct Billed {
    QString time;   // "HH:MM" as written in the Time column
    qint64 hours = 0;
    qint64 minutes = 0;
};
Billed billedTime(const QString &hoursText, const QString &minutesText, const QString &secondsText, qint64 minTime);

// A session time text read back: the number before the first ":" and the
// one between the first and the second; anything unreadable counts as 0.
struct Duration {
    qint64 hours = 0;
    qint64 minutes = 0;
};
Duration readSessionTime(const QString &text);

// The longest session the program computes with: 100,000 hours. Longer
// times (a typed "1e30:00", say) are beyond what an amount can hold.
inline constexpr qint64 kMaxSessionHours = 100000;
// Whether a session time text stays within that bound (hours plus minutes).
bool sessionTimeInRange(const QString &text);

// A number typed by the user, read in the user's locale, else with a point
// as decimal separator, else its leading number; 0 when there is none.
double readNumber(const QString &text);

// Amount earned: rate x (hours + minutes / 60), before money formatting.
double amount(double rate, qint64 hours, qint64 minutes);

// The rate text without its leading characters that are not digits.
QString guardRate(const QString &text);

}
