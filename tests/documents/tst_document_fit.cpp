// Documents fit to send: with long names, capitals, long e-mail addresses,
// several lines of address, long invoice numbers and phone numbers of many
// countries, every text of the written PDF stays inside the page margins
// and its column, no two texts overlap (the stamps aside), phone numbers
// and e-mail addresses appear whole, and no table heading ends a page.
#include "documents/invoice.h"
#include "documents/pdf_page.h"
#include "documents/reports.h"
#include "pdf_tools.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QTest>

using Op = PdfPage::Op;

namespace {

const QStringList kPhones{"+1 (503) 555-0199", "(503) 555-0199",  "+49 30 12345678", "+44 20 7946 0958",
                          "+33 1 23 45 67 89", "+81 3-1234-5678", "+61 2 9876 5432", "0049 (0)30 1234 5678 ext. 12345"};
const QStringList kEmails{"margaret.fitzgerald-montgomery@fitzgerald-montgomery-holdings.example.com", "j@a.com",
                          "WWWWWWWWWWWWWWWWWWWWWWWW@WWWWWWWWWW.COM", "accounts.payable@acme.example"};
const QString kLongName = "Margaret Elizabeth Fitzgerald-Montgomery";
const QString kLongNumber = "2024-INV-000123456789";
const QStringList kStampWords{"PAID", "Thank", "You!", "*OVERDUE*"};

// The recommended header picture, read from a PNG file of 1060 x 270
// pixels at 150 dpi as the preferences keep it.
QImage headerPicture()
{
    QImage picture(1060, 270, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 120));
    picture.setDotsPerMeterX(qRound(150 / 0.0254));
    picture.setDotsPerMeterY(qRound(150 / 0.0254));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QImage::fromData(png, "PNG");
}

InvoiceData hostileInvoice(bool contact, int status, bool picture, int sessions)
{
    InvoiceData d;
    d.client = kLongName;
    d.project = "WEBSITE REDESIGN AND BRAND IDENTITY";
    d.number = kLongNumber;
    d.date = "12/26/26";
    if (contact) {
        d.clientName = kLongName;
        d.clientEmail = kEmails[0];
        d.clientPhone = kPhones[0];
        d.clientAddress = "1234 NORTHWEST WESTOVER BOULEVARD, SUITE 5600\nBUILDING C, FLOOR 12\nPortland, OR 97210"
                          "\nUNITED STATES";
    }
    d.amountDue = "$1,234,567.89";
    d.status = status;
    d.sessions.headings = QStringList{"Date", "Time", "Rate", "Amount", "Description"};
    d.flatRates.headings = QStringList{"Date", "Amount", "Description"};
    d.payments.headings = d.flatRates.headings;
    for (int i = 0; i < sessions; ++i)
        d.sessions.rows << QStringList{"2024-03-05",
                                       "10:30",
                                       "125.50",
                                       i % 2 ? "$1,250.00" : "$75.00",
                                       i % 3 ? "Design" : "WIREFRAMES AND MOCKUPS FOR THE CHECKOUT PAGES",
                                       ""};
    const QString flat = "HOSTING, DOMAIN RENEWAL AND SSL CERTIFICATE FOR THE WHOLE YEAR 2024 TO 2025 X";
    d.flatRates.rows = {{"2024-03-06", "$20.00", flat.left(75), ""}, {"2024-03-06", "$1,999.00", flat, ""}};
    d.payments.rows = {{"2024-03-07", "$500.00", "Deposit", ""}};
    d.sessions.total = "$99,999.00";
    d.flatRates.total = "$2,019.00";
    d.payments.total = "$500.00";
    DocumentSettings &s = d.settings;
    s.name = "Jane Doe";
    s.streetAddress = "12 HARBOUR STREET, UNIT 4, BUILDING C";
    s.cityCode = "Springfield, OR 97477";
    s.phone = kPhones[7];
    s.email = "jane.doe@doe-design-studio.example.com";
    s.companyName = "DOE DESIGN & ILLUSTRATION STUDIO INTERNATIONAL";
    s.footerText = "Payment within 30 days.\nBank 12-3456-7890123-00";
    if (picture)
        s.headerImage = headerPicture();
    return d;
}

ProjectsReportData hostileReport(int rows)
{
    ProjectsReportData r;
    r.headings = QStringList{"Status", "Date", "Inv#", "Client", "Project", "Amount"};
    r.settings.name = "Jane Doe";
    r.settings.streetAddress = "12 HARBOUR STREET, UNIT 4, BUILDING C";
    r.settings.cityCode = "Springfield, OR 97477";
    r.settings.email = "jane.doe@doe-design-studio.example.com";
    r.settings.companyName = "DOE DESIGN & ILLUSTRATION STUDIO INTERNATIONAL";
    for (int i = 0; i < rows; ++i)
        r.rows << QStringList{"",
                              "2024-03-05",
                              i % 2 ? kLongNumber : "100001",
                              i % 3 ? "MMMMMMMMMMMMMM" : "Acme",
                              "WWWWW WEBSITE REDESIGN AND BRAND IDENTITY",
                              i % 2 ? "$1,234,567.89" : "$12.00",
                              "2",
                              "0",
                              "",
                              ""};
    return r;
}

ClientListData hostileClients(int rows)
{
    ClientListData l;
    l.headings = QStringList{"Company", "First Name", "Last Name", "Email", "Phone", "Address"};
    l.settings.companyName = "DOE DESIGN & ILLUSTRATION STUDIO INTERNATIONAL";
    for (int i = 0; i < rows; ++i)
        l.rows << QStringList{i % 2 ? "FITZGERALD-MONTGOMERY HOLDINGS" : "Acme",
                              "MARGARET ELIZABETH",
                              "Fitzgerald-Montgomery",
                              kEmails[i % kEmails.size()],
                              kPhones[i % kPhones.size()],
                              "1234 NORTHWEST WESTOVER BOULEVARD#&#SUITE 5600#&#Portland OR 97210",
                              "note"};
    return l;
}

// A document of one kind and what it must show: the texts that must appear
// whole, and the left edges of its columns (none for the invoice, whose
// texts are bounded by the margins and by each other).
struct Document {
    std::unique_ptr<PdfPage> page;
    QStringList whole;
    QList<qreal> columns;
};

Document make(const QString &kind, int rows, int status = 0, bool contact = true, bool picture = false)
{
    Document doc;
    if (kind == "invoice") {
        doc.page = std::make_unique<PdfPage>();
        const InvoiceData d = hostileInvoice(contact, status, picture, rows);
        drawInvoice(*doc.page, d);
        doc.whole = QStringList{d.number, d.amountDue, d.sessions.total, d.flatRates.total};
        if (!picture)
            doc.whole << d.settings.phone << d.settings.email;
        if (contact)
            doc.whole << d.clientEmail << d.clientPhone;
    } else if (kind == "projects") {
        doc.page = std::make_unique<PdfPage>();
        const ProjectsReportData r = hostileReport(rows);
        drawProjectsReport(*doc.page, r);
        doc.whole << r.settings.email;
        for (const QStringList &row : r.rows)
            doc.whole << row[2] << row[5];
        doc.columns = {50, 100, 175, 230, 330};
    } else {
        if (kind != "clients")
            qFatal("unknown document %s", qPrintable(kind));
        doc.page = std::make_unique<PdfPage>(PdfPage::Orientation::Landscape);
        const ClientListData l = hostileClients(rows);
        drawClientList(*doc.page, l);
        for (const QStringList &row : l.rows)
            doc.whole << row[3] << row[4];
        doc.columns = {50, 160, 240, 320, 460, 530};
    }
    doc.whole.removeDuplicates();
    return doc;
}

// The box of a word's glyphs: pdftotext's box reaches from the face's
// ascent to its descent, which is more than the 1.2 line step of small
// sizes.
QRectF inked(const QRectF &box)
{
    const qreal h = box.height();
    return box.adjusted(0.3, 0.3 * h, -0.3, -0.15 * h);
}

// Whether a text is drawn whole: as words that follow each other on one
// line, or go on at the same left edge on the lines below.
bool appearsWhole(const QList<PdfTools::Word> &words, const QString &text)
{
    QString wanted = text;
    wanted.remove(' ');
    std::function<bool(qsizetype, const QString &, qreal)> follows = [&](qsizetype last, const QString &rest,
                                                                         qreal left) {
        if (rest.isEmpty())
            return true;
        const PdfTools::Word &prev = words[last];
        for (qsizetype i = last + 1; i < words.size(); ++i) {
            const PdfTools::Word &w = words[i];
            if (w.page != prev.page || !rest.startsWith(w.text))
                continue;
            const bool sameLine = qAbs(w.box.bottom() - prev.box.bottom()) < 0.5 && w.box.left() > prev.box.right()
                && w.box.left() - prev.box.right() < 8;
            const bool lineBelow =
                qAbs(w.box.left() - left) < 0.5 && w.box.top() > prev.box.top() && w.box.top() - prev.box.top() < 15;
            if ((sameLine || lineBelow) && follows(i, rest.mid(w.text.size()), left))
                return true;
        }
        return false;
    };
    for (qsizetype i = 0; i < words.size(); ++i)
        if (wanted.startsWith(words[i].text) && follows(i, wanted.mid(words[i].text.size()), words[i].box.left()))
            return true;
    return false;
}

// The glyphs of a drawn text: from its first baseline less the capitals'
// height down to its last baseline and the descenders.
QRectF inked(const Op &text)
{
    return QRectF(QPointF(text.x, text.y - 0.72 * text.size),
                  QPointF(text.x + text.width, text.y + (text.lines - 1) * 1.2 * text.size + 0.21 * text.size));
}

// An invoice with contact details, written to the home folder.
QString writtenInvoice(const TempHome &home, int status, bool picture)
{
    PdfPage page;
    drawInvoice(page, hostileInvoice(true, status, picture, 3));
    const QString path = home.path() + "/invoice.pdf";
    return page.save(path) ? path : QString();
}

QString described(const PdfTools::Word &w)
{
    return QString("\"%1\" on page %2 at (%3, %4)-(%5, %6)")
        .arg(w.text)
        .arg(w.page)
        .arg(w.box.left())
        .arg(w.box.top())
        .arg(w.box.right())
        .arg(w.box.bottom());
}

bool isHeading(const Op &op)
{
    return op.text == "Sessions:" || op.text == "Flat Rate Items:" || op.text == "Payments:";
}

}

class DocumentFitTest : public QObject {
    Q_OBJECT
private slots:
    void writtenDocumentsKeepEveryTextInItsPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("contact");
        QTest::addColumn<bool>("picture");
        QTest::newRow("invoice: paid, contact details, band") << "invoice" << 6 << 4 << true << false;
        QTest::newRow("invoice: overdue, contact details, picture") << "invoice" << 6 << 3 << true << true;
        QTest::newRow("invoice: in progress, no contact details") << "invoice" << 3 << 0 << false << false;
        QTest::newRow("invoice: invoice sent, no contact details, picture") << "invoice" << 1 << 2 << false << true;
        QTest::newRow("invoice: on hold, three pages") << "invoice" << 110 << 1 << true << false;
        QTest::newRow("projects report: two pages") << "projects" << 60 << 0 << false << false;
        QTest::newRow("client list: two pages") << "clients" << 40 << 0 << false << false;
    }
    void writtenDocumentsKeepEveryTextInItsPlace()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, kind);
        QFETCH(int, rows);
        QFETCH(int, status);
        QFETCH(bool, contact);
        QFETCH(bool, picture);
        TempHome home;
        Document doc = make(kind, rows, status, contact, picture);
        const qreal width = doc.page->width();
        const qreal height = doc.page->height();
        const QString path = home.path() + "/document.pdf";
        QVERIFY(doc.page->save(path));
        const QList<PdfTools::Word> words = PdfTools::words(path);
        QVERIFY(words.size() > 20);

        const QRectF margins(50, 50, width - 100, height - 100);
        for (const PdfTools::Word &w : words) {
            QVERIFY2(margins.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box), qPrintable(described(w)));
            if (doc.columns.isEmpty() || w.box.top() < 160 + (w.page > 1 ? -100 : 0))
                continue;   // the header has no columns
            qreal end = width - 50;
            for (int c = int(doc.columns.size()) - 1; c >= 0; --c) {
                if (w.box.left() >= doc.columns[c] - 0.5)
                    break;
                end = doc.columns[c];
            }
            QVERIFY2(w.box.right() <= end + 0.5, qPrintable(described(w) + " runs into the next column"));
        }
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (kStampWords.contains(words[i].text))
                continue;
            for (qsizetype j = i + 1; j < words.size(); ++j) {
                if (words[j].page != words[i].page || kStampWords.contains(words[j].text))
                    continue;
                QVERIFY2(!inked(words[i].box).intersects(inked(words[j].box)),
                         qPrintable(described(words[i]) + " overlaps " + described(words[j])));
            }
        }
        for (const QString &text : doc.whole)
            QVERIFY2(appearsWhole(words, text), qPrintable(text + " is not whole"));
    }

    // Every number of invoice rows from 1 to 200, so that a table heading
    // meets every place of a page: it is never the last thing on one,
    // nothing reaches past the margins or, in the reports, into the next
    // column, and no rule or header picture crosses a text.
    void noTableHeadingEndsAPageAndNothingPassesTheMargins_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("invoice") << "invoice";
        QTest::newRow("projects report") << "projects";
        QTest::newRow("client list") << "clients";
    }
    void noTableHeadingEndsAPageAndNothingPassesTheMargins()
    {
        QFETCH(QString, kind);
        // a report's rows take no heading along: past its first page breaks
        // a few lengths show where its rows end
        QList<int> counts;
        for (int rows = 1; rows <= (kind == "invoice" ? 200 : 60); ++rows)
            counts << rows;
        if (kind != "invoice")
            counts << 100 << 150 << 200;
        for (int rows : counts) {
            // every other invoice with the header picture
            const Document doc = make(kind, rows, 0, true, rows % 2 == 0);
            const QList<Op> texts = Ops::texts(*doc.page);
            // no rule or picture crosses a text
            for (const Op &op : doc.page->ops()) {
                if (op.kind != Op::Line && op.kind != Op::Picture)
                    continue;
                const QRectF drawn = op.kind == Op::Line
                    ? QRectF(QPointF(op.x, op.y - 0.5), QPointF(op.x2, op.y2 + 0.5))
                    : QRectF(op.x, op.y, op.x2, op.y2);
                for (const Op &t : texts)
                    QVERIFY2(t.page != op.page || !inked(t).intersects(drawn),
                             qPrintable(QString("%1 rows: \"%2\" %3 is crossed").arg(rows).arg(t.text, Ops::where(t))));
            }
            for (qsizetype i = 0; i < texts.size(); ++i) {
                const Op &op = texts[i];
                const QString where = QString("%1 rows: \"%2\" %3").arg(rows).arg(op.text, Ops::where(op));
                QVERIFY2(op.x >= 50 && op.x + op.width <= doc.page->width() - 50 + 0.01, qPrintable(where));
                QVERIFY2(op.y + (op.lines - 1) * op.size * 1.2 <= doc.page->height() - 50, qPrintable(where));
                if (isHeading(op)) {
                    // the first row follows on the same page
                    qsizetype row = i + 1;
                    while (row < texts.size() && texts[row].bold)
                        ++row;
                    QVERIFY2(row < texts.size() && texts[row].page == op.page, qPrintable(where + " ends its page"));
                }
                if (doc.columns.isEmpty() || (op.page == 0 && op.y < 195))
                    continue;
                for (qsizetype c = 0; c + 1 < doc.columns.size(); ++c)
                    if (op.x == doc.columns[c])
                        QVERIFY2(op.x + op.width <= doc.columns[c + 1],
                                 qPrintable(where + " runs into the next column"));
            }
        }
    }

    void theHeaderPictureIsDrawnAtItsSizeAboveTheClientBlock()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        const QString path = writtenInvoice(home, 4, true);
        const QList<PdfTools::Image> images = PdfTools::images(path);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].page, 1);
        QCOMPARE(images[0].pixels, QSize(1060, 270));
        // 1060 pixels at 150 dpi: 508.8 points
        QCOMPARE(images[0].xPpi, 150);
        QCOMPARE(images[0].yPpi, 150);
        // below the picture's 50 + 129.6 points stands every text but the stamps
        for (const PdfTools::Word &w : PdfTools::words(path))
            if (!kStampWords.contains(w.text))
                QVERIFY2(w.box.top() > 50 + 129.6, qPrintable(described(w)));
    }

    void everyFontIsTheEmbeddedHelveticaFace()
    {
        REQUIRE_PDF_TOOLS();
        const QString face = PdfPage::helveticaFace();
        QVERIFY2(!face.isEmpty(), qPrintable(PdfPage::missingFaceMessage()));
        TempHome home;
        // no stamp: its fonts are asked for by their own names
        const QString path = writtenInvoice(home, 2, false);
        const QList<PdfTools::Font> fonts = PdfTools::fonts(path);
        QVERIFY(!fonts.isEmpty());
        QString postScript = face;
        postScript.remove(' ');
        for (const PdfTools::Font &f : fonts) {
            QVERIFY2(f.embedded, qPrintable(f.name));
            const QString name = f.name.mid(f.name.indexOf('+') + 1);
            QVERIFY2(name == postScript || name.startsWith(postScript + "-"), qPrintable(name + " is not " + face));
        }
    }
};

HL_TEST(DocumentFitTest)
#include "tst_document_fit.moc"
