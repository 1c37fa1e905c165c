#pragma once
// How an amount cell compares with another when a money list is sorted by
// its amounts: by the value the text stands for, whatever currency symbol it
// was written with and wherever its minus sign stands, so that "$-20.00"
// sorts before "$5.50" and "€1.234,00" after "£999.00". Window-free.
#include <QString>

#include <optional>

namespace AmountSortKey {

// The value of an amount text, read as every total reads money text
// (parseMoneyCents: any symbol before the number skipped, the sign, grouping
// and decimal marks), after the prefix `currency` is removed whole; a number
// in parentheses is negative. No readable number: no value.
std::optional<double> value(const QString &text, const QString &currency);

// The order of two amount texts in an ascending sort: empty texts first,
// then texts with a value by value, then texts without a value by text.
// Texts of equal rank and value compare equal, so a stable sort keeps their
// order.
bool lessThan(const QString &a, const QString &b, const QString &currency);

}
