// Mistakes in the documents' code that no other test would notice: each
// case here fails when one plausible slip is made in the code it drives.
#include "app/globals.h"
#include "documents/document_settings.h"
#include "documents/invoice.h"
#include "documents/pdf_page.h"
#include "documents/reports.h"
#include "invoice_fixture.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>

class SweepDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    // A header picture read from a JPEG file goes into the invoice as a
    // JPEG; one from a PNG file stays lossless.
    void aJpegHeaderPictureIsEmbeddedAsOne_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("jpeg");
        QTest::newRow("JPEG") << QByteArray("JPG") << true;
        QTest::newRow("PNG") << QByteArray("PNG") << false;
    }
    void aJpegHeaderPictureIsEmbeddedAsOne()
    {
        QFETCH(QByteArray, format);
        QFETCH(bool, jpeg);
        TempHome home;
        home.makeProgramFolders();
        QImage picture(400, 100, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y * 2, (x * y) % 256));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, format.constData()));
        Fixture::write(QDir(gDataFolder).filePath("Header"), bytes);
        gInvoiceImageName = "Header";
        gInvoiceImage = QImage::fromData(bytes);
        QVERIFY(!gInvoiceImage.isNull());

        const DocumentSettings s = DocumentSettings::fromGlobals();
        QCOMPARE(s.headerImageJpeg, jpeg);
        InvoiceData d = InvoiceFixture::plainInvoice();
        d.settings = s;
        PdfPage page;
        drawInvoice(page, d);
        QCOMPARE(page.pdf().contains("/DCTDecode"), jpeg);
        gInvoiceImageName.clear();
        gInvoiceImage = QImage();
    }

    // With no sender lines in the band, the company name has the band's
    // whole width: a name wider than the room left of the sender column is
    // printed whole.
    void withoutSenderTheTitleHasTheWholeBand()
    {
        InvoiceData d = InvoiceFixture::plainInvoice();
        d.settings.companyName = "Northwest Architecture Studio";
        PdfPage page;
        page.setFont(d.settings.titleFont());
        page.setSize(d.settings.titleSize());
        const qreal width = page.textWidth(d.settings.companyName);
        QVERIFY2(width > 390 - 4 - 85 && width < 560 - 4 - 85, qPrintable(QString::number(width)));
        drawInvoice(page, d);
        QStringList texts;
        for (const PdfPage::Op &op : page.ops())
            if (op.kind == PdfPage::Op::Text)
                texts << op.text;
        QVERIFY2(texts.contains("Northwest Architecture Studio"), qPrintable(texts.join('|')));
    }

    // With nothing right of it, the client and project line runs to the
    // right margin: a line wider than the room left of the right column is
    // printed whole.
    void aClientLineWithNothingRightOfItHasTheWholeWidth()
    {
        InvoiceData d = InvoiceFixture::plainInvoice();
        d.client = "Northwest Architecture and Interior Design";
        d.project = "Website, Shop and Hosting";
        PdfPage page;
        page.setSize(10);
        page.setBold(true);
        const QString line = d.client + " - " + d.project;
        const qreal width = page.textWidth(line);
        QVERIFY2(width > 390 - 4 - 50 && width < 562 - 50, qPrintable(QString::number(width)));
        drawInvoice(page, d);
        QStringList texts;
        for (const PdfPage::Op &op : page.ops())
            if (op.kind == PdfPage::Op::Text)
                texts << op.text;
        QVERIFY2(texts.contains(line), qPrintable(texts.join('|')));
    }

    // Bold letters are wider: a text measured after a change to bold is
    // measured in bold, so that a bold total or heading is fitted as drawn.
    void boldTextIsMeasuredInBold()
    {
        PdfPage page;
        page.setSize(12);
        page.setBold(false);
        const qreal plain = page.textWidth("Amount Due: $1,234,567.89");
        page.setBold(true);
        const qreal bold = page.textWidth("Amount Due: $1,234,567.89");
        QVERIFY2(bold > plain, qPrintable(QString("%1 %2").arg(bold).arg(plain)));
        page.setBold(false);
        QCOMPARE(page.textWidth("Amount Due: $1,234,567.89"), plain);
    }

    // A report whose sender is an e-mail address alone keeps its title
    // left of the sender column, never over the address.
    void aReportWithOnlyAnEmailKeepsItsTitleLeftOfIt()
    {
        ProjectsReportData r;
        r.settings.email = "accounts@northwest-architecture.example";
        r.settings.companyName = "Northwest Architecture Studio";
        r.headings = QStringList{"Status", "Date", "Inv. #", "Client", "Project", "Amount"};
        PdfPage page;
        drawProjectsReport(page, r);
        bool found = false;
        for (const PdfPage::Op &op : page.ops())
            if (op.kind == PdfPage::Op::Text && op.text.startsWith("Northwest")) {
                found = true;
                QVERIFY2(op.x + op.width <= 390 - 4 + 0.01, qPrintable(QString::number(op.x + op.width)));
            }
        QVERIFY(found);
    }

    // A header size of none or less, as a hand-edited preferences file may
    // hold, draws the title at the smallest size rather than at a size the
    // font refuses, and its lines still go downwards.
    void aHeaderSizeOfNoneOrLessDrawsTheTitleSmall_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("below zero") << qint64(-8);
        QTest::newRow("a negative thousand") << qint64(-1000);
    }
    void aHeaderSizeOfNoneOrLessDrawsTheTitleSmall()
    {
        QFETCH(qint64, size);
        InvoiceData d = InvoiceFixture::plainInvoice();
        d.settings.companyName = "Acme Services";
        d.settings.headerSize = size;
        PdfPage page;
        drawInvoice(page, d);
        bool found = false;
        for (const PdfPage::Op &op : page.ops())
            if (op.kind == PdfPage::Op::Text && op.text == "Acme Services") {
                found = true;
                QCOMPARE(op.size, qreal(1));
            }
        QVERIFY(found);
        page.setSize(qreal(size));
        QVERIFY(page.lineHeight() > 0);
    }
};

HL_TEST(SweepDocumentsTest)
#include "tst_sweep_documents.moc"
