#include "ledger/money.h"

#include "app/globals.h"

#include <QtGlobal>
#include <cmath>
#include <limits>

namespace {

// Beyond this many integer digits an amount no longer fits in cents.
constexpr int kMaxIntegerDigits = 15;
constexpr qint64 kCentsLimit = 100'000'000'000'000'000;   // 10^15 in cents

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isMinus(QChar c) { return c == QLatin1Char('-') || c == QChar(0x2212); }

// Reads the number that starts at `pos` of `text`: digits with grouping
// commas, an optional decimal part. Gives cents of its magnitude.
bool readNumber(const QString &text, int pos, bool leadingPoint, qint64 *cents)
{
    QString integer;
    QString decimals;
    const int n = int(text.size());
    int i = pos;
    if (!leadingPoint) {
        // integer part: digits and grouping commas
        int lastComma = -1;
        while (i < n) {
            const QChar c = text.at(i);
            if (isDigit(c)) {
                integer += c;
            } else if (c == QLatin1Char(',') && i + 1 < n && isDigit(text.at(i + 1))) {
                lastComma = int(integer.size());
            } else {
                break;
            }
            ++i;
        }
        const bool point = i < n && text.at(i) == QLatin1Char('.');
        // "12,5" and "12,50": a comma before one or two final digits, with no
        // full stop, cannot be grouping; take it as the decimal mark.
        if (!point && lastComma >= 0) {
            const int after = int(integer.size()) - lastComma;
            if (after == 1 || after == 2) {
                decimals = integer.mid(lastComma);
                integer.truncate(lastComma);
                integer.remove(QLatin1Char(','));
            }
        }
        if (point)
            ++i;
        else
            i = n;   // no decimal part
    }
    while (i < n && isDigit(text.at(i)))
        decimals += text.at(i++);

    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    if (integer.size() > kMaxIntegerDigits)
        return false;
    qint64 value = 0;
    for (QChar c : std::as_const(integer))
        value = value * 10 + (c.unicode() - '0');
    qint64 c = value * 100;
    if (decimals.size() >= 1)
        c += (decimals.at(0).unicode() - '0') * 10;
    if (decimals.size() >= 2)
        c += decimals.at(1).unicode() - '0';
    if (decimals.size() >= 3 && decimals.at(2) >= QLatin1Char('5'))
        c += 1;   // halves away from zero
    // Rounding up may carry into a sixteenth digit, which would not read back.
    if (c >= kCentsLimit)
        return false;
    *cents = c;
    return true;
}

}

QString formatMoneyCents(qint64 cents, const QString &currency)
{
    const bool negative = cents < 0;
    // The magnitude as unsigned, so that even the smallest qint64 is safe.
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    const QString digits = QString::number(magnitude / 100);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits.at(i);
    }
    const int rest = int(magnitude % 100);
    QString out = currency;
    if (negative)
        out += QLatin1Char('-');
    out += grouped;
    out += QLatin1Char('.');
    out += QLatin1Char(char('0' + rest / 10));
    out += QLatin1Char(char('0' + rest % 10));
    return out;
}

QString formatMoneyCents(qint64 cents) { return formatMoneyCents(cents, gCurrency); }

QString formatMoney(double amount) { return formatMoneyCents(toCents(amount)); }

qint64 toCents(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    // Through a short decimal form, so that 1.005 (stored as 1.00499999...)
    // rounds the way it reads.
    constexpr double limit = 1e15;
    // Beyond it, the largest amount that reads back.
    if (amount >= limit || amount <= -limit)
        return amount > 0 ? kCentsLimit - 1 : -(kCentsLimit - 1);
    const QString text = QString::number(std::fabs(amount), 'f', 9);
    qint64 cents = 0;
    readNumber(text, 0, false, &cents);
    return amount < 0 ? -cents : cents;
}

qint64 parseMoneyCents(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    const int n = int(text.size());
    int first = 0;
    while (first < n && !isDigit(text.at(first)))
        ++first;
    if (first == n)
        return 0;
    // A full stop right before the digits is a leading decimal point
    // (".5", "$.50"), unless the number has a full stop of its own, in which
    // case it belongs to the symbol ("kr.5.00").
    bool leadingPoint = false;
    if (first > 0 && text.at(first - 1) == QLatin1Char('.')) {
        int j = first;
        while (j < n && (isDigit(text.at(j)) || text.at(j) == QLatin1Char(',')))
            ++j;
        leadingPoint = !(j < n && text.at(j) == QLatin1Char('.'));
    }
    const int signAt = leadingPoint ? first - 2 : first - 1;
    const bool negative = (signAt >= 0 && isMinus(text.at(signAt))) || (n > 0 && isMinus(text.at(0)));

    // "1.234,50" as typed in much of Europe: full stops between the groups
    // and a comma before the cents.
    int end = first;
    while (end < n && (isDigit(text.at(end)) || text.at(end) == QLatin1Char(',') || text.at(end) == QLatin1Char('.')))
        ++end;
    QString number = text.mid(first, end - first);
    const qsizetype lastComma = number.lastIndexOf(QLatin1Char(','));
    const qsizetype lastPoint = number.lastIndexOf(QLatin1Char('.'));
    if (lastPoint >= 0 && lastComma > lastPoint) {
        number.remove(QLatin1Char('.'));
        number.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        number = text.mid(first);
    }
    qint64 cents = 0;
    if (!readNumber(number, 0, leadingPoint, &cents))
        return 0;
    if (ok)
        *ok = true;
    return negative ? -cents : cents;
}

double parseMoney(const QString &text, bool *ok) { return fromCents(parseMoneyCents(text, ok)); }

qint64 sumMoneyCents(const QStringList &moneyTexts)
{
    // Held to the amounts that read back, which also keeps it from overflowing.
    constexpr qint64 largest = kCentsLimit - 1;
    qint64 sum = 0;
    for (const QString &t : moneyTexts)
        sum = qBound(-largest, sum + parseMoneyCents(t), largest);
    return sum;
}

QString totalMoneyText(const QStringList &moneyTexts) { return formatMoneyCents(sumMoneyCents(moneyTexts)); }

qint64 wholeNumber(const QString &field)
{
    const QString t = field.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || isMinus(t.at(i)))) {
        negative = t.at(i) != QLatin1Char('+');
        ++i;
    }
    qint64 value = 0;
    int digits = 0;
    while (i < t.size() && isDigit(t.at(i))) {
        if (digits < 15)   // beyond that a time is nonsense; keep it from overflowing
            value = value * 10 + (t.at(i).unicode() - '0');
        ++digits;
        ++i;
    }
    return negative ? -value : value;
}

QString totalTimeText(const QStringList &sessionTimes)
{
    qint64 hours = 0;
    qint64 minutes = 0;
    for (const QString &t : sessionTimes) {
        const int colon = int(t.indexOf(QLatin1Char(':')));
        if (colon < 0) {
            hours += wholeNumber(t);
            continue;
        }
        hours += wholeNumber(t.left(colon));
        const int second = int(t.indexOf(QLatin1Char(':'), colon + 1));
        minutes += wholeNumber(second < 0 ? t.mid(colon + 1) : t.mid(colon + 1, second - colon - 1));
    }
    hours += minutes / 60;   // truncates toward zero
    minutes %= 60;           // keeps the sign of the minutes
    return QString::number(hours) + QStringLiteral(" hr.  ") + QString::number(minutes) + QStringLiteral(" min.");
}
