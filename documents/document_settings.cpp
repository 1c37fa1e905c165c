#include "documents/document_settings.h"

#include "app/globals.h"
#include "documents/pdf_page.h"
#include "ledger/money.h"

#include <QTextBoundaryFinder>

namespace {
bool isBlack(const QColor &c)
{
    return !c.isValid() || (c.red() == 0 && c.green() == 0 && c.blue() == 0);
}
}

DocumentSettings DocumentSettings::fromGlobals()
{
    DocumentSettings s;
    s.headerImage = gInvoiceImage;
    s.colour = gInvoiceColour;
    s.name = gName;
    s.streetAddress = gStreetAddress;
    s.cityCode = gCity_Code;
    s.phone = gPhone;
    s.email = gEmail;
    s.companyName = gCompanyName;
    s.headerFont = gHeaderfont;
    s.headerSize = gFSize;
    s.footerText = gFooterText;
    s.currency = gCurrency;
    return s;
}

QColor DocumentSettings::highlightColour() const
{
    return isBlack(colour) ? QColor(72, 146, 151) : QColor(colour.red(), colour.green(), colour.blue());
}

QColor DocumentSettings::bandColour() const
{
    return isBlack(colour) ? QColor(100, 100, 100) : QColor(colour.red(), colour.green(), colour.blue());
}

QString DocumentSettings::titleFont() const
{
    return headerFont.isEmpty() ? QStringLiteral("Helvetica") : headerFont;
}

qreal DocumentSettings::titleSize() const
{
    return headerSize == 0 ? 24 : qreal(headerSize);
}

namespace DocumentText {

QList<qsizetype> letterEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ends.append(finder.position());
    return ends;
}

QString leftChars(const QString &text, int n)
{
    if (n <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype units = 0;
    for (int count = 0; count < n; ++count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        units = next;
    }
    return text.left(units);
}

QString shortened(const QString &text, int n)
{
    const QString head = leftChars(text, n);
    return head.size() < text.size() ? head + QStringLiteral("...") : text;
}

QString oneLine(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c :
         {QChar(u'\r'), QChar(u'\n'), QChar(0x2028), QChar(0x2029), QChar(0x0b), QChar(0x0c), QChar(0x85)})
        s.replace(c, QLatin1Char(' '));
    return s;
}

qreal senderBandBottom(qreal lastBaseline)
{
    return qBound(qreal(125), lastBaseline + kSenderBandBelowText, qreal(163));
}

QString fileNameSafe(const QString &name)
{
    QString s = name;
    s.replace(QLatin1Char('/'), QLatin1Char('-'));
    s.replace(QLatin1Char('\\'), QLatin1Char('-'));
    s.remove(QChar(0));
    return s;
}

}

qreal drawDocumentTotal(PdfPage &page, const QString &text, bool held, const QString &currency, qreal x, qreal y)
{
    const qreal width = page.width() - 50 - x;
    const qreal below = page.drawWhole(held ? text + QLatin1String(kHeldTotalMark) : text, x, y, width);
    if (!held)
        return below;
    const qreal size = page.size();
    const bool bold = page.bold();
    page.setSize(8);
    page.setBold(false);
    const qreal noteY = y + below + 12;
    page.drawFitted(QStringLiteral("* ") + heldTotalNote(currency), 50, noteY, page.width() - 100);
    page.setSize(size);
    page.setBold(bold);
    return noteY - y;
}
