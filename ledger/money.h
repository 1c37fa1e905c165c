#pragma once
// Money text: the currency symbol followed by the amount with thousands
// separators and exactly two decimals ("$1,234.50"). Every amount of the
// program is held as such text in list cells and labels, and read back
// whenever a total is needed.
//
// Amounts are computed in whole cents (qint64), so that the totals shown
// always add up exactly. The marks are fixed, "," between groups of three
// digits and "." before the cents, whatever the process locale, so files
// written on one computer read back the same on any other.
//
// A negative amount keeps the symbol first: "$-25.00".
#include <QString>
#include <QStringList>

// Amount in cents as money text with the given symbol (may be empty or of
// several characters).
QString formatMoneyCents(qint64 cents, const QString &currency);
// Amount in cents as money text with gCurrency as it reads now.
QString formatMoneyCents(qint64 cents);
// An amount as money text with gCurrency; rounded to the cent, halves away
// from zero.
QString formatMoney(double amount);

// Reads money text back. Whatever stands before the number is skipped: the
// current symbol, an older one, one of several characters, or none at all
// ("$12.50", "€12.50", "CHF 12.50", "12.50", "12.5" all read 12.50). A minus
// sign just before the digits or at the very start makes the amount
// negative ("$-3.00", "-$3.00"), and so do parentheses around it ("($3.00)").
// More than two decimals are rounded to the cent, halves away from zero.
//
// The marks are read as people write them: when both "," and "." stand in
// the number the later one is the decimal mark ("1,234.50", "1.234,50");
// one mark of a kind repeated only groups ("12.345.678", "1,234,567"); a
// lone comma before three digits groups ("1,234") unless a zero begins the
// number ("0,125" reads 0.13), before one, two or more it is the decimal
// mark ("12,5", ",50"); a lone full stop is the decimal mark ("12.345"
// reads 12.35); blanks and apostrophes group ("1 234,50").
// Grouping marks must stand between groups of three digits.
//
// A text without a readable number (empty, "abc", just a symbol), one whose
// marks leave the number in doubt ("1.2.3", "1 2") or with more digits after
// the number ("1e3") reads 0; `ok`, when given, tells such a text from a
// real zero. So does an amount of 10^15 or more, which money cannot hold.
qint64 parseMoneyCents(const QString &text, bool *ok = nullptr);
double parseMoney(const QString &text, bool *ok = nullptr);
// An hourly rate: read as money text is (the same marks, symbol and sign),
// but at its full value, every decimal kept ("33.333" is 33.333, "85,5" is
// 85.5), so that an amount is rounded once, when it becomes money text.
// 0 for a text without a readable number; `ok` tells such a text from 0.
double parseRate(const QString &text, bool *ok = nullptr);

// Cents of a double amount, rounded to the cent, halves away from zero.
qint64 toCents(double amount);
inline double fromCents(qint64 cents)
{
    return double(cents) / 100.0;
}

// ---- totals -----------------------------------------------------------------

// The largest amount money text can hold and read back: 999,999,999,999,999.99.
inline constexpr qint64 kMaxMoneyCents = 99'999'999'999'999'999;

// An exact sum of amounts in cents: wide enough that adding any number of
// amounts of at most kMaxMoneyCents each never overflows.
using WideCents = __int128;

// The exact sum in cents of a column of money texts; unreadable texts add
// nothing.
WideCents exactSumCents(const QStringList &moneyTexts);
// An exact sum held at ±kMaxMoneyCents: beyond the bound it stops there and
// `overflow` is set (when given); otherwise `overflow` is left as it was.
qint64 heldCents(WideCents exact, bool *overflow = nullptr);

// The sum in cents of a column of money texts; unreadable texts add nothing.
// The sum is exact whatever the order of the texts; only a result beyond the
// bound stops at it and sets `overflow`.
qint64 sumMoneyCents(const QStringList &moneyTexts, bool *overflow = nullptr);
// Sessions plus flat rates less payments, exact, held only at the end.
qint64 grandTotalCents(WideCents sessions, WideCents flatRates, WideCents payments, bool *overflow = nullptr);
// What the user is told of a total held at the largest amount, and the mark
// a printed held total carries, pointing to that note.
// A total held at the smallest amount (`negative`) says "less than".
QString heldTotalNote(const QString &currency, bool negative = false);
QString heldTotalNote();   // with gCurrency
inline constexpr char kHeldTotalMark[] = " *";
// That sum as money text with gCurrency.
QString totalMoneyText(const QStringList &moneyTexts, bool *overflow = nullptr);

// The total time of session time texts ("01:45", "0:30", "3", "1:30:20"):
// hours are the whole number before the first ":", minutes the one between
// the first and the second ":"; minutes carry into hours. The text reads
// "H hr.  M min." ("2 hr.  15 min."; two blanks after "hr.").
QString totalTimeText(const QStringList &sessionTimes);
// The two fields of one session time text, as the total time adds them.
struct SessionTimeFields {
    qint64 hours = 0;
    qint64 minutes = 0;
};
SessionTimeFields sessionTimeFields(QStringView time);
// The total time text of exact sums of those fields; hours beyond a whole
// number stop at its bounds.
QString totalTimeText(__int128 hours, __int128 minutes);
// The whole-number value of a time field: its leading digits after blanks
// and an optional sign; 0 when there are none.
qint64 wholeNumber(QStringView field);
