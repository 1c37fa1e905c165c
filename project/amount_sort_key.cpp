#include "project/amount_sort_key.h"

#include "ledger/money.h"

namespace {
// 0: empty, 1: a number, 2: text without a number
int rank(const QString &text, const std::optional<double> &v)
{
    if (text.trimmed().isEmpty())
        return 0;
    return v ? 1 : 2;
}
}

namespace AmountSortKey {

std::optional<double> value(const QString &text, const QString &currency)
{
    QString t = text.trimmed();
    if (!currency.isEmpty() && t.startsWith(currency))
        t = t.mid(currency.size());
    // The same reading as every total, parentheses included, so the order
    // agrees with the sums.
    bool ok = false;
    const qint64 cents = parseMoneyCents(t, &ok);
    if (!ok)
        return std::nullopt;
    return fromCents(cents);
}

bool lessThan(const QString &a, const QString &b, const QString &currency)
{
    const std::optional<double> va = value(a, currency);
    const std::optional<double> vb = value(b, currency);
    const int ra = rank(a, va), rb = rank(b, vb);
    if (ra != rb)
        return ra < rb;
    if (ra == 1)
        return *va < *vb;
    if (ra == 2)
        return a < b;
    return false;
}

}
