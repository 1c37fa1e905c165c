#include "project/amount_sort_key.h"

#include <QLocale>

namespace {
bool isSeparator(QChar c)
{
    return c == u'.' || c == u',' || c == u'\'' || c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F)
        || c == QChar(0x2019) || c == QChar(0x066B) || c == QChar(0x066C);
}

bool isMinus(QChar c) { return c == u'-' || c == QChar(0x2212); }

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

    int first = -1, last = -1;
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i).isDigit()) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return std::nullopt;

    bool negative = false;
    for (int i = 0; i < t.size(); ++i) {
        if (i >= first && i <= last)
            continue;
        if (isMinus(t.at(i)))
            negative = true;
    }
    if (t.left(first).contains(u'(') && t.mid(last + 1).contains(u')'))
        negative = true;

    // The digits and marks of the number itself.
    const QString run = t.mid(first, last - first + 1);
    QString digits;
    int lastMark = -1;
    int dots = 0, commas = 0;
    for (int i = 0; i < run.size(); ++i) {
        const QChar c = run.at(i);
        if (c.isDigit()) {
            digits += QChar(u'0' + c.digitValue());
        } else if (isSeparator(c)) {
            if (c == u'.' || c == QChar(0x066B))
                ++dots;
            else if (c == u',' || c == QChar(0x066C))
                ++commas;
            if (c == u'.' || c == u',' || c == QChar(0x066B) || c == QChar(0x066C))
                lastMark = i;
        }
    }

    // Is the last "." or "," the decimal mark?
    int decimals = 0;
    if (lastMark >= 0) {
        const QChar mark = run.at(lastMark);
        int after = 0;
        for (int i = lastMark + 1; i < run.size(); ++i)
            if (run.at(i).isDigit())
                ++after;
        const bool isDot = mark == u'.' || mark == QChar(0x066B);
        const int sameKind = isDot ? dots : commas;
        bool decimal;
        if (dots > 0 && commas > 0)
            decimal = true;                      // "1,250.00", "1.250,00"
        else if (sameKind > 1)
            decimal = false;                     // "1,250,000"
        else if (after != 3)
            decimal = true;                      // "5.50", "5,5"
        else
            decimal = QString(mark) == QLocale().decimalPoint();   // "1,250" or "1.250"
        if (decimal)
            decimals = after;
    }

    const QString whole = digits.left(digits.size() - decimals);
    const QString fraction = digits.right(decimals);
    bool ok = false;
    double v = (whole.isEmpty() ? QStringLiteral("0") : whole).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (!fraction.isEmpty())
        v += (QStringLiteral("0.") + fraction).toDouble();
    return negative ? -v : v;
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
