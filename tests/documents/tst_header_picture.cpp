// The header picture as the invoice embeds it: chosen the way the
// preferences window keeps it, read back with pdfimages. A camera's photo
// makes an invoice small enough to send, a logo keeps its sharp edges, and
// the copy in the data folder stays the user's file.
#include "app/globals.h"
#include "documents/document_settings.h"
#include "documents/invoice.h"
#include "documents/pdf_page.h"
#include "pdf_tools.h"
#include "preferences/header_image.h"
#include "support/temp_home.h"
#include "support/test_main.h"
#include "window_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QTest>

namespace {

// A picture of sharp-edged bars and text, as a logo is.
QImage logo(QSize pixels)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int x = 0; x < pixels.width(); x += 40)
        p.fillRect(x, 0, 20, pixels.height(), QColor(200, 30, 40));
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(0, 0), pixels), Qt::AlignCenter, "Doe Design");
    return image;
}

using DocumentFixture::photo;

}

class HeaderPictureTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        gInvoiceImage = QImage();
        gInvoiceImageName.clear();
    }

    // The picture is embedded at no more than 300 pixels per inch of the
    // size it prints at; a PNG stays lossless, a JPEG may stay JPEG.
    void thePictureIsEmbeddedAtTheResolutionItPrintsAt_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSize>("embedded");
        QTest::addColumn<QString>("encodings");   // those allowed, joined by "|"
        QTest::addColumn<qint64>("largest");      // the invoice's size at most, in bytes
        // a 3:2 photo fills the box's height: 194.4 x 129.6 points, 810 x 540 at 300 ppi
        QTest::newRow("camera photo, JPEG")
            << "IMG_0042.jpg" << QSize(6000, 4000) << QSize(810, 540) << "jpeg|image" << qint64(2'000'000);
        QTest::newRow("camera photo, PNG")
            << "IMG_0043.png" << QSize(3000, 2000) << QSize(810, 540) << "image" << qint64(2'000'000);
        QTest::newRow("large PNG") << "banner.png" << QSize(4240, 1080) << QSize(2120, 540) << "image"
                                   << qint64(2'000'000);
        // the recommended picture, at 150 ppi: embedded as it is
        QTest::newRow("logo PNG at its size")
            << "logo.png" << QSize(1060, 270) << QSize(1060, 270) << "image" << qint64(1'000'000);
        QTest::newRow("small PNG") << "mark.png" << QSize(200, 51) << QSize(200, 51) << "image" << qint64(1'000'000);
    }
    void thePictureIsEmbeddedAtTheResolutionItPrintsAt()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, file);
        QFETCH(QSize, pixels);
        QFETCH(QSize, embedded);
        QFETCH(QString, encodings);
        QFETCH(qint64, largest);
        TempHome home;
        home.makeProgramFolders();
        const QString chosen = home.path() + "/" + file;
        const bool jpeg = file.endsWith(".jpg");
        const QImage picture = file.startsWith("IMG_") ? photo(pixels) : logo(pixels);
        QVERIFY(picture.save(chosen, jpeg ? "JPEG" : "PNG", jpeg ? 92 : -1));
        const HeaderImage::Choice choice = HeaderImage::choose(chosen, gDataFolder);
        QVERIFY2(choice.ok, qPrintable(choice.error));
        gInvoiceImageName = choice.name;
        gInvoiceImage = choice.image;
        // the copy is the user's file, byte for byte
        QCOMPARE(Fixture::read(QDir(gDataFolder).filePath(choice.name)), Fixture::read(chosen));

        InvoiceData d;
        d.client = "Acme";
        d.project = "Website";
        d.amountDue = "$0.00";
        d.status = 4;
        d.settings = DocumentSettings::fromGlobals();
        PdfPage page;
        drawInvoice(page, d);
        const QString path = home.path() + "/invoice.pdf";
        QVERIFY(page.save(path));
        const QList<PdfTools::Image> images = PdfTools::images(path);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].pixels, embedded);
        QVERIFY2(images[0].xPpi <= 300 && images[0].yPpi <= 300,
                 qPrintable(QString("%1 x %2 ppi").arg(images[0].xPpi).arg(images[0].yPpi)));
        QVERIFY2(encodings.split('|').contains(images[0].encoding), qPrintable(images[0].encoding));
        QVERIFY2(QFileInfo(path).size() <= largest, qPrintable(QString::number(QFileInfo(path).size())));
    }

    // A PNG's pixels come back from the invoice as they went in: no JPEG
    // ringing around a logo's edges.
    void aPngPictureKeepsEveryPixel()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        const QImage picture = logo(QSize(1060, 270));
        InvoiceData d;
        d.client = "Acme";
        d.amountDue = "$0.00";
        d.settings.headerImage = picture;
        PdfPage page;
        drawInvoice(page, d);
        const QString path = home.path() + "/invoice.pdf";
        QVERIFY(page.save(path));
        PdfTools::run("pdfimages", {"-png", path, home.path() + "/picture"});
        const QImage back(home.path() + "/picture-000.png");
        QVERIFY(!back.isNull());
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), picture);
    }
};

HL_TEST(HeaderPictureTest)
#include "tst_header_picture.moc"
