// Letters no installed face can draw, on every document and in every kind
// of text: each one drawn is shown as the mark and named once, wherever it
// stands (a title, the sender's lines, the client block, a row, the
// footer, a report's cell); a letter the faces draw is never taken for one,
// and a letter cut off the page is not named.
#include "documents/document_settings.h"
#include "documents/invoice.h"
#include "documents/pdf_page.h"
#include "documents/reports.h"
#include "invoice_fixture.h"
#include "pdf_tools.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QFontDatabase>
#include <QTest>

#include <memory>

namespace {

// A Linear B syllable: no face the program's machines install has it.
const QString kLinearB = QString::fromUcs4(U"\U00010000");
// A Yi syllable, of the basic plane: no face here has it either.
const QString kYi = QString(QChar(0xA000));
const QString kTaco = QString::fromUcs4(U"\U0001F32E");
// woman technologist, medium skin tone: one letter of four code points
const QString kTechnologist = QString::fromUcs4(U"\U0001F469\U0001F3FD\u200D\U0001F4BB");

InvoiceData invoice()
{
    InvoiceData d = InvoiceFixture::plainInvoice();
    d.settings.name = "Jane Doe";
    d.settings.email = "jane@doe.example";
    return d;
}

ProjectsReportData report()
{
    ProjectsReportData r;
    r.headings = QStringList{"Status", "Date", "Inv#", "Client", "Project", "Amount"};
    r.settings.currency = "$";
    r.rows << QStringList{"", "2024-03-05", "100001", "Acme", "Site", "$1.00", "2", "0", "", "$1.00"};
    return r;
}

ClientListData clientList()
{
    ClientListData l;
    l.headings = QStringList{"Company", "First Name", "Last Name", "Email", "Phone", "Address"};
    l.rows << QStringList{"Acme", "John", "Smith", "j@acme.com", "555", "1 Main St", "note"};
    return l;
}

// Draws the document of `place` ("invoice: …", "report: …", "client list:
// …") with `text` in that place, on `page` (made landscape for the client
// list).
void drawWith(std::unique_ptr<PdfPage> &page, const QString &place, const QString &text)
{
    page = std::make_unique<PdfPage>(place.startsWith("client list: ") ? PdfPage::Orientation::Landscape
                                                                       : PdfPage::Orientation::Portrait);
    const QString wide = QString(60, 'W');
    if (place.startsWith("invoice: ")) {
        InvoiceData d = invoice();
        if (place == "invoice: title")
            d.settings.companyName = text;
        else if (place == "invoice: sender name")
            d.settings.name = text;
        else if (place == "invoice: sender street")
            d.settings.streetAddress = text;
        else if (place == "invoice: sender phone")
            d.settings.phone = text;
        else if (place == "invoice: sender e-mail")
            d.settings.email = text;
        else if (place == "invoice: client")
            d.client = text;
        else if (place == "invoice: project")
            d.project = text;
        else if (place == "invoice: client name")
            d.clientName = text;
        else if (place == "invoice: client e-mail")
            d.clientEmail = text;
        else if (place == "invoice: client phone")
            d.clientPhone = text;
        else if (place == "invoice: client address")
            d.clientAddress = "1 Main St\n" + text;
        else if (place == "invoice: description")
            d.sessions.rows[0][4] = text;
        else if (place == "invoice: description cut by width")
            d.sessions.rows[0][4] = text + " " + wide;
        else if (place == "invoice: flat-rate description")
            d.flatRates.rows = {{"2024-03-06", "$5.00", text, "$5.00"}};
        else if (place == "invoice: footer")
            d.settings.footerText = "Thank you. " + QString("Payment within thirty days. ").repeated(8) + text;
        else
            QFAIL(qPrintable("unknown place " + place));
        drawInvoice(*page, d);
    } else if (place.startsWith("report: ")) {
        ProjectsReportData r = report();
        if (place == "report: title")
            r.settings.companyName = text;
        else if (place == "report: sender name")
            r.settings.name = text;
        else if (place == "report: client")
            r.rows[0][3] = text;
        else if (place == "report: project")
            r.rows[0][4] = text;
        else if (place == "report: invoice number")
            r.rows[0][2] = text;
        else
            QFAIL(qPrintable("unknown place " + place));
        drawProjectsReport(*page, r);
    } else if (place.startsWith("client list: ")) {
        ClientListData l = clientList();
        if (place == "client list: title")
            l.settings.companyName = text;
        else if (place == "client list: company")
            l.rows[0][0] = text;
        else if (place == "client list: last name")
            l.rows[0][2] = text;
        else if (place == "client list: e-mail")
            l.rows[0][3] = text;
        else if (place == "client list: address")
            l.rows[0][5] = "1 Main St#&#" + text;
        else
            QFAIL(qPrintable("unknown place " + place));
        drawClientList(*page, l);
    } else {
        QFAIL(qPrintable("unknown place " + place));
    }
}

QString writtenText(PdfPage &page, const TempHome &home)
{
    const QString path = home.path() + "/document.pdf";
    if (!page.save(path))
        return {};
    return PdfTools::text(path);
}

}

class MissingLettersTest : public QObject {
    Q_OBJECT
private slots:
    // Every text a document draws names the letters it could not print,
    // each once, in the order met; the page shows the mark for each.
    void everyTextNamesTheLettersItCouldNotPrint_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("missing");
        const QString chinese = QString::fromUtf8("华为设计");
        const QStringList chineseLetters{"华", "为", "设", "计"};
        const bool noChinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
        const QStringList places{"invoice: title",
                                 "invoice: sender name",
                                 "invoice: sender street",
                                 "invoice: sender phone",
                                 "invoice: sender e-mail",
                                 "invoice: client",
                                 "invoice: project",
                                 "invoice: client name",
                                 "invoice: client e-mail",
                                 "invoice: client phone",
                                 "invoice: client address",
                                 "invoice: description",
                                 "invoice: description cut by width",
                                 "invoice: flat-rate description",
                                 "invoice: footer",
                                 "report: title",
                                 "report: sender name",
                                 "report: client",
                                 "report: project",
                                 "report: invoice number",
                                 "client list: title",
                                 "client list: company",
                                 "client list: last name",
                                 "client list: e-mail",
                                 "client list: address"};
        for (const QString &place : places)
            QTest::addRow("%s, Linear B", qPrintable(place)) << place << "A" + kLinearB + "1" << QStringList{kLinearB};
        if (noChinese)
            for (const char *place : {"invoice: title", "invoice: client", "invoice: client name",
                                      "invoice: client address", "client list: company"})
                QTest::addRow("%s, Chinese", qPrintable(QString(place))) << QString(place) << chinese << chineseLetters;
        QTest::newRow("taco in a client-list company") << "client list: company"
                                                       << "Tacos " + kTaco << QStringList{kTaco};
        QTest::newRow("technologist in a description")
            << "invoice: description"
            << "Code review " + kTechnologist + " done" << QStringList{kTechnologist};
        QTest::newRow("emoji in the title")
            << "invoice: title" << kTaco + " Taco Bar " + kTechnologist << QStringList{kTaco, kTechnologist};
        QTest::newRow("Yi syllable in a description") << "invoice: description"
                                                      << "Review " + kYi + " and " + kYi << QStringList{kYi};
        QTest::newRow("Yi syllable in a wrapped footer") << "invoice: footer" << kYi << QStringList{kYi};
    }
    void everyTextNamesTheLettersItCouldNotPrint()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, place);
        QFETCH(QString, text);
        QFETCH(QStringList, missing);
        TempHome home;
        std::unique_ptr<PdfPage> page;
        drawWith(page, place, text);
        QCOMPARE(page->missingLetters(), missing);
        const QString written = writtenText(*page, home);
        QVERIFY2(written.contains(PdfPage::missingMark()), qPrintable(written));
    }

    // Letters the faces draw are printed and never named: a symbol with the
    // selector that asks for its emoji or its text look, a Persian word
    // with a zero-width non-joiner, accents that combine.
    void lettersTheFacesDrawAreNotMissing_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");   // what the page reads back
        const QString sun = QString(QChar(0x2600));
        QTest::newRow("sun, emoji selector") << "invoice: description" << sun + QChar(0xFE0F) + " Sunny Days" << sun;
        QTest::newRow("sun, text selector") << "invoice: description" << sun + QChar(0xFE0E) + " Sunny Days" << sun;
        QTest::newRow("sun in the title") << "invoice: title"
                                          << "Sunny " + sun + QChar(0xFE0F) << sun;
        QTest::newRow("heart in a client-list company")
            << "client list: company" << QString(QChar(0x2764)) + QChar(0xFE0F) + " Co" << QString(QChar(0x2764));
        // "I want", with the non-joiner between its two parts
        const QString persian = QString::fromUtf8("می\u200Cخواهم");
        QTest::newRow("Persian with a non-joiner") << "invoice: description" << persian << QString::fromUtf8("خواهم");
        QTest::newRow("Persian client") << "invoice: client" << persian << QString::fromUtf8("خواهم");
        QTest::newRow("combining accent")
            << "invoice: sender name" << QString::fromUtf8("Zoe\u0301 Doe") << QString::fromUtf8("Doe");
    }
    void lettersTheFacesDrawAreNotMissing()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, place);
        QFETCH(QString, text);
        QFETCH(QString, printed);
        TempHome home;
        std::unique_ptr<PdfPage> page;
        drawWith(page, place, text);
        QVERIFY2(page->missingLetters().isEmpty(), qPrintable(page->missingLetters().join(' ')));
        const QString written = writtenText(*page, home);
        QVERIFY2(!written.contains(PdfPage::missingMark()), qPrintable(written));
        // read back as letters, not as the shapes of joined script
        const QString letters = written.normalized(QString::NormalizationForm_KC);
        QVERIFY2(letters.contains(printed), qPrintable(letters));
    }

    // A letter that a cut leaves off the page is not printed, so it is not
    // named either.
    void aLetterCutOffIsNotNamed_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("text");
        QTest::newRow("sender name cut by width") << "invoice: sender name" << QString(40, 'W') + kLinearB;
        QTest::newRow("title cut by width") << "invoice: title" << QString(40, 'W') + kLinearB;
        QTest::newRow("client cut by width") << "invoice: client" << QString(60, 'W') + kLinearB;
        QTest::newRow("description cut at 45 letters") << "invoice: description" << QString(45, 'a') + kLinearB;
        QTest::newRow("description cut by width")
            << "invoice: description" << QString(30, 'W') + " " + QString(30, 'W') + kLinearB;
        QTest::newRow("e-mail cut at the band's foot")
            << "invoice: sender e-mail" << QString(300, 'w') + "@" + QString(300, 'w') + kLinearB + ".com";
        QTest::newRow("report client cut at 14 letters") << "report: client"
                                                         << "Acme Hardware " + kLinearB;
        QTest::newRow("client-list company cut at 20 letters") << "client list: company" << QString(20, 'a') + kLinearB;
        QTest::newRow("client-list address cut at 40 letters") << "client list: address" << QString(40, 'a') + kYi;
    }
    void aLetterCutOffIsNotNamed()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, place);
        QFETCH(QString, text);
        TempHome home;
        std::unique_ptr<PdfPage> page;
        drawWith(page, place, text);
        QVERIFY2(page->missingLetters().isEmpty(), qPrintable(page->missingLetters().join(' ')));
        const QString written = writtenText(*page, home);
        QVERIFY2(!written.contains(PdfPage::missingMark()), qPrintable(written));
        QVERIFY2(written.contains("..."), qPrintable(written));
    }
};

HL_TEST(MissingLettersTest)
#include "tst_missing_letters.moc"
