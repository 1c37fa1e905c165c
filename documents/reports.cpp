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

// A cell cut to its count of characters (with "..." when cut), and further
// when it would still run into the next column.
QString shortenedToFit(const PdfPage &page, const QString &text, int n, qreal width)
{
    const QString s = DocumentText::shortened(text, n);
    if (page.textWidth(s) <= width)
        return s;
    return page.fitted(s.endsWith(QStringLiteral("...")) ? s.chopped(3) : s, width, QStringLiteral("..."));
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
    return DocumentText::leftChars(address, 40);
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
    page.setColour(highlight);
    page.fillRect(50, 50, 510, 75);

    page.setColour(kWhite);
    page.drawText(s.name, 390, 70);
    page.drawText(s.streetAddress, 390, 82);
    page.drawText(s.cityCode, 390, 94);
    page.drawText(s.email, 390, 114);

    page.setSize(s.titleSize());
    if (!s.headerFont.isEmpty())
        page.setFont(s.headerFont);
    page.drawText(s.companyName.isEmpty() ? QStringLiteral("Projects") : s.companyName, 100, 95);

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
    qint64 total = 0;
    for (const QStringList &row : r.rows) {
        const QString amount = cellOf(row, 5);
        page.drawText(cellOf(row, 6), 50, y);
        page.drawText(cellOf(row, 1), 100, y);
        page.drawText(cellOf(row, 2), 175, y);
        const int amountX = ReportText::amountX(page.width(), page.size(), amount);
        page.drawText(shortenedToFit(page, cellOf(row, 3), 14, 330 - 230 - kGap), 230, y);
        page.drawText(shortenedToFit(page, cellOf(row, 4), 30, amountX - 330 - kGap), 330, y);
        page.drawText(amount, amountX, y);
        total = addMoneyCents(total, parseMoneyCents(amount));   // stops at the largest amount
        y += 12;
        if (y >= bottom) {
            page.nextPage();
            y = 100;
        }
    }
    page.setBold(true);
    page.drawText(QStringLiteral("Total: ") + formatMoneyCents(total, s.currency), 460, y + 20);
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
    page.drawText(s.companyName.isEmpty() ? QStringLiteral("Client List")
                                          : s.companyName + QStringLiteral(" - Client List"),
                  100, 95);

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
    const int widths[] = {20, 15, 15, 35, 20};
    qreal y = 195;
    for (const QStringList &row : l.rows) {
        for (int c = 0; c < 5; ++c)
            page.drawText(page.fitted(DocumentText::leftChars(cellOf(row, c), widths[c]), x[c + 1] - x[c] - kGap),
                          x[c], y);
        page.drawText(ReportText::clientAddress(cellOf(row, 5)), x[5], y);
        y += 12;
        if (y >= bottom) {
            page.nextPage();
            y = 100;
        }
    }
}
