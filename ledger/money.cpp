#include "ledger/money.h"

#include "app/globals.h"

#include <QVarLengthArray>
#include <QtGlobal>

#include <cmath>
#include <limits>

namespace {

// Beyond this many integer digits an amount no longer fits in cents.
constexpr int kMaxIntegerDigits = 15;
constexpr qint64 kCentsLimit = 100'000'000'000'000'000;   // 10^15 in cents

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isMinus(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2212);
}
bool isMark(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('.');
}
// Blanks and the apostrophe only ever group digits ("1 234,50", "1'234.50").
bool isGroupingOnly(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QLatin1Char('\'');
}

// Cents of the magnitude given by an integer part (the digits of its
// groups, one after the other) and its decimals (digits only); false when
// the integer part is too long for cents.
bool centsOf(const QStringView *integerGroups, qsizetype groupCount, QStringView decimals, qint64 *cents)
{
    qint64 value = 0;
    int significant = 0;   // digits from the first that is not a zero
    for (qsizetype g = 0; g < groupCount; ++g) {
        for (QChar c : integerGroups[g]) {
            if (significant == 0 && c == QLatin1Char('0'))
                continue;
            if (++significant > kMaxIntegerDigits)
                return false;
            value = value * 10 + (c.unicode() - '0');
        }
    }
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

// A run of digit groups read: the integer part's groups, one after the
// other, and the decimals (digits only). The groups are views of the run,
// so that every total reads each amount of a list without copying it.
struct DigitRun {
    QVarLengthArray<QStringView, 8> groups;
    int integerGroups = 0;
    QStringView decimals;
};

// Reads a run of digit groups and the marks between them ("1,234.50",
// "1.234,50", "1 234,50", "12.345.678", "12,5", ",50"). The run holds
// digits and marks only, each mark between two digits except a leading
// decimal mark. False when the marks leave the number in doubt.
bool splitDigitRun(QStringView run, DigitRun *out)
{
    // The groups of digits and the mark before each group after the first.
    QVarLengthArray<QStringView, 8> &groups = out->groups;
    QVarLengthArray<QChar, 8> marks;
    qsizetype groupStart = 0;
    for (qsizetype i = 0; i < run.size(); ++i) {
        const QChar c = run.at(i);
        if (!isDigit(c)) {
            groups.append(run.sliced(groupStart, i - groupStart));
            marks.append(c);
            groupStart = i + 1;
        }
    }
    groups.append(run.sliced(groupStart));
    // The decimal mark: the last "," or "." when it is not grouping.
    int decimalAt = -1;   // index into marks
    int lastPoint = -1, lastComma = -1, points = 0, commas = 0;
    for (int i = 0; i < marks.size(); ++i) {
        if (marks.at(i) == QLatin1Char('.')) {
            lastPoint = i;
            ++points;
        } else if (marks.at(i) == QLatin1Char(',')) {
            lastComma = i;
            ++commas;
        }
    }
    if (points > 0 && commas > 0) {
        // Both: the later kind is the decimal mark and may stand only once.
        decimalAt = qMax(lastPoint, lastComma);
        if ((decimalAt == lastPoint ? points : commas) != 1)
            return false;
    } else if (points == 1) {
        decimalAt = lastPoint;   // "12.5", "12.345" (rounded to the cent)
    } else if (commas == 1) {
        // "12,5", ",50", "0,125": a decimal comma; "1,234": grouping (a
        // grouped number never begins with a zero).
        if (groups.at(lastComma + 1).size() != 3 || groups.at(lastComma).isEmpty()
            || (lastComma == 0 && groups.at(0).startsWith(QLatin1Char('0'))))
            decimalAt = lastComma;
    }
    // Several of one kind and nothing else ("12.345.678", "1,234,567"):
    // grouping, checked below like every grouping mark.
    if (decimalAt >= 0 && decimalAt != marks.size() - 1)
        return false;   // a grouping mark after the decimals
    const int groupedEnd = decimalAt >= 0 ? decimalAt : int(marks.size());
    for (int i = 0; i < groupedEnd; ++i) {
        // A grouping mark stands after one to three digits at the start and
        // before exactly three.
        if (groups.at(i + 1).size() != 3 || groups.at(i).isEmpty() || (i == 0 && groups.at(0).size() > 3))
            return false;
        if (i > 0 && marks.at(i) != marks.at(0))
            return false;   // "1,234 567"
    }
    if (decimalAt >= 0 && isGroupingOnly(marks.at(decimalAt)))
        return false;
    bool noInteger = true;
    for (int i = 0; i <= groupedEnd; ++i)
        noInteger = noInteger && groups.at(i).isEmpty();
    const QStringView decimals = decimalAt >= 0 ? groups.last() : QStringView();
    if (noInteger && decimals.isEmpty())
        return false;
    out->integerGroups = groupedEnd + 1;
    out->decimals = decimals;
    return true;
}

// A run of digit groups (see splitDigitRun) in cents, rounded to the cent.
bool readDigitRun(QStringView run, qint64 *cents)
{
    DigitRun d;
    return splitDigitRun(run, &d) && centsOf(d.groups.constData(), d.integerGroups, d.decimals, cents);
}

// Where the number of a money text stands: `run` its digits and marks, and
// whether a sign or parentheses make it negative. False when the text holds
// no number or more digits after it.
bool locateNumber(QStringView text, QStringView *run, bool *negative)
{
    const QStringView t = text.trimmed();
    const int n = int(t.size());
    int first = 0;
    while (first < n && !isDigit(t.at(first)))
        ++first;
    if (first == n)
        return false;
    // The number: digits, and marks that stand before a digit.
    int end = first;
    while (end < n) {
        const QChar c = t.at(end);
        if (isDigit(c) || ((isMark(c) || isGroupingOnly(c)) && end + 1 < n && isDigit(t.at(end + 1))))
            ++end;
        else
            break;
    }
    // A mark right before the digits is a leading decimal mark (".5",
    // "$.50", ",50"), unless the number has marks of its own, in which case
    // it belongs to the symbol ("kr.5.00").
    int start = first;
    if (first > 0 && isMark(t.at(first - 1))) {
        const QStringView inner = t.sliced(first, end - first);
        if (!inner.contains(QLatin1Char('.')) && !inner.contains(QLatin1Char(',')))
            start = first - 1;
    }
    const QStringView prefix = t.first(start);
    const QStringView suffix = t.sliced(end);
    // More digits after the number ("1e3", "12.50 3") leave it in doubt.
    for (QChar c : suffix)
        if (isDigit(c))
            return false;
    *run = t.sliced(start, end - start);
    // A minus sign just before the digits or at the very start, or the
    // number in parentheses as accountants write a debit: negative.
    *negative = (!prefix.isEmpty() && (isMinus(prefix.back()) || isMinus(prefix.front())))
        || (prefix.contains(QLatin1Char('(')) && suffix.contains(QLatin1Char(')')));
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

QString formatMoneyCents(qint64 cents)
{
    return formatMoneyCents(cents, gCurrency);
}

QString formatMoney(double amount)
{
    return formatMoneyCents(toCents(amount));
}

qint64 toCents(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    // Through a short decimal form, so that 1.005 (stored as 1.00499999...)
    // rounds the way it reads.
    constexpr double limit = 1e15;
    // Beyond it, the largest amount that reads back.
    if (amount >= limit || amount <= -limit)
        return amount > 0 ? kMaxMoneyCents : -kMaxMoneyCents;
    const QString text = QString::number(std::fabs(amount), 'f', 9);
    qint64 cents = 0;
    readDigitRun(text, &cents);
    return amount < 0 ? -cents : cents;
}

qint64 parseMoneyCents(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    QStringView run;
    bool negative = false;
    qint64 cents = 0;
    if (!locateNumber(QStringView(text), &run, &negative) || !readDigitRun(run, &cents))
        return 0;
    if (ok)
        *ok = true;
    return negative ? -cents : cents;
}

double parseMoney(const QString &text, bool *ok)
{
    return fromCents(parseMoneyCents(text, ok));
}

double parseRate(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    QStringView run;
    bool negative = false;
    DigitRun d;
    if (!locateNumber(QStringView(text), &run, &negative) || !splitDigitRun(run, &d))
        return 0;
    // The digits as the C locale writes a number, every decimal kept.
    QString plain;
    plain.reserve(run.size() + 2);
    if (negative)
        plain += QLatin1Char('-');
    for (int g = 0; g < d.integerGroups; ++g)
        plain += d.groups.at(g);
    if (plain.isEmpty() || plain == QLatin1String("-"))
        plain += QLatin1Char('0');
    if (!d.decimals.isEmpty()) {
        plain += QLatin1Char('.');
        plain += d.decimals;
    }
    bool read = false;
    const double value = plain.toDouble(&read);
    if (!read || !std::isfinite(value))
        return 0;
    if (ok)
        *ok = true;
    return value;
}

WideCents exactSumCents(const QStringList &moneyTexts)
{
    WideCents sum = 0;
    for (const QString &t : moneyTexts)
        sum += parseMoneyCents(t);
    return sum;
}

qint64 heldCents(WideCents exact, bool *overflow)
{
    if (exact > kMaxMoneyCents || exact < -kMaxMoneyCents) {
        if (overflow)
            *overflow = true;
        return exact > 0 ? kMaxMoneyCents : -kMaxMoneyCents;
    }
    return qint64(exact);
}

qint64 sumMoneyCents(const QStringList &moneyTexts, bool *overflow)
{
    bool over = false;
    const qint64 sum = heldCents(exactSumCents(moneyTexts), &over);
    if (overflow)
        *overflow = over;
    return sum;
}

qint64 grandTotalCents(WideCents sessions, WideCents flatRates, WideCents payments, bool *overflow)
{
    return heldCents(sessions + flatRates - payments, overflow);
}

QString heldTotalNote(const QString &currency, bool negative)
{
    return QStringLiteral("The amounts add up to %1 than %2; the total shown stops there.")
        .arg(negative ? QStringLiteral("less") : QStringLiteral("more"),
             formatMoneyCents(negative ? -kMaxMoneyCents : kMaxMoneyCents, currency));
}

QString heldTotalNote()
{
    return heldTotalNote(gCurrency);
}

QString totalMoneyText(const QStringList &moneyTexts, bool *overflow)
{
    return formatMoneyCents(sumMoneyCents(moneyTexts, overflow));
}

qint64 wholeNumber(QStringView field)
{
    const QStringView t = field.trimmed();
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

SessionTimeFields sessionTimeFields(QStringView time)
{
    const int colon = int(time.indexOf(QLatin1Char(':')));
    if (colon < 0)
        return {wholeNumber(time), 0};
    const int second = int(time.indexOf(QLatin1Char(':'), colon + 1));
    return {wholeNumber(time.first(colon)),
            wholeNumber(second < 0 ? time.sliced(colon + 1) : time.sliced(colon + 1, second - colon - 1))};
}

QString totalTimeText(__int128 hours, __int128 minutes)
{
    hours += minutes / 60;   // truncates toward zero
    minutes %= 60;           // keeps the sign of the minutes
    // Beyond a whole number (only texts edited by hand come near) the hours
    // stop at its bounds.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    const qint64 held = hours > most ? most : hours < least ? least : qint64(hours);
    return QString::number(held) + QStringLiteral(" hr.  ") + QString::number(qint64(minutes))
        + QStringLiteral(" min.");
}

QString totalTimeText(const QStringList &sessionTimes)
{
    __int128 hours = 0;
    __int128 minutes = 0;
    for (const QString &t : sessionTimes) {
        const SessionTimeFields f = sessionTimeFields(t);
        hours += f.hours;
        minutes += f.minutes;
    }
    return totalTimeText(hours, minutes);
}
