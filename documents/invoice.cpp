#include "documents/invoice.h"

#include "documents/pdf_page.h"

#include <QRegularExpression>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QString kHelvetica = QStringLiteral("Helvetica");

QString cellOf(const QStringList &cells, int i)
{
    return i < cells.size() ? cells.at(i) : QString();
}

QString blanks(int n)
{
    return QString(qMax(0, n), QLatin1Char(' '));
}

// The running line position of the document below the header.
class Flow {
public:
    explicit Flow(PdfPage &page) : m_page(page), m_bottom(page.height() - 100) {}
    qreal y = 100;
    void add(qreal d) { y += d; }
    void advance(qreal d)
    {
        y += d;
        if (y >= m_bottom) {
            m_page.nextPage();
            y = 100;
        }
    }

private:
    PdfPage &m_page;
    qreal m_bottom;
};

void drawHeader(PdfPage &page, const DocumentSettings &s)
{
    page.setColour(s.bandColour());
    page.fillRect(50, 50, 510, 75);
    page.setFont(kHelvetica);
    page.setSize(10);
    page.setBold(false);
    page.setColour(kWhite);
    const QString sender[] = {s.name, s.streetAddress, s.cityCode, s.phone, s.email};
    qreal y = 66;
    for (const QString &line : sender) {
        page.drawText(line, 390, y);
        y += 12;
    }
    page.setFont(s.titleFont());
    page.setSize(s.titleSize());
    if (s.companyName.isEmpty())
        page.drawText(QStringLiteral("Invoice"), 100, 95);
    else
        page.drawText(s.companyName, 85, 95);
}

void drawClientBlock(PdfPage &page, Flow &flow, const InvoiceData &d)
{
    page.setColour(d.settings.highlightColour());
    page.setBold(true);
    auto right = [&](const QString &text) {
        if (!text.isEmpty())
            page.drawText(text, 390, flow.y);
    };
    page.drawText(d.client + QStringLiteral(" - ") + d.project, 50, flow.y);
    right(d.clientName);
    flow.add(12);
    page.drawText(QStringLiteral("Invoice Number: ") + d.number, 50, flow.y);
    right(d.clientEmail);
    flow.add(12);
    page.drawText(QStringLiteral("Date: ") + d.date, 50, flow.y);
    if (!d.clientPhone.isEmpty()) {
        right(d.clientPhone);
        flow.add(12);
    }
    if (!d.clientAddress.isEmpty()) {
        right(d.clientAddress);
        flow.add(12);
        // Up to four lines fit above the first table; each further line keeps
        // the tables clear of the address.
        const int lines = page.lineCount(d.clientAddress);
        if (lines > 4)
            flow.add((lines - 4) * page.lineHeight());
    }
    flow.advance(25);
}

void drawSessions(PdfPage &page, Flow &flow, const InvoiceTable &t, const QColor &highlight)
{
    if (t.rows.isEmpty())
        return;
    page.drawText(QStringLiteral("Sessions:"), 50, flow.y);
    page.setColour(highlight);
    page.drawLine(50, flow.y + 12, page.width() - 50, flow.y + 12);
    flow.advance(24);
    const qreal columns[] = {50, 135, 200, 260, 350};
    for (int c = 0; c < 5; ++c)
        page.drawText(cellOf(t.headings, c), columns[c], flow.y);
    page.drawLine(50, flow.y + 5, page.width() - 50, flow.y + 5);
    page.setBold(false);
    page.setColour(kBlack);
    flow.advance(20);
    for (const QStringList &row : t.rows) {
        page.drawText(InvoiceText::sessionLine(row), 50, flow.y);
        flow.advance(12);
    }
    page.setBold(true);
    flow.add(5);
    page.drawText(QStringLiteral("Total: ") + t.total, 50, flow.y);
    page.setBold(false);
    flow.add(30);
}

void drawItems(PdfPage &page, Flow &flow, const QString &heading, const InvoiceTable &t,
               const QColor &highlight)
{
    if (t.rows.isEmpty()) {
        flow.advance(30);
        return;
    }
    page.setBold(true);
    page.setColour(highlight);
    page.drawText(heading, 50, flow.y);
    flow.advance(12);
    page.drawLine(50, flow.y, page.width() - 50, flow.y);
    flow.advance(12);
    const qreal columns[] = {50, 142, 230};
    for (int c = 0; c < 3; ++c)
        page.drawText(cellOf(t.headings, c), columns[c], flow.y);
    page.drawLine(50, flow.y + 5, page.width() - 50, flow.y + 5);
    page.setColour(kBlack);
    page.setBold(false);
    flow.advance(20);
    for (const QStringList &row : t.rows) {
        page.drawText(InvoiceText::itemLine(row), 50, flow.y);
        flow.advance(12);
    }
    page.setBold(true);
    flow.add(5);
    page.drawText(QStringLiteral("Total: ") + t.total, 50, flow.y);
    flow.advance(30);
}

void drawStamp(PdfPage &page, const InvoiceData &d)
{
    const qreal lower = d.settings.headerImage.isNull() ? 0 : 20;
    const qreal x = page.width() / 2;
    page.setBold(false);
    if (d.status == 4) {
        page.setColour(QColor(0, 180, 39));
        page.setFont(QStringLiteral("Stencil"));
        page.setSize(48);
        page.drawText(QStringLiteral("PAID"), x + 60, 190 + lower);
        page.setFont(QStringLiteral("Verdana"));
        page.setSize(16);
        page.drawText(QStringLiteral("Thank You!"), x + 68, 210 + lower);
    } else if (d.status == 3) {
        page.setColour(QColor(230, 85, 66));
        page.setFont(QStringLiteral("Stencil"));
        page.setSize(32);
        page.drawText(QStringLiteral("*OVERDUE*"), x + 60, 190 + lower);
    }
}

}

void drawInvoice(PdfPage &page, const InvoiceData &d)
{
    const DocumentSettings &s = d.settings;
    Flow flow(page);
    page.setFont(kHelvetica);
    if (!s.headerImage.isNull()) {
        page.drawPicture(s.headerImage, 50, 50, 1060, 270);
        flow.add(30);
    } else {
        drawHeader(page, s);
    }
    page.setFont(kHelvetica);
    page.setSize(10);
    flow.advance(75);

    drawClientBlock(page, flow, d);

    const QColor highlight = s.highlightColour();
    drawSessions(page, flow, d.sessions, highlight);
    drawItems(page, flow, QStringLiteral("Flat Rate Items:"), d.flatRates, highlight);
    drawItems(page, flow, QStringLiteral("Payments:"), d.payments, highlight);

    page.setBold(true);
    page.setColour(highlight);
    page.setSize(18);
    page.drawText(QStringLiteral("Amount Due: ") + d.amountDue, 50, flow.y);
    page.setBold(false);
    flow.advance(30);

    page.setBold(true);
    page.setSize(10);
    if (!s.footerText.isEmpty()) {
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        for (const QString &line : s.footerText.split(breaks)) {
            page.drawText(line, 50, flow.y, 510);
            // a line the width wraps keeps its wrapped lines clear of the next
            const int taken = qMax(1, page.lineCount(line, 510));
            for (int i = 0; i < taken; ++i)
                flow.advance(12);
        }
    }
    page.setBold(false);

    // The stamp belongs on the last page that shows the invoice.
    page.cancelPageBreak();
    drawStamp(page, d);
}

QString invoiceFileName(const QString &client, const QString &project)
{
    return DocumentText::fileNameSafe(client + QStringLiteral(" - ") + project + QStringLiteral(".pdf"));
}

namespace InvoiceText {

QString spaces(int n)
{
    return blanks(n >= 7 ? 22 - n : 29 - 2 * n);
}

QString spacesFR(int n)
{
    return blanks(n >= 7 ? 8 - n : 15 - 2 * n);
}

QString sessionLine(const QStringList &cells)
{
    QString time = cellOf(cells, 1);
    if (time.size() == 4)
        time.prepend(QLatin1Char('0'));
    const QString rate = cellOf(cells, 2);
    const QString amount = cellOf(cells, 3);
    return cellOf(cells, 0) + blanks(12) + time + blanks(rate.size() <= 5 ? 13 : 11) + rate
        + spaces(int(amount.size())) + amount + blanks(18) + DocumentText::shortened(cellOf(cells, 4), 45);
}

QString itemLine(const QStringList &cells)
{
    const QString amount = cellOf(cells, 1);
    return cellOf(cells, 0) + blanks(12) + spacesFR(int(amount.size())) + amount + blanks(21)
        + DocumentText::shortened(cellOf(cells, 2), 75);
}

}
