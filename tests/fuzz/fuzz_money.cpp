// Money text: any text reads without fault; an amount read, written with
// any symbol and read again is the same amount, and a rate reads it
// unrounded. The sort key and the time total read the same cells.
#include "ledger/money.h"
#include "project/amount_sort_key.h"
#include "tests/fuzz/fuzz_check.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));

    bool ok = false;
    const qint64 cents = parseMoneyCents(text, &ok);
    Fuzz::expect(ok || cents == 0, "unreadable text reads 0");
    if (ok) {
        for (const char *symbol : {"$", "\xe2\x82\xac", "CHF ", ""}) {
            const QString written = formatMoneyCents(cents, QString::fromUtf8(symbol));
            bool again = false;
            Fuzz::expectSame(cents, parseMoneyCents(written, &again), "money text");
            Fuzz::expect(again, "written money text reads");
        }
    }
    (void)parseMoney(text);

    // A rate reads every text money text reads, to within the cent that
    // money text rounds to.
    bool rateRead = false;
    const double rate = parseRate(text, &rateRead);
    Fuzz::expect(rateRead || rate == 0, "an unreadable rate reads 0");
    if (ok) {
        Fuzz::expect(rateRead, "a rate reads what money text reads");
        const double cent = double(cents) / 100.0;
        Fuzz::expect(std::fabs(rate - cent) <= 0.0051 + std::fabs(cent) * 1e-15, "a rate is its amount unrounded");
    }

    const std::optional<double> value = AmountSortKey::value(text, QStringLiteral("$"));
    Fuzz::expect(value.has_value() == ok || text.trimmed().startsWith(QLatin1Char('$')),
                 "the sort key reads what the totals read");
    Fuzz::expect(!AmountSortKey::lessThan(text, text, QStringLiteral("$")), "no text sorts before itself");

    const QStringList times = text.split(QLatin1Char('\n'));
    (void)totalTimeText(times);
    (void)sumMoneyCents(times);
    return 0;
}
