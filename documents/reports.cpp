#include "documents/reports.h"

#include "documents/pdf_page.h"
#include "ledger/money.h"

#include <cmath>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QString kHelvetica = QStringLiteral("Helvetica");

QString cellOf(const QStringList &cells, int i)
{
    return i >= 0 && i < cells.size() ? cells.at(i) : QString();
}

// Room kept between a text and the next column.
const qreal kGap = 4;

// A cell cut to its count of characters and to its width, ending in "..."
// when cut either way.
QString cutToFit(const PdfPage &page, const QString &text, int n, qreal width)
{
    return page.fitted(DocumentText::shortened(text, n), width, DocumentText::kCutMark);
}

}

namespace ReportText {

int amountX(qreal pageWidth, qreal fontSize, const QString &amount)
{
    return int(std::trunc(pageWidth - 100 - (fontSize / 2) * amount.size() + 30));
}

QString clientAddress(const QString &cell)
{
    QString address = cell;
    address.replace(QStringLiteral("#&#"), QStringLiteral(", "));
    return DocumentText::shortened(address, 40);
}

}

void drawProjectsReport(PdfPage &page, const ProjectsReportData &r)
{
    const DocumentSettings &s = r.settings;
    const QColor highlight = s.highlightColour();
    const qreal bottom = page.height() - 100;

    page.setFont(kHelvetica);
    page.setBold(false);
    page.setSize(10);
    // The band grows below its usual 75 points when the e-mail takes more
    // lines, never into the headings; what still does not fit is cut.
    const qreal senderWidth = 50 + 510 - kGap - 390;
    const QString email = DocumentText::oneLine(s.email);
    const qreal bandBottom = DocumentText::senderBandBottom(114 + page.wholeBelow(email, senderWidth));
    page.setColour(highlight);
    page.fillRect(50, 50, 510, bandBottom - 50);

    page.setColour(kWhite);
    page.drawFitted(DocumentText::oneLine(s.name), 390, 70, senderWidth);
    page.drawFitted(DocumentText::oneLine(s.streetAddress), 390, 82, senderWidth);
    page.drawFitted(DocumentText::oneLine(s.cityCode), 390, 94, senderWidth);
    page.drawWholeWithin(email, 390, 114, senderWidth, bandBottom - DocumentText::kSenderBandBelowText);
    const bool noSender = (s.name + s.streetAddress + s.cityCode + s.email).isEmpty();

    page.setSize(s.titleSize());
    if (!s.headerFont.isEmpty())
        page.setFont(s.headerFont);
    page.drawFitted(s.companyName.isEmpty() ? QStringLiteral("Projects") : s.companyName, 100, 95,
                    (noSender ? 50 + 510 : 390) - kGap - 100);

    page.setFont(kHelvetica);
    page.setSize(10);
    page.setColour(highlight);
    page.setBold(true);
    const qreal headingX[] = {50, 100, 175, 230, 330, 500};
    for (int c = 0; c < 6; ++c)
        page.drawText(cellOf(r.headings, c), headingX[c], 175);
    page.drawLine(50, 180, page.width() - 50, 180);

    page.setBold(false);
    page.setColour(kBlack);
    qreal y = 195;
    WideCents total = 0;   // exact: held at the largest amount only once summed
    for (const QStringList &row : r.rows) {
        const QString amount = cellOf(row, 5);
        page.drawFitted(cellOf(row, 6), 50, y, 100 - 50 - kGap);
        page.drawFitted(cellOf(row, 1), 100, y, 175 - 100 - kGap);
        // an invoice number or an amount is never cut: a long one is drawn
        // smaller, or on further lines that the next row keeps clear of
        qreal below = page.drawWhole(cellOf(row, 2), 175, y, 230 - 175 - kGap);
        const int amountX = ReportText::amountX(page.width(), page.size(), amount);
        page.drawText(cutToFit(page, cellOf(row, 3), 14, 330 - 230 - kGap), 230, y);
        page.drawText(cutToFit(page, cellOf(row, 4), 30, amountX - 330 - kGap), 330, y);
        below = qMax(below, page.drawWhole(amount, amountX, y, page.width() - 50 - amountX));
        total += parseMoneyCents(amount);
        y += 12 + below;
        if (y >= bottom) {
            page.nextPage();
            y = 100;
        }
    }
    bool held = false;
    const QString sum = formatMoneyCents(heldCents(total, &held), s.currency);
    page.setBold(true);
    drawDocumentTotal(page, QStringLiteral("Total: "), sum, held, s.currency, 460, y + 20);
    page.setBold(false);
}

void drawClientList(PdfPage &page, const ClientListData &l)
{
    const DocumentSettings &s = l.settings;
    const QColor highlight = s.highlightColour();
    const qreal bottom = page.height() - 100;

    page.setColour(highlight);
    page.fillRect(50, 50, page.width() - 100, 75);

    page.setColour(kWhite);
    page.setBold(false);
    page.setSize(s.titleSize());
    page.setFont(s.titleFont());
    page.drawFitted(s.companyName.isEmpty() ? QStringLiteral("Client List")
                                            : s.companyName + QStringLiteral(" - Client List"),
                    100, 95, page.width() - 50 - kGap - 100);

    page.setFont(kHelvetica);
    page.setSize(10);
    page.setBold(true);
    page.setColour(highlight);
    const qreal x[] = {50, 160, 240, 320, 460, 530};
    for (int c = 0; c < 6; ++c)
        page.drawText(cellOf(l.headings, c), x[c], 175);
    page.drawLine(50, 180, page.width() - 50, 180);

    page.setBold(false);
    page.setColour(kBlack);
    const int counts[] = {20, 15, 15};
    const qreal right = page.width() - 50;
    // the lowest baseline of a row's further lines: above the page's margin
    const qreal lowest = page.height() - 50 - 3;
    qreal y = 195;
    for (const QStringList &row : l.rows) {
        for (int c = 0; c < 3; ++c)
            page.drawText(cutToFit(page, cellOf(row, c), counts[c], x[c + 1] - x[c] - kGap), x[c], y);
        // e-mail addresses and phone numbers are never cut: a long one is
        // drawn smaller, or on further lines that the next row keeps clear of
        qreal below = page.drawWholeWithin(cellOf(row, 3), x[3], y, x[4] - x[3] - kGap, lowest);
        below = qMax(below, page.drawWholeWithin(cellOf(row, 4), x[4], y, x[5] - x[4] - kGap, lowest));
        page.drawFitted(ReportText::clientAddress(cellOf(row, 5)), x[5], y, right - x[5]);
        y += 12 + below;
        if (y >= bottom) {
            page.nextPage();
            y = 100;
        }
    }
}
