#include "manager/client_text.h"

#include "ledger/project_file.h"

#include <QDesktopServices>

#include <limits>

namespace ClientText {

QString cellFromField(const QString &fieldText)
{
    QString out;
    out.reserve(fieldText.size());
    for (qsizetype i = 0; i < fieldText.size(); ++i) {
        const QChar c = fieldText.at(i);
        // A "\r\n" pair is consumed as one line end: "a\r\nb\rc" gives "a#&#b#&#c".
        if (c == u'\r') {
            if (i + 1 < fieldText.size() && fieldText.at(i + 1) == u'\n')
                ++i;
            out += kLineBreak;
        } else if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            out += kLineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

QString fieldFromCell(const QString &cellText)
{
    QString out = cellText;
    out.replace(kLineBreak, QStringLiteral("\n"));
    return out;
}

bool looksLikeEmail(const QString &text)
{
    return text.contains(u'@');
}

QUrl mailtoUrl(const QString &text)
{
    const QString address = text.trimmed();
    if (!looksLikeEmail(address))
        return {};
    // For example "a&b@x" becomes "a%26b@x". The result is already encoded, so it goes through
    // fromEncoded.
    const QByteArray encoded = QUrl::toPercentEncoding(address, QByteArrayLiteral("@"));
    return QUrl::fromEncoded(QByteArrayLiteral("mailto:") + encoded, QUrl::StrictMode);
}

namespace {
UrlOpener &installedOpener()
{
    // Starts out empty, which openUrl takes as the system's opener.
    static UrlOpener opener;
    return opener;
}
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener previous = installedOpener();
    installedOpener() = std::move(opener);
    return previous;
}

bool openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (const UrlOpener &opener = installedOpener())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

}

namespace NewProjectText {

qint64 invoiceCounterFromText(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // The magnitude of the smallest number does not fit as a positive value, so negating at the
    // end would not work.
    qint64 value = 0;   // kept negative while reading a negative number
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c < u'0' || c > u'9')
            break;
        const int digit = c.unicode() - u'0';
        if (negative) {
            if (value < (kMin + digit) / 10)
                return kMin;
            value = value * 10 - digit;
        } else {
            // Checked before multiplying, as signed overflow is undefined. After
            // 922337203685477580 a digit 7 still fits and gives the maximum; for 8 the limit drops
            // to 922337203685477579 and the maximum is returned at once.
            if (value > (kMax - digit) / 10)
                return kMax;
            value = value * 10 + digit;
        }
    }
    return value;
}

qint64 nextInvoiceNumber(qint64 n)
{
    return n == std::numeric_limits<qint64>::max() ? n : n + 1;
}

QString invoiceNumberText(qint64 n)
{
    return QString::number(n);
}

QSet<qint64> takenInvoiceNumbers(const QStringList &fileNames)
{
    QSet<qint64> taken;
    for (const QString &fileName : fileNames) {
        const std::optional<ProjectFileName> name = parseFileName(fileName);
        if (!name)
            continue;
        bool whole = false;
        const qint64 n = name->number.toLongLong(&whole);   // blanks around it are allowed
        if (whole)
            taken.insert(n);
    }
    return taken;
}

qint64 nextFreeInvoiceNumber(qint64 counter, const QSet<qint64> &taken)
{
    qint64 n = nextInvoiceNumber(counter);
    while (taken.contains(n) && n != std::numeric_limits<qint64>::max())
        n = nextInvoiceNumber(n);
    return n;
}

bool createEnabled(int clientIndex, const QString &name)
{
    return clientIndex >= 0 && !name.isEmpty();
}

}
