// Documents made through the windows the way a user makes them, with what
// the preferences window and the project window now let through: a footer
// of any length pasted into the preferences, a client's e-mail address and
// phone number of any length, a header picture whose name starts with ":".
#include "../manager/manager_fixture.h"
#include "../preferences/prefs_fixture.h"
#include "app/canvas.h"
#include "pdf_tools.h"
#include "preferences/prefs_window.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace ManagerFixture;

namespace {

using DocumentFixture::click;
using DocumentFixture::NoOpening;

// Selects everything in the field and pastes `text` over it.
void pasteOver(QWidget *field, const QString &text)
{
    QApplication::clipboard()->setText(text);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

const QByteArray kClients = "Acme@#@Ann@#@Smith@#@ann@acme.com@#@555-0100@#@1 Main St#&#Portland@#@@#@\n";

// Acme in the client list and its paid project Website in the program folder.
void writeAcmesPaidProject()
{
    Fixture::write(gDataFolder + "/Clients", kClients);
    Fixture::write(gHRLFolder + "/4|2024-03-05|Acme|Website|100042",
                   Fixture::lines({
                       "session@#@2024-03-05@#@01:30@#@50@#@$75.00@#@Landing page@#@$75.00@#@",
                       "flatrate@#@2024-03-07@#@$20.00@#@Hosting@#@$20.00@#@",
                       "#####",
                       "4",
                       "100042",
                       "$95.00",
                       "2024-03-05@#@In Progress@#@",
                       "#####",
                       "",
                       "#####",
                       "50",
                   }));
}

// The first word that lies outside the page's margins of 50 points, as
// the user reads it; empty when every word lies inside them.
QString outsideTheMargins(const QList<PdfTools::Word> &words, QSizeF page)
{
    const QRectF inside(50, 50, page.width() - 100, page.height() - 100);
    for (const PdfTools::Word &word : words)
        if (!inside.contains(word.box))
            return QString("\"%1\" on page %2 at %3, %4 - %5, %6")
                .arg(word.text.left(80))
                .arg(word.page)
                .arg(word.box.left())
                .arg(word.box.top())
                .arg(word.box.right())
                .arg(word.box.bottom());
    return {};
}

// A camera's photo saved as a JPEG file; its path, empty when it could not be saved.
QString savePhoto(const QString &path, QSize pixels)
{
    return DocumentFixture::photo(pixels).save(path, "JPEG", 92) ? path : QString();
}

// The paid project of Acme opened from the manager by double-click, its
// invoice made with the button and saved to `pdf`.
bool invoiceFromTheWindows(const QString &pdf, ScriptedDialogs &dialogs)
{
    managerWindow *m = shownManager();
    doubleClickRow(m->ProjectListBox, 0);
    SessionWindow *w = projectWindows().value(0, nullptr);
    if (!w)
        return false;
    NoOpening quiet;
    dialogs.saveFile(pdf);
    click(w->invbtncanvas);
    return true;
}

}

class DocumentsAfterMergeTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ScriptedDialogs stray;
        closeProjectWindows();
        closeManager();
        PrefsFixture::close();
    }

    // A footer pasted into the preferences, longer than the page holds: every
    // word of it is printed, on the page, in order, going on to further pages;
    // the stamp stays on the last one.
    void aLongFooterGoesOnToTheNextPages_data()
    {
        QTest::addColumn<QString>("footer");
        QTest::addColumn<int>("sentences");
        const QString sentence = "Terms: payment is due within thirty days of the invoice date. ";
        QString paragraph;
        int count = 0;
        while (paragraph.size() + sentence.size() <= 40000) {
            paragraph += sentence;
            ++count;
        }
        QTest::newRow("one paragraph of 40,000 characters") << paragraph << count;
        // short lines bring the paragraph near the page's foot
        QTest::newRow("a paragraph after forty lines")
            << QString("Thanks\n").repeated(40) + sentence.repeated(60) << 60;
        QTest::newRow("a thousand short lines") << QString("Terms: see the contract.\n").repeated(1000) << 1000;
    }
    void aLongFooterGoesOnToTheNextPages()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, footer);
        QFETCH(int, sentences);
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        writeAcmesPaidProject();
        {
            PrefsFixture::ClosedAtEnd prefsClosed;
            PrefsWindow *p = PrefsFixture::open();
            p->TabPanel1->setCurrentIndex(1);
            pasteOver(p->FooterTextField, footer);
            QCOMPARE(gFooterText.size(), footer.size());
        }
        ScriptedDialogs dialogs;
        const QString pdf = home.path() + "/Invoice.pdf";
        QVERIFY(invoiceFromTheWindows(pdf, dialogs));
        QVERIFY2(dialogs.ok(), dialogs.failures());

        const QList<PdfTools::Word> words = PdfTools::words(pdf);
        const int pages = PdfTools::pages(pdf);
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
        const QString outside = outsideTheMargins(words, QSizeF(612, 792));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        int terms = 0;
        for (const PdfTools::Word &word : words)
            if (word.text == "Terms:")
                ++terms;
        QCOMPARE(terms, sentences);
        // the footer ends the invoice, and the stamp is on its last page
        const QString last = PdfTools::text(pdf, pages);
        QVERIFY2(last.contains("PAID") && last.contains("Thank You!"), qPrintable(last.left(2000)));
    }

    // A client whose e-mail address and phone number are longer than the page
    // holds: on the invoice and on the client list they stay on the page,
    // within its margins, cut where the page ends, and the cut is shown; the
    // invoice goes on below them.
    void aClientsLongContactDetailsStayOnThePage_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("phone");
        QTest::newRow("a long e-mail address") << "info." + QString("x").repeated(3000) + "@example.com"
                                               << "555-0100";
        QTest::newRow("a long phone number") << "ann@acme.com" << QString("555-0100 ").repeated(400).trimmed();
        QTest::newRow("both") << "info." + QString("x").repeated(3000) + "@example.com"
                              << QString("555-0100 ").repeated(400).trimmed();
    }
    void aClientsLongContactDetailsStayOnThePage()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, email);
        QFETCH(QString, phone);
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        writeAcmesPaidProject();
        Fixture::write(gDataFolder + "/Clients",
                       ("Acme@#@Ann@#@Smith@#@" + email + "@#@" + phone + "@#@1 Main St#&#Portland@#@@#@\n").toUtf8());
        ScriptedDialogs dialogs;
        const QString pdf = home.path() + "/Invoice.pdf";
        QVERIFY(invoiceFromTheWindows(pdf, dialogs));
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QList<PdfTools::Word> words = PdfTools::words(pdf);
        QString outside = outsideTheMargins(words, QSizeF(612, 792));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        const QString text = PdfTools::text(pdf);
        for (const QString &t : QStringList{"Date: ", "1 Main St", "Landing page", "Amount Due: $95.00", "PAID"})
            QVERIFY2(text.contains(t), qPrintable(t));
        QVERIFY2(text.contains("..."), "no cut shown");

        NoOpening quiet;
        const QString list = home.path() + "/Client List.pdf";
        dialogs.saveFile(list);
        pressAndRelease(manager()->ListCanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        words = PdfTools::words(list);
        outside = outsideTheMargins(words, QSizeF(792, 612));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        const QString listText = PdfTools::text(list);
        QVERIFY2(listText.contains("Portland") && listText.contains("..."), qPrintable(listText.left(300)));
    }

    // A camera's JPEG photo chosen with "Select" stays JPEG in the invoice,
    // whatever its name: one whose name starts with ":" too.
    void aJpegPhotoStaysJpegWhateverItsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a plain name") << "IMG_0042.jpg";
        QTest::newRow("a name starting with a colon") << ":IMG_0042.jpg";
    }
    void aJpegPhotoStaysJpegWhateverItsName()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, name);
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        writeAcmesPaidProject();
        const QString chosen = savePhoto(home.path() + "/" + name, QSize(3000, 2000));
        QVERIFY(!chosen.isEmpty());
        {
            PrefsFixture::ClosedAtEnd prefsClosed;
            PrefsWindow *p = PrefsFixture::open();
            p->TabPanel1->setCurrentIndex(1);
            ScriptedDialogs choosing;
            choosing.openFile(chosen);
            PrefsFixture::click(p->PushButton6);   // "Select"
            QVERIFY2(choosing.ok(), choosing.failures());
            QCOMPARE(gInvoiceImageName, name);
        }
        ScriptedDialogs dialogs;
        const QString pdf = home.path() + "/Invoice.pdf";
        QVERIFY(invoiceFromTheWindows(pdf, dialogs));
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const QList<PdfTools::Image> images = PdfTools::images(pdf);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].pixels, QSize(810, 540));
        QCOMPARE(images[0].encoding, QString("jpeg"));
        QVERIFY2(QFileInfo(pdf).size() < 200'000, qPrintable(QString::number(QFileInfo(pdf).size())));
    }
};

HL_TEST(DocumentsAfterMergeTest)
#include "tst_documents_after_merge.moc"
