// The invoice drawing: header, client block, item tables, amount due,
// footer and stamp, checked by where each part is drawn.
#include "documents/invoice.h"
#include "documents/pdf_page.h"
#include "pdf_tools.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QTest>

using Op = PdfPage::Op;

namespace {

// The highlight colour when the settings choose none: client block, headings, rules, amount due
// and footer.
const QColor kBlueGreen(72, 146, 151);
// Fill of the header band when no colour is chosen; the highlight does not follow it but stays
// blue-green.
const QColor kGrey(100, 100, 100);

// The starting point of the drawing tests: no rows, no contact details and no settings. Drawn as
// it is, the tables would start at 224 and the amount due stands at 284. Tests change just the
// fields they are about.
InvoiceData plainInvoice()
{
    InvoiceData d;
    d.client = "Acme";
    d.project = "Website";
    d.number = "100042";
    d.date = "3/5/24";
    d.amountDue = "$0.00";
    d.sessions.headings = QStringList{"Date", "Time", "Rate", "Amount", "Description"};
    d.flatRates.headings = QStringList{"Date", "Amount", "Description"};
    d.payments.headings = d.flatRates.headings;
    // The same total in each table. A test that looks up a total by its text gives the tables
    // different amounts, or leaves the others without rows, so that the text is found in one
    // place.
    d.sessions.total = d.flatRates.total = d.payments.total = "$0.00";
    return d;
}

// Six cells, the amount standing both fourth and last. The line on the invoice uses the first
// five, so rows of five cells are accepted as well.
QStringList session(const QString &description = "Design")
{
    return {"2024-03-05", "1:30", "50", "$75.00", description, "$75.00"};
}

qreal yOf(const PdfPage &page, const QString &text)
{
    return Ops::text(page, text).y;
}

}

class InvoiceTest : public QObject {
    Q_OBJECT
private slots:
    // ---- the spacing of the item lines ---------------------------------------------

    void spacesInFrontOfAmounts_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("sessionSpaces");
        QTest::addColumn<int>("itemSpaces");
        QTest::newRow("4") << 4 << 21 << 7;
        QTest::newRow("5") << 5 << 19 << 5;
        QTest::newRow("6") << 6 << 17 << 3;
        QTest::newRow("7") << 7 << 15 << 1;
        QTest::newRow("8") << 8 << 14 << 0;
        QTest::newRow("9") << 9 << 13 << 0;
        QTest::newRow("10") << 10 << 12 << 0;
        QTest::newRow("20") << 20 << 2 << 0;
        QTest::newRow("21: the rate keeps its gap") << 21 << 2 << 0;
        QTest::newRow("30: the rate keeps its gap") << 30 << 2 << 0;
        QTest::newRow("0") << 0 << 29 << 15;
    }
    void spacesInFrontOfAmounts()
    {
        QFETCH(int, n);
        QFETCH(int, sessionSpaces);
        QFETCH(int, itemSpaces);
        QCOMPARE(InvoiceText::spaces(n), QString(sessionSpaces, ' '));
        QCOMPARE(InvoiceText::spacesFR(n), QString(itemSpaces, ' '));
    }

    void sessionLines_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("line");
        const QString s12(12, ' ');
        QTest::newRow("short time gets its zero") << QStringList{"2024-03-05", "9:05", "50", "$50.00", "Logo", "$50.00"}
                                                  << "2024-03-05" + s12 + "09:05" + QString(13, ' ') + "50"
                + QString(17, ' ') + "$50.00" + QString(18, ' ') + "Logo";
        QTest::newRow("wide rate, long amount") << QStringList{"2024-03-05", "10:15", "125.50", "$1,250.00", "Logo", ""}
                                                << "2024-03-05" + s12 + "10:15" + QString(11, ' ') + "125.50"
                + QString(13, ' ') + "$1,250.00" + QString(18, ' ') + "Logo";
        const QString d45 = QString("d").repeated(45);
        QTest::newRow("45 characters stay whole") << QStringList{"2024-03-05", "01:00", "50", "$50.00", d45}
                                                  << "2024-03-05" + s12 + "01:00" + QString(13, ' ') + "50"
                + QString(17, ' ') + "$50.00" + QString(18, ' ') + d45;
        QTest::newRow("46 characters are cut") << QStringList{"2024-03-05", "01:00", "50", "$50.00", d45 + "e"}
                                               << "2024-03-05" + s12 + "01:00" + QString(13, ' ') + "50"
                + QString(17, ' ') + "$50.00" + QString(18, ' ') + d45 + "...";
        // cutting blanks cuts nothing: no mark stands alone
        QTest::newRow("a description of blanks only")
            << QStringList{"2024-03-05", "01:00", "50", "$50.00", QString(50, ' ')}
            << "2024-03-05" + s12 + "01:00" + QString(13, ' ') + "50" + QString(17, ' ') + "$50.00" + QString(18, ' ')
                + QString(45, ' ');
        QTest::newRow("blanks after a short description")
            << QStringList{"2024-03-05", "01:00", "50", "$50.00", "Logo" + QString(60, ' ')}
            << "2024-03-05" + s12 + "01:00" + QString(13, ' ') + "50" + QString(17, ' ') + "$50.00" + QString(18, ' ')
                + "Logo" + QString(41, ' ');
        // the largest amount the program holds: the rate keeps two blanks
        QTest::newRow("the largest amount")
            << QStringList{"2024-03-05", "01:00", "85", "$999,999,999,999,999.99", "Logo"}
            << "2024-03-05" + s12 + "01:00" + QString(13, ' ') + "85" + "  $999,999,999,999,999.99" + QString(18, ' ')
                + "Logo";
    }
    void sessionLines()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, line);
        QCOMPARE(InvoiceText::sessionLine(cells), line);
    }

    void itemLines_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("line");
        const QString s12(12, ' ');
        const QString d75 = QString("d").repeated(75);
        QTest::newRow("short amount") << QStringList{"2024-03-05", "$25.00", "Hosting", "$25.00"}
                                      << "2024-03-05" + s12 + "   $25.00" + QString(21, ' ') + "Hosting";
        QTest::newRow("8 characters: none in front")
            << QStringList{"2024-03-05", "$1,25.00", d75} << "2024-03-05" + s12 + "$1,25.00" + QString(21, ' ') + d75;
        QTest::newRow("76 characters are cut") << QStringList{"2024-03-05", "$1,250.00", d75 + "x"}
                                               << "2024-03-05" + s12 + "$1,250.00" + QString(21, ' ') + d75 + "...";
        QTest::newRow("a description of blanks only")
            << QStringList{"2024-03-05", "$25.00", QString(80, ' ')}
            << "2024-03-05" + s12 + "   $25.00" + QString(21, ' ') + QString(75, ' ');
    }
    void itemLines()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, line);
        QCOMPARE(InvoiceText::itemLine(cells), line);
    }

    // ---- header ------------------------------------------------------------------

    void headerBandWithTheCompanyOrInvoice_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QString>("titleFont");
        QTest::addColumn<qreal>("titleSize");
        QTest::addColumn<QColor>("band");
        QTest::addColumn<QColor>("highlight");
        QTest::newRow("nothing chosen") << ""
                                        << "" << 0 << QColor(0, 0, 0) << "Invoice" << QPointF(100, 95) << "Helvetica"
                                        << 24.0 << kGrey << kBlueGreen;
        QTest::newRow("company, font, size, colour")
            << "Doe Design"
            << "Georgia" << 30 << QColor(0, 0, 1) << "Doe Design" << QPointF(85, 95) << "Georgia" << 30.0
            << QColor(0, 0, 1) << QColor(0, 0, 1);
    }
    void headerBandWithTheCompanyOrInvoice()
    {
        QFETCH(QString, company);
        QFETCH(QString, font);
        QFETCH(int, size);
        QFETCH(QColor, colour);
        QFETCH(QString, title);
        QFETCH(QPointF, at);
        QFETCH(QString, titleFont);
        QFETCH(qreal, titleSize);
        QFETCH(QColor, band);
        QFETCH(QColor, highlight);
        InvoiceData d = plainInvoice();
        d.settings.companyName = company;
        d.settings.headerFont = font;
        d.settings.headerSize = size;
        d.settings.colour = colour;
        d.settings.name = "Jane Doe";
        d.settings.phone = "";   // an empty line keeps the others in place
        d.settings.email = "jane@example.com";
        d.settings.streetAddress = "12 Harbour St";
        d.settings.cityCode = "Springfield, OR 97477";
        PdfPage page;
        drawInvoice(page, d);

        const QList<Op> rects = Ops::ofKind(page, Op::Rect);
        QCOMPARE(rects.size(), 1);
        QCOMPARE(QRectF(rects[0].x, rects[0].y, rects[0].x2, rects[0].y2), QRectF(50, 50, 510, 75));
        QCOMPARE(rects[0].colour, band);

        const QList<QPair<QString, qreal>> sender{
            {"Jane Doe", 66}, {"12 Harbour St", 78}, {"Springfield, OR 97477", 90}, {"jane@example.com", 114}};
        for (const auto &[text, y] : sender) {
            const Op op = Ops::text(page, text);
            QCOMPARE(QPointF(op.x, op.y), QPointF(390, y));
            QCOMPARE(op.font, QString("Helvetica"));
            QCOMPARE(op.size, 10.0);
            QCOMPARE(op.colour, QColor(255, 255, 255));
            QVERIFY(!op.bold);
        }
        const Op t = Ops::text(page, title);
        QCOMPARE(QPointF(t.x, t.y), at);
        QCOMPARE(t.font, titleFont);
        QCOMPARE(t.size, titleSize);
        QCOMPARE(t.colour, QColor(255, 255, 255));
        QVERIFY(!t.bold);

        const Op first = Ops::text(page, "Acme - Website");
        QCOMPARE(QPointF(first.x, first.y), QPointF(50, 175));
        QCOMPARE(first.colour, highlight);
        QVERIFY(first.bold);
        QCOMPARE(first.font, QString("Helvetica"));
        QCOMPARE(first.size, 10.0);
        QCOMPARE(Ops::text(page, "Amount Due: $0.00").colour, highlight);
    }

    void headerPictureTakesThePlaceOfTheBand_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QRectF>("drawn");
        // the recommended picture at its own size: 1060 x 270 pixels at 150 dpi
        QTest::newRow("1060 x 270") << QSize(1060, 270) << QRectF(50, 50, 508.8, 129.6);
        // The box is 508.8 by 129.6 points, that is 1060 and 270 pixels / 150 * 72. A 200 x 50
        // picture is enlarged by 508.8 / 200 = 2.544, which makes it 50 * 2.544 = 127.2 high and
        // still inside the box, so the width decides.
        QTest::newRow("wider: as wide as the box") << QSize(200, 50) << QRectF(50, 50, 508.8, 127.2);
        // Here the height decides: 129.6 / 100 = 1.296, so the width is 129.6 too. The proportions
        // are kept and the picture stays at the left edge.
        QTest::newRow("square: as high as the box") << QSize(100, 100) << QRectF(50, 50, 129.6, 129.6);
        QTest::newRow("large: scaled down") << QSize(2120, 540) << QRectF(50, 50, 508.8, 129.6);
    }
    void headerPictureTakesThePlaceOfTheBand()
    {
        QFETCH(QSize, pixels);
        QFETCH(QRectF, drawn);
        InvoiceData d = plainInvoice();
        d.settings.headerImage = QImage(pixels, QImage::Format_RGB32);
        // A new QImage holds undefined pixels until it is filled.
        d.settings.headerImage.fill(Qt::darkBlue);
        // Company and sender are set so that their absence below is due to the picture and not to
        // empty settings.
        d.settings.companyName = "Doe Design";
        d.settings.name = "Jane Doe";
        d.status = 4;
        PdfPage page;
        drawInvoice(page, d);
        const QList<Op> pictures = Ops::ofKind(page, Op::Picture);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(QRectF(pictures[0].x, pictures[0].y, pictures[0].x2, pictures[0].y2), drawn);
        // it lies above the client block
        QVERIFY(pictures[0].y + pictures[0].y2 < 205 - 10);
        QVERIFY(Ops::ofKind(page, Op::Rect).isEmpty());
        QVERIFY(!Ops::has(page, "Doe Design"));
        QVERIFY(!Ops::has(page, "Jane Doe"));
        // With a picture the client block starts at 205 instead of 175, 30 lower, while the stamp
        // moves down by 20: PAID from 190 to 210 and Thank You! from 210 to 230.
        QCOMPARE(yOf(page, "Acme - Website"), 205.0);
        QCOMPARE(QPointF(Ops::text(page, "PAID").x, yOf(page, "PAID")), QPointF(366, 210));
        QCOMPARE(QPointF(Ops::text(page, "Thank You!").x, yOf(page, "Thank You!")), QPointF(374, 230));
    }

    // ---- client block ------------------------------------------------------------

    void clientBlock_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("address");
        QTest::addColumn<qreal>("addressY");   // 0: not drawn
        QTest::addColumn<qreal>("nextY");      // where the amount due stands, less the 60 of two empty lists
        QTest::newRow("none (a new project)") << ""
                                              << ""
                                              << ""
                                              << "" << 0.0 << 224.0;
        QTest::newRow("all") << "John Smith"
                             << "john@acme.com"
                             << "555-0100"
                             << "1 Main St\nPortland" << 211.0 << 248.0;
        QTest::newRow("no phone: address on the date line") << "John Smith"
                                                            << "john@acme.com"
                                                            << ""
                                                            << "1 Main St" << 199.0 << 236.0;
        QTest::newRow("phone, no address") << "John Smith"
                                           << ""
                                           << "555-0100"
                                           << "" << 0.0 << 236.0;
        QTest::newRow("an address of six lines keeps clear of the tables")
            << ""
            << ""
            << "555-0100"
            << "a\nb\nc\nd\ne\nf" << 211.0 << 248.0 + 2 * 12;
    }
    void clientBlock()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, phone);
        QFETCH(QString, address);
        QFETCH(qreal, addressY);
        QFETCH(qreal, nextY);
        InvoiceData d = plainInvoice();
        d.clientName = name;
        d.clientEmail = email;
        d.clientPhone = phone;
        d.clientAddress = address;
        PdfPage page;
        drawInvoice(page, d);
        QCOMPARE(yOf(page, "Acme - Website"), 175.0);
        QCOMPARE(yOf(page, "Invoice Number: 100042"), 187.0);
        QCOMPARE(yOf(page, "Date: 3/5/24"), 199.0);
        for (const auto &[text, y] : QList<QPair<QString, qreal>>{{name, 175}, {email, 187}, {phone, 199}}) {
            if (text.isEmpty())
                continue;
            const Op op = Ops::text(page, text);
            QCOMPARE(QPointF(op.x, op.y), QPointF(390, y));
            QVERIFY(op.bold);
            QCOMPARE(op.colour, kBlueGreen);
        }
        if (addressY > 0)
            QCOMPARE(QPointF(Ops::text(page, address).x, yOf(page, address)), QPointF(390, addressY));
        // the three left lines, the band's "Invoice" and the amount due
        QCOMPARE(Ops::texts(page).size(),
                 5 + !name.isEmpty() + !email.isEmpty() + !phone.isEmpty() + !address.isEmpty());
        // with both lists empty the amount due stands 60 below the block's end
        QCOMPARE(yOf(page, "Amount Due: $0.00"), nextY + 60);
    }

    // ---- item tables ---------------------------------------------------------------

    void tablesStandInTheirPlaces()
    {
        InvoiceData d = plainInvoice();
        d.sessions.rows = {session("First"), session("Second")};
        d.sessions.total = "$150.00";
        d.flatRates.rows = {{"2024-03-06", "$20.00", "Hosting", "$20.00"}};
        d.flatRates.total = "$20.00";
        d.payments.rows = {{"2024-03-07", "$50.00", "Deposit", "$50.00"}};
        d.payments.total = "$50.00";
        d.amountDue = "$120.00";
        PdfPage page;
        drawInvoice(page, d);

        const qreal h = 224;   // below the client block of a project without contact details
        QCOMPARE(yOf(page, "Sessions:"), h);
        const QList<Op> lines = Ops::ofKind(page, Op::Line);
        QCOMPARE(lines.size(), 6);
        QList<qreal> lineY;
        for (const Op &l : lines) {
            QCOMPARE(l.x, 50.0);
            QCOMPARE(l.x2, 562.0);
            QCOMPARE(l.y, l.y2);
            QCOMPARE(l.colour, kBlueGreen);
            lineY << l.y;
        }
        const QList<QPair<QString, qreal>> headings{
            {"Date", 50}, {"Time", 135}, {"Rate", 200}, {"Amount", 260}, {"Description", 350}};
        for (const auto &[text, x] : headings) {
            const Op op = Ops::text(page, text);
            QCOMPARE(QPointF(op.x, op.y), QPointF(x, h + 24));
            QVERIFY(op.bold);
            QCOMPARE(op.colour, kBlueGreen);
        }
        const Op row = Ops::text(page, InvoiceText::sessionLine(session("First")));
        QCOMPARE(QPointF(row.x, row.y), QPointF(50, h + 44));
        QVERIFY(!row.bold);
        QCOMPARE(row.colour, QColor(0, 0, 0));
        QCOMPARE(yOf(page, InvoiceText::sessionLine(session("Second"))), h + 56);
        const Op total = Ops::text(page, "Total: $150.00");
        QCOMPARE(total.y, h + 56 + 17);
        QVERIFY(total.bold);
        QCOMPARE(total.colour, QColor(0, 0, 0));

        const qreal f = h + 56 + 17 + 30;
        const Op flat = Ops::text(page, "Flat Rate Items:");
        QCOMPARE(flat.y, f);
        QVERIFY(flat.bold);
        QCOMPARE(flat.colour, kBlueGreen);
        QCOMPARE(yOf(page, InvoiceText::itemLine(d.flatRates.rows[0])), f + 44);
        const Op flatTotal = Ops::text(page, "Total: $20.00");
        QCOMPARE(flatTotal.y, f + 44 + 17);
        QVERIFY(flatTotal.bold);
        QCOMPARE(flatTotal.colour, QColor(0, 0, 0));

        const qreal p = f + 44 + 17 + 30;
        QCOMPARE(yOf(page, "Payments:"), p);
        QCOMPARE(yOf(page, "Total: $50.00"), p + 61);
        QCOMPARE(lineY, QList<qreal>({h + 12, h + 29, f + 12, f + 29, p + 12, p + 29}));

        const Op due = Ops::text(page, "Amount Due: $120.00");
        QCOMPARE(QPointF(due.x, due.y), QPointF(50, p + 61 + 30));
        QCOMPARE(due.size, 18.0);
        QVERIFY(due.bold);
        QCOMPARE(due.colour, kBlueGreen);
        QCOMPARE(page.pageCount(), 1);
    }

    void withoutSessionsTheFlatRatesStartBelowTheClientBlock()
    {
        InvoiceData d = plainInvoice();
        d.payments.rows = {{"2024-03-07", "$50.00", "Deposit", "$50.00"}};
        PdfPage page;
        drawInvoice(page, d);
        QVERIFY(!Ops::has(page, "Sessions:"));
        QVERIFY(!Ops::has(page, "Flat Rate Items:"));
        // Empty sessions take no room, so the flat rates would start at 224; an empty flat rate
        // table still moves the next one down by 30, to 254.
        QCOMPARE(yOf(page, "Payments:"), 224.0 + 30);
    }

    void rowsContinueOnANewPageWithNothingRepeated()
    {
        InvoiceData d = plainInvoice();
        for (int i = 0; i < 40; ++i)
            d.sessions.rows << session(QString("Task %1").arg(i));
        PdfPage page;
        drawInvoice(page, d);
        // first row at 268; the advance after the row at 688 reaches the mark
        const Op last = Ops::text(page, InvoiceText::sessionLine(session("Task 35")));
        // Pages count from 0 here. Row 35 stands at 268 + 420 = 688, and the next advance gives
        // 700, past the mark at 692. After row 34, at 676, the advance gave 688 and the page went
        // on.
        QCOMPARE(last.page, 0);
        QCOMPARE(last.y, 268.0 + 35 * 12);
        const Op next = Ops::text(page, InvoiceText::sessionLine(session("Task 36")));
        QCOMPARE(next.page, 1);
        // A following page starts at 100, well above the 268 of the first row on page one, as
        // there is no header or client block on it.
        QCOMPARE(next.y, 100.0);
        int headings = 0;
        for (const Op &op : Ops::texts(page))
            headings += op.text == "Description" || op.text == "Sessions:";
        // One "Sessions:" and one "Description" for 40 rows on two pages: the second page goes on
        // with bare rows.
        QCOMPARE(headings, 2);
        QCOMPARE(page.pageCount(), 2);
    }

    void aTableThatWouldNotFitBelowTheMarkStartsTheNextPage()
    {
        InvoiceData d = plainInvoice();
        // 35 rows end at 676, and the advance to 688 stays above the mark at 692, so the sessions
        // themselves cause no new page.
        for (int i = 0; i < 35; ++i)
            d.sessions.rows << session(QString("Task %1").arg(i));
        d.flatRates.rows = {{"2024-03-06", "$20.00", "Hosting", "$20.00"}};
        // Unlike the sessions' "$0.00", so that the search for "Total: $0.00" finds the sessions'
        // total.
        d.flatRates.total = "$20.00";
        PdfPage page;
        drawInvoice(page, d);
        const Op total = Ops::text(page, "Total: $0.00");
        QCOMPARE(total.page, 0);
        // 268 + 408 + 12 + 5 = 693. The total may stand just below the mark; it is not moved to a
        // new page away from its rows.
        QCOMPARE(total.y, 268.0 + 34 * 12 + 12 + 5);
        // the heading would stand at total.y + 30, its first row 44 lower:
        // heading, rule, column headings and first row start the next page
        const Op heading = Ops::text(page, "Flat Rate Items:");
        QCOMPARE(heading.page, 1);
        QCOMPARE(heading.y, 100.0);
        // Rules 0 and 1 belong to the sessions, so 2 is the first one of the flat rates.
        const Op rule = Ops::ofKind(page, Op::Line).at(2);
        QCOMPARE(rule.page, 1);
        QCOMPARE(rule.y, 112.0);
        const Op row = Ops::text(page, InvoiceText::itemLine(d.flatRates.rows[0]));
        QCOMPARE(row.page, 1);
        QCOMPARE(row.y, 144.0);
        const QList<Op> dates = [&] {
            QList<Op> out;
            for (const Op &op : Ops::texts(page))
                if (op.text == "Date")
                    out << op;
            return out;
        }();
        // One "Date" heading for each of the two tables with rows. The payments have none, and the
        // "Date: 3/5/24" line is a different text.
        QCOMPARE(dates.size(), 2);
        QCOMPARE(dates[1].page, 1);
        QCOMPARE(dates[1].y, 124.0);
    }

    // ---- footer and stamp ----------------------------------------------------------

    void footerLinesAreTwelveApart()
    {
        InvoiceData d = plainInvoice();
        // Six sentences, too long for the footer's width of 510, so this one entry wraps onto a
        // second line.
        const QString wide = QString("Thank you for your business. ").repeated(6).trimmed();
        d.settings.footerText = "Payment within 30 days\n" + wide + "\nBank 12-3456";
        PdfPage page;
        drawInvoice(page, d);
        const qreal due = yOf(page, "Amount Due: $0.00");
        const Op first = Ops::text(page, "Payment within 30 days");
        // The footer starts 30 below the amount due. Its lines are drawn as separate texts, and
        // each moves the next down by 12 for every line it takes up.
        QCOMPARE(QPointF(first.x, first.y), QPointF(50, due + 30));
        QCOMPARE(first.wrapWidth, 510.0);
        QVERIFY(first.bold);
        QCOMPARE(first.size, 10.0);
        QCOMPARE(first.colour, kBlueGreen);
        QCOMPARE(yOf(page, wide), due + 42);
        // the wide line takes two lines, so the next one follows it
        QCOMPARE(page.lineCount(wide, 510), 2);
        // The wide line starts at due + 42 and takes 2 * 12, so this one stands at due + 66.
        // Counting entries instead of wrapped lines would put it at due + 54, on top of the second
        // half.
        QCOMPARE(yOf(page, "Bank 12-3456"), due + 42 + 24);
    }

    void stampByStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("stamp");
        // Statuses 0 to 2 leave the invoice without a stamp; 3 and 4 are the two that draw one.
        QTest::newRow("in progress") << 0 << QStringList();
        QTest::newRow("on hold") << 1 << QStringList();
        QTest::newRow("invoice sent") << 2 << QStringList();
        QTest::newRow("overdue") << 3 << QStringList{"*OVERDUE*"};
        QTest::newRow("paid") << 4 << QStringList{"PAID", "Thank You!"};
    }
    void stampByStatus()
    {
        QFETCH(int, status);
        QFETCH(QStringList, stamp);
        InvoiceData d = plainInvoice();
        d.status = status;
        PdfPage page;
        drawInvoice(page, d);
        // Collected in the order of the list below and not in drawing order, so the expected
        // stamps have to be given in that same order.
        QStringList drawn;
        for (const QString &t : QStringList{"PAID", "Thank You!", "*OVERDUE*"})
            if (Ops::has(page, t))
                drawn << t;
        QCOMPARE(drawn, stamp);
        if (status == 4) {
            const Op paid = Ops::text(page, "PAID");
            QCOMPARE(QPointF(paid.x, paid.y), QPointF(366, 190));
            QCOMPARE(paid.font, QString("Stencil"));
            QCOMPARE(paid.size, 48.0);
            QCOMPARE(paid.colour, QColor(0, 180, 39));
            QVERIFY(!paid.bold);
            const Op thanks = Ops::text(page, "Thank You!");
            QCOMPARE(QPointF(thanks.x, thanks.y), QPointF(374, 210));
            QCOMPARE(thanks.font, QString("Verdana"));
            QCOMPARE(thanks.size, 16.0);
        } else if (status == 3) {
            // Shares its place with PAID but is smaller, 32 instead of 48, and has no second line.
            const Op overdue = Ops::text(page, "*OVERDUE*");
            QCOMPARE(QPointF(overdue.x, overdue.y), QPointF(366, 190));
            QCOMPARE(overdue.size, 32.0);
            QCOMPARE(overdue.colour, QColor(230, 85, 66));
        }
    }

    void theStampGoesOnTheLastPageThatShowsTheInvoice()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        InvoiceData d = plainInvoice();
        d.status = 3;
        // rows up to the bottom of page 2, so that the footer's advance
        // reaches the mark after its last line
        for (int i = 0; i < 60; ++i)
            d.sessions.rows << session(QString("Task %1").arg(i));
        d.settings.footerText = "Thanks";
        PdfPage page;
        drawInvoice(page, d);
        const Op stamp = Ops::text(page, "*OVERDUE*");
        QCOMPARE(stamp.page, Ops::text(page, "Thanks").page);
        QCOMPARE(stamp.page, page.pageCount() - 1);
        // the rows stand at its usual place: it goes below them
        QVERIFY(stamp.y > 190.0);
        const QString path = home.path() + "/long.pdf";
        QVERIFY(page.save(path));
        QCOMPARE(PdfTools::pages(path), page.pageCount());
        QVERIFY(PdfTools::text(path, page.pageCount()).contains("*OVERDUE*"));
    }

    void theStampStaysOnTheFooterPageWhenTheFooterEndsAtTheMark()
    {
        InvoiceData d = plainInvoice();
        d.status = 4;
        // the first number of rows whose footer's own advance reaches the mark
        for (int rows = 1; rows < 120; ++rows) {
            // The same invoice is used in each round, so the rows of the round before have to go
            // first.
            d.sessions.rows.clear();
            for (int i = 0; i < rows; ++i)
                d.sessions.rows << session();
            d.settings.footerText = "Thanks";
            PdfPage page;
            drawInvoice(page, d);
            const Op footer = Ops::text(page, "Thanks");
            // The mark is at 692 and a footer line advances by 12, so a footer at 680 or lower is
            // wanted: 669 gives 681 and the search goes on, 681 gives 693 and is taken.
            if (footer.y + 12 < 692)
                continue;
            QCOMPARE(Ops::text(page, "PAID").page, footer.page);
            // No empty page may follow, although the advance after the footer has reached the
            // mark.
            QCOMPARE(page.pageCount(), footer.page + 1);
            return;
        }
        // Without this the test would pass with nothing checked if a change of spacing kept the
        // footer from ever reaching the mark.
        QFAIL("no row count put the footer at the bottom of a page");
    }

    void fileName()
    {
        QCOMPARE(invoiceFileName("Acme", "Website"), QString("Acme - Website.pdf"));
        // A slash would split the name into a folder and a file, so it is replaced by a hyphen;
        // the spaces stay.
        QCOMPARE(invoiceFileName("A/B Corp", "Logo"), QString("A-B Corp - Logo.pdf"));
    }

    void theWrittenInvoiceReads()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        InvoiceData d = plainInvoice();
        d.settings.companyName = "Doe Design";
        d.clientName = "John Smith";
        d.sessions.rows = {session("Landing page")};
        d.sessions.total = "$75.00";
        d.amountDue = "$75.00";
        d.status = 4;
        PdfPage page;
        drawInvoice(page, d);
        const QString path = home.path() + "/Acme - Website.pdf";
        QVERIFY(page.save(path));
        const QString text = PdfTools::text(path);
        for (const QString &t : QStringList{"Doe Design", "Acme - Website", "John Smith", "Invoice Number: 100042",
                                            "Sessions:", "Landing page", "Total: $75.00", "Amount Due: $75.00", "PAID"})
            QVERIFY2(text.contains(t), qPrintable(t + " not in:\n" + text));
        QCOMPARE(PdfTools::pages(path), 1);
    }
};

HL_TEST(InvoiceTest)
#include "tst_invoice.moc"
