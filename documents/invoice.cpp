#include "documents/invoice.h"

#include "documents/pdf_page.h"

#include <QRegularExpression>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QString kHelvetica = QStringLiteral("Helvetica");
// Room kept between a text and whatever stands right of it.
const qreal kGap = 4;
// Where the right column of the header and of the client block begins.
const qreal kRightColumn = 390;
// The header picture's box: a picture of the recommended 1060 x 270 pixels
// at 150 dpi fills it at its own size.
const QSizeF kPictureBox(1060 * 72 / 150.0, 270 * 72 / 150.0);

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
    // Starts the next page unless what is `height` below y still stands
    // above the bottom, so that a heading is kept with what it heads.
    void keep(qreal height)
    {
        if (y + height >= m_bottom) {
            m_page.nextPage();
            y = 100;
        }
    }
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
    page.setFont(kHelvetica);
    page.setSize(10);
    page.setBold(false);
    const qreal senderWidth = 50 + 510 - kGap - kRightColumn;
    // name, street address and city take one line each; phone and e-mail
    // are kept whole (smaller, or on further lines)
    const qreal phoneY = 66 + 3 * 12;
    const qreal emailY = phoneY + 12 + page.wholeBelow(DocumentText::oneLine(s.phone), senderWidth);
    const qreal lastBaseline = emailY + page.wholeBelow(DocumentText::oneLine(s.email), senderWidth);
    const qreal bottom = DocumentText::senderBandBottom(lastBaseline);
    page.setColour(s.bandColour());
    page.fillRect(50, 50, 510, bottom - 50);
    page.setColour(kWhite);
    qreal y = 66;
    for (const QString &line : {s.name, s.streetAddress, s.cityCode}) {
        page.drawFitted(DocumentText::oneLine(line), kRightColumn, y, senderWidth);
        y += 12;
    }
    const qreal lowest = bottom - DocumentText::kSenderBandBelowText;
    for (const QString &line : {s.phone, s.email})
        y += 12 + page.drawWholeWithin(DocumentText::oneLine(line), kRightColumn, y, senderWidth, lowest);
    const bool noSender = (s.name + s.streetAddress + s.cityCode + s.phone + s.email).isEmpty();
    const qreal titleEnd = noSender ? 50 + 510 - kGap : kRightColumn - kGap;
    page.setFont(s.titleFont());
    page.setSize(s.titleSize());
    if (s.companyName.isEmpty())
        page.drawFitted(QStringLiteral("Invoice"), 100, 95, titleEnd - 100);
    else
        page.drawFitted(DocumentText::oneLine(s.companyName), 85, 95, titleEnd - 85);
}

void drawClientBlock(PdfPage &page, Flow &flow, const InvoiceData &d)
{
    page.setColour(d.settings.highlightColour());
    page.setBold(true);
    // The left column reaches the right column where that holds a text on
    // the same line, the right margin where it does not.
    const qreal rightEnd = page.width() - 50;
    const qreal rightWidth = rightEnd - kRightColumn;
    auto leftWidth = [&](const QString &right) { return (right.isEmpty() ? rightEnd : kRightColumn - kGap) - 50; };
    page.drawFitted(d.client + QStringLiteral(" - ") + d.project, 50, flow.y, leftWidth(d.clientName));
    if (!d.clientName.isEmpty())
        page.drawFitted(d.clientName, kRightColumn, flow.y, rightWidth);
    flow.add(12);
    // texts kept whole go on further lines no lower than the page's foot;
    // what does not fit above it is cut, and the cut is shown
    const qreal lowest = page.height() - 100;
    qreal below = page.drawWholeWithin(QStringLiteral("Invoice Number: ") + d.number, 50, flow.y,
                                       leftWidth(d.clientEmail), lowest);
    if (!d.clientEmail.isEmpty())
        below = qMax(below, page.drawWholeWithin(d.clientEmail, kRightColumn, flow.y, rightWidth, lowest));
    flow.add(12 + below);
    const QString onDateLine = d.clientPhone.isEmpty() ? d.clientAddress : d.clientPhone;
    page.drawFitted(QStringLiteral("Date: ") + d.date, 50, flow.y, leftWidth(onDateLine));
    if (!d.clientPhone.isEmpty())
        flow.add(12 + page.drawWholeWithin(d.clientPhone, kRightColumn, flow.y, rightWidth, lowest));
    if (!d.clientAddress.isEmpty()) {
        // An address of more lines than the page holds is cut after the
        // last line that does, and the cut is shown.
        QStringList address = page.lines(d.clientAddress);
        const qsizetype room = qMax<qsizetype>(1, qsizetype((page.height() - 100 - flow.y) / page.lineHeight()) + 1);
        if (address.size() > room) {
            address = address.mid(0, room);
            address.last() = page.fitted(address.last() + DocumentText::kCutMark, rightWidth, DocumentText::kCutMark);
        }
        page.drawFitted(address.join(QLatin1Char('\n')), kRightColumn, flow.y, rightWidth);
        flow.add(12);
        // Up to four lines fit above the first table; each further line keeps
        // the tables clear of the address.
        const int lines = int(address.size());
        if (lines > 4)
            flow.add((lines - 4) * page.lineHeight());
    }
    flow.advance(25);
}

// How far below a table's heading its first row stands: heading, rule,
// column headings, rule and first row go on one page.
const qreal kFirstRow = 44;

// The pieces of a row's printed line; when the line would run past the
// right margin, its description (the last piece) is cut by its width instead.
QStringList rowPieces(const PdfPage &page, const QStringList &cells, int description,
                      QStringList (*piecesOf)(const QStringList &))
{
    QStringList pieces = piecesOf(cells);
    const qreal width = page.width() - 100;
    if (page.textWidth(pieces.join(QString())) <= width)
        return pieces;
    pieces.removeLast();
    const qreal head = page.textWidth(pieces.join(QString()));
    pieces.append(page.fitted(cellOf(cells, description), width - head, DocumentText::kCutMark));
    return pieces;
}

void drawSessions(PdfPage &page, Flow &flow, const InvoiceTable &t, const QColor &highlight, const QString &currency)
{
    if (t.rows.isEmpty())
        return;
    flow.keep(kFirstRow);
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
        page.drawRow(rowPieces(page, row, 4, InvoiceText::sessionPieces), 50, flow.y);
        flow.advance(12);
    }
    page.setBold(true);
    flow.add(5);
    const qreal below = drawDocumentTotal(page, QStringLiteral("Total: "), t.total, t.held, currency, 50, flow.y);
    page.setBold(false);
    flow.add(30 + below);
}

void drawItems(PdfPage &page, Flow &flow, const QString &heading, const InvoiceTable &t, const QColor &highlight,
               const QString &currency)
{
    if (t.rows.isEmpty()) {
        flow.advance(30);
        return;
    }
    flow.keep(kFirstRow);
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
        page.drawRow(rowPieces(page, row, 2, InvoiceText::itemPieces), 50, flow.y);
        flow.advance(12);
    }
    page.setBold(true);
    flow.add(5);
    flow.add(drawDocumentTotal(page, QStringLiteral("Total: "), t.total, t.held, currency, 50, flow.y));
    flow.advance(30);
}

// The glyphs of a drawn text: from its first baseline less the capitals'
// height (a little more, for the faces that stand in) down to its last
// baseline and the descenders.
QRectF inked(const PdfPage::Op &text)
{
    return QRectF(QPointF(text.x, text.y - 0.8 * text.size),
                  QPointF(text.x + text.width, text.y + (text.lines - 1) * 1.2 * text.size + 0.25 * text.size));
}

// The least room the stamp keeps beside another text.
const qreal kStampGap = 6;

struct StampLine {
    QString text;
    QString font;
    qreal size;
    qreal dx, dy;   // from the stamp's first baseline start
};

// The stamp stands where its usual place is, unless that covers another
// text of its page: then at the nearest place below it (or, where the
// page's width is taken, to its left) that covers none, within the margins.
void drawStamp(PdfPage &page, const InvoiceData &d)
{
    const qreal lower = d.settings.headerImage.isNull() ? 0 : 20;
    QList<StampLine> lines;
    QColor colour;
    if (d.status == 4) {
        colour = QColor(0, 180, 39);
        lines = {{QStringLiteral("PAID"), QStringLiteral("Stencil"), 48, 0, 0},
                 {QStringLiteral("Thank You!"), QStringLiteral("Verdana"), 16, 8, 20}};
    } else if (d.status == 3) {
        colour = QColor(230, 85, 66);
        lines = {{QStringLiteral("*OVERDUE*"), QStringLiteral("Stencil"), 32, 0, 0}};
    } else {
        return;
    }
    page.setBold(false);
    QList<QRectF> boxes;   // of the stamp's lines, from its first baseline start
    for (const StampLine &l : lines) {
        page.setFont(l.font);
        page.setSize(l.size);
        boxes << QRectF(QPointF(l.dx, l.dy - 0.8 * l.size),
                        QPointF(l.dx + page.textWidth(l.text), l.dy + 0.25 * l.size));
    }
    QList<QRectF> taken;
    for (const PdfPage::Op &op : page.ops())
        if (op.kind == PdfPage::Op::Text && op.page == page.currentPage())
            taken << inked(op);
    const QRectF inside(50, 50, page.width() - 100, page.height() - 100);
    auto freeAt = [&](QPointF at) {
        for (const QRectF &b : boxes) {
            const QRectF placed = b.translated(at);
            if (!inside.contains(placed))
                return false;
            // a blank's width apart from any other text, never flush against it
            for (const QRectF &t : taken)
                if (t.intersects(placed.adjusted(-kStampGap, 0, kStampGap, 0)))
                    return false;
        }
        return true;
    };
    const QPointF usual(page.width() / 2 + 60, 190 + lower);
    QPointF at = usual;
    bool found = freeAt(usual);
    for (qreal y = usual.y(); !found && y < page.height(); y += 4) {
        for (qreal x = usual.x(); !found && x >= 50; x -= 8)
            if (freeAt(QPointF(x, y))) {
                at = QPointF(x, y);
                found = true;
            }
    }
    page.setColour(colour);
    for (const StampLine &l : lines) {
        page.setFont(l.font);
        page.setSize(l.size);
        page.drawText(l.text, at.x() + l.dx, at.y() + l.dy);
    }
}

}

void drawInvoice(PdfPage &page, const InvoiceData &d)
{
    const DocumentSettings &s = d.settings;
    Flow flow(page);
    page.setFont(kHelvetica);
    if (!s.headerImage.isNull()) {
        const QSizeF size = QSizeF(s.headerImage.size()).scaled(kPictureBox, Qt::KeepAspectRatio);
        page.drawPicture(s.headerImage, 50, 50, size.width(), size.height(), s.headerImageJpeg);
        flow.add(30);
    } else {
        drawHeader(page, s);
    }
    page.setFont(kHelvetica);
    page.setSize(10);
    flow.advance(75);

    drawClientBlock(page, flow, d);

    const QColor highlight = s.highlightColour();
    drawSessions(page, flow, d.sessions, highlight, s.currency);
    drawItems(page, flow, QStringLiteral("Flat Rate Items:"), d.flatRates, highlight, s.currency);
    drawItems(page, flow, QStringLiteral("Payments:"), d.payments, highlight, s.currency);

    page.setBold(true);
    page.setColour(highlight);
    page.setSize(18);
    const qreal below =
        drawDocumentTotal(page, QStringLiteral("Amount Due: "), d.amountDue, d.amountDueHeld, s.currency, 50, flow.y);
    page.setBold(false);
    flow.advance(30 + below);

    page.setBold(true);
    page.setSize(10);
    if (!s.footerText.isEmpty()) {
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        for (const QString &line : s.footerText.split(breaks)) {
            // a line the width wraps keeps its wrapped lines clear of the next
            const int taken = qMax(1, page.lineCount(line, 510));
            if (flow.y + (taken - 1) * 12 < page.height() - 100) {
                page.drawText(line, 50, flow.y, 510);
                for (int i = 0; i < taken; ++i)
                    flow.advance(12);
                continue;
            }
            // one that would run past the foot of the page goes on line by
            // line, onto the next pages
            for (const QString &wrapped : page.lines(line, 510)) {
                page.drawText(wrapped, 50, flow.y);
                flow.advance(12);
            }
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
    // the rate before a long amount keeps a gap to it, never touching it
    const int fewest = 2;
    return blanks(qMax(fewest, n >= 7 ? 22 - n : 29 - 2 * n));
}

QString spacesFR(int n)
{
    return blanks(n >= 7 ? 8 - n : 15 - 2 * n);
}

QStringList sessionPieces(const QStringList &cells)
{
    QString time = cellOf(cells, 1);
    if (time.size() == 4)
        time.prepend(QLatin1Char('0'));
    const QString rate = cellOf(cells, 2);
    const QString amount = cellOf(cells, 3);
    return {cellOf(cells, 0),           blanks(12), time,       blanks(rate.size() <= 5 ? 13 : 11),           rate,
            spaces(int(amount.size())), amount,     blanks(18), DocumentText::shortened(cellOf(cells, 4), 45)};
}

QStringList itemPieces(const QStringList &cells)
{
    const QString amount = cellOf(cells, 1);
    return {cellOf(cells, 0), blanks(12) + spacesFR(int(amount.size())), amount, blanks(21),
            DocumentText::shortened(cellOf(cells, 2), 75)};
}

QString sessionLine(const QStringList &cells)
{
    return sessionPieces(cells).join(QString());
}

QString itemLine(const QStringList &cells)
{
    return itemPieces(cells).join(QString());
}

}
