// Mistakes in the documents' code that no other test would notice: each
// case here fails when one plausible slip is made in the code it drives.
#include "app/globals.h"
#include "documents/document_settings.h"
#include "documents/invoice.h"
#include "documents/pdf_page.h"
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
};

HL_TEST(SweepDocumentsTest)
#include "tst_sweep_documents.moc"
