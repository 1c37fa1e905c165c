#include "project/stopwatch.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace Stopwatch {

QString sqlDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString todaySqlDate()
{
    return sqlDate(QDate::currentDate());
}

QString twoDigits(qint64 n)
{
    const QString s = QString::number(n);
    // Padding goes by the length of the text, so -5 stays as it is.
    return s.size() == 1 ? QStringLiteral("0") + s : s;
}

qint64 elapsedSeconds(qint64 ticks, qint64 startSeconds, qint64 pausedSeconds)
{
    const double e = double(ticks) / 60.0 - double(startSeconds + pausedSeconds);
    // The fraction is cut toward zero: 150 ticks from a start of 0 are 2.5 seconds and give 2.
    return qint64(std::trunc(e));
}

Display display(qint64 elapsed)
{
    if (elapsed < 0)
        elapsed = 0;
    return {twoDigits(elapsed / 3600), twoDigits((elapsed % 3600) / 60), twoDigits(elapsed % 60)};
}

Billed billedTime(const QString &hoursText, const QString &minutesText, const QString &secondsText, qint64 minTime)
{
    const qint64 s = secondsText.trimmed().toLongLong();
    qint64 m = minutesText.trimmed().toLongLong();
    const qint64 h = hoursText.trimmed().toLongLong();
    if (s > 29)
        m += 1;
    Billed b;
    if (minTime > 0 && h * 60 + m < minTime) {
        b.hours = minTime / 60;
        b.minutes = minTime % 60;
        b.time = twoDigits(b.hours) + QLatin1Char(':') + twoDigits(b.minutes);
        return b;
    }
    b.hours = h;
    b.minutes = m;
    b.time = hoursText + QLatin1Char(':') + twoDigits(m);
    return b;
}

namespace {
// A field of a session time; beyond any sane bound it stops there, so that
// no text turns into an undefined whole number.
qint64 timeField(const QString &text)
{
    constexpr double limit = 1e12;
    return qint64(qBound(-limit, readNumber(text), limit));
}
}

Duration readSessionTime(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    Duration d;
    d.hours = timeField(parts.value(0));
    d.minutes = parts.size() > 1 ? timeField(parts.value(1)) : 0;
    return d;
}

bool sessionTimeInRange(const QString &text)
{
    const Duration d = readSessionTime(text);
    // The bound itself passes: 99999:60 adds up to exactly 100000.
    return std::abs(double(d.hours) + double(d.minutes) / 60.0) <= double(kMaxSessionHours);
}

double readNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    double v = QLocale::system().toDouble(t, &ok);
    if (ok && std::isfinite(v))
        return v;
    v = QLocale::c().toDouble(t, &ok);
    if (ok && std::isfinite(v))
        return v;
    // The last resort keeps what leads the text, so "12.5 per hour" gives 12.5.
    static const QRegularExpression lead(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = lead.match(t);
    if (m.hasMatch()) {
        v = QLocale::c().toDouble(m.captured(0), &ok);
        if (ok && std::isfinite(v))
            return v;
    }
    return 0;
}

double amount(double rate, qint64 hours, qint64 minutes)
{
    // 30 minutes become 5 and then 0.5, so a rate of 50 for 1:30 gives 75. Dividing by 60 in one
    // step could differ in the last bit.
    return rate * (double(hours) + (double(minutes) / 6.0) / 10.0);
}

QString guardRate(const QString &text)
{
    int i = 0;
    // "$12.50" becomes "12.50"; a text without digits becomes empty.
    while (i < text.size() && !(text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')))
        ++i;
    return text.mid(i);
}

}
