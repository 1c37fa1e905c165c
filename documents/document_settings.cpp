#include "documents/document_settings.h"

#include "app/folders.h"
#include "app/globals.h"
#include "documents/pdf_page.h"
#include "ledger/money.h"

#include <QImageReader>
#include <QTextBoundaryFinder>

namespace {
bool isBlack(const QColor &c)
{
    // A default-constructed colour is invalid and counts as none chosen. Alpha is not looked at.
    return !c.isValid() || (c.red() == 0 && c.green() == 0 && c.blue() == 0);
}
}

DocumentSettings DocumentSettings::fromGlobals()
{
    DocumentSettings s;
    s.headerImage = gInvoiceImage;
    if (!s.headerImage.isNull() && !gInvoiceImageName.isEmpty())
        s.headerImageJpeg = QImageReader::imageFormat(Folders::child(gDataFolder, gInvoiceImageName)) == "jpeg";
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
    if (head.size() == text.size())
        return text;
    return QStringView(text).mid(head.size()).trimmed().isEmpty() ? head : head + kCutMark;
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
    // A NUL would end the name early once it is passed on as a C string.
    s.remove(QChar(0));
    return s;
}

}

qreal drawDocumentTotal(PdfPage &page, const QString &label, const QString &amount, bool held, const QString &currency,
                        qreal x, qreal y)
{
    const QString text = held ? label + amount + QLatin1String(kHeldTotalMark) : label + amount;
    const qreal right = page.width() - 50;
    const qreal size = page.size();
    qreal at = x;
    if (held) {
        // the mark stays on the total's line: where even the smallest size
        // leaves no room for it, the line starts further left
        page.setSize(qMin(size, PdfPage::kSmallestWholeSize));
        const qreal least = page.textWidth(text) + 1;
        page.setSize(size);
        if (least > right - x)
            at = qMax(qreal(50), right - least);
    }
    const qreal below = page.drawWhole(text, at, y, right - at);
    if (!held)
        return below;
    const bool bold = page.bold();
    page.setSize(8);
    page.setBold(false);
    const qreal noteY = y + below + 12;
    const bool negative = parseMoneyCents(amount) < 0;
    page.drawFitted(QStringLiteral("* ") + heldTotalNote(currency, negative), 50, noteY, page.width() - 100);
    page.setSize(size);
    page.setBold(bold);
    return noteY - y;
}
