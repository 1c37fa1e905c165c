// The PDF page: its size, its drawing state, page breaks and saving.
#include "documents/pdf_page.h"
#include "pdf_tools.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class PdfPageTest : public QObject {
    Q_OBJECT
private slots:
    void letterPagesInBothOrientations()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        PdfPage portrait;
        // Sizes are in points, 72 to the inch: letter paper of 8.5 x 11 inches gives 612 x 792,
        // and landscape swaps the two.
        QCOMPARE(portrait.width(), 612.0);
        QCOMPARE(portrait.height(), 792.0);
        PdfPage landscape(PdfPage::Orientation::Landscape);
        QCOMPARE(landscape.width(), 792.0);
        QCOMPARE(landscape.height(), 612.0);
        portrait.drawText("Portrait", 50, 100);
        landscape.drawText("Landscape", 50, 100);
        QVERIFY(portrait.save(home.path() + "/p.pdf"));
        QVERIFY(landscape.save(home.path() + "/l.pdf"));
        QVERIFY(PdfTools::info(home.path() + "/p.pdf", "Page size").startsWith("612 x 792 pts"));
        QVERIFY(PdfTools::info(home.path() + "/l.pdf", "Page size").startsWith("792 x 612 pts"));
    }

    void textsAreKeptWithTheStateTheyWereDrawnIn()
    {
        PdfPage page;
        page.setFont("Helvetica");
        page.setSize(10.5);
        page.setBold(true);
        page.setColour(QColor(1, 2, 3));
        page.drawText("Amount Due", 50, 120);
        // Bold goes off after the text is drawn, yet the recorded text must still be bold below.
        // This shows that an op keeps a copy of the state and does not follow later setters.
        page.setBold(false);
        page.drawText("", 50, 140);   // an empty text draws nothing
        page.drawLine(50, 130, 562, 130);
        QCOMPARE(page.ops().size(), 2);
        const PdfPage::Op t = page.ops().at(0);
        QCOMPARE(t.text, QString("Amount Due"));
        QCOMPARE(t.size, 10.5);
        QVERIFY(t.bold);
        QCOMPARE(t.colour, QColor(1, 2, 3));
        QCOMPARE(QPointF(t.x, t.y), QPointF(50, 120));
        const PdfPage::Op l = page.ops().at(1);
        QCOMPARE(l.kind, PdfPage::Op::Line);
        QVERIFY(!l.bold);
        // For a line, x2 and y2 are its end point. QRectF serves here just to compare four numbers
        // at once, not as a width and height.
        QCOMPARE(QRectF(l.x, l.y, l.x2, l.y2), QRectF(50, 130, 562, 130));
    }

    void aPageIsAddedOnlyWhenSomethingIsDrawnOnIt()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        PdfPage page;
        page.drawText("one", 50, 100);
        page.nextPage();
        // The count stays at 1 after nextPage(), because the new page comes into being with the
        // first thing drawn on it.
        QCOMPARE(page.pageCount(), 1);
        page.drawText("two", 50, 100);
        QCOMPARE(page.pageCount(), 2);
        // Op::page counts from 0, so 1 is the second page, while PdfTools::text() below takes page
        // numbers from 1.
        QCOMPARE(page.ops().last().page, 1);
        page.nextPage();   // nothing follows: no empty last page
        const QString path = home.path() + "/two.pdf";
        QVERIFY(page.save(path));
        QCOMPARE(PdfTools::pages(path), 2);
        QVERIFY(PdfTools::text(path, 1).contains("one"));
        QVERIFY(PdfTools::text(path, 2).contains("two"));
    }

    void linesOfATextStandOneLineUnderTheOther()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        PdfPage page;
        page.setSize(10);
        // A line is 1.2 times the font size high: 10 gives 12.
        QCOMPARE(page.lineHeight(), 12.0);
        page.drawText("100 Main Street\nSuite 200\r\nPortland", 390, 200);
        // The text mixes "\n" and "\r\n". A "\r\n" is one break, so the count is 3 and not 4.
        QCOMPARE(page.lineCount("100 Main Street\nSuite 200\r\nPortland"), 3);
        const QString wide = QString("word ").repeated(40).trimmed();
        QVERIFY(page.lineCount(wide, 510) >= 2);
        // Without a width the text is not wrapped, so the 40 words that need two or more lines at
        // 510 count as one here.
        QCOMPARE(page.lineCount(wide), 1);
        page.drawText(wide, 50, 300, 510);
        // a word wider than the width is broken, characters kept whole
        const QString address = "https://example.com/" + QString("pay").repeated(60);
        QVERIFY(page.lineCount(address, 510) >= 2);
        const QString emoji = QString::fromUtf8("\U0001F600").repeated(80);
        QVERIFY(page.lineCount(emoji, 20) >= 2);
        page.drawText(emoji, 50, 400, 20);
        // One emoji is two QChars, a surrogate pair, so left(2) is a single character. It is wider
        // than 1 point but can't be divided, and must still come out as one line instead of being
        // split or looped over without end.
        QCOMPARE(page.lineCount(emoji.left(2), 1), 1);
        const QString path = home.path() + "/lines.pdf";
        QVERIFY(page.save(path));
        const QStringList lines = PdfTools::text(path).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.filter("Suite 200").size() == 1 && lines.filter("Portland").size() == 1,
                 qPrintable(lines.join('|')));
        // Each line read back with "word" in it must hold fewer than all 40 words, which proves
        // that the wrapping reached the file and not just lineCount().
        for (const QString &l : lines.filter("word"))
            QVERIFY2(l.trimmed().split(' ', Qt::SkipEmptyParts).size() < 40, qPrintable(l));
    }

    void fittedCutsOnlyWhatDoesNotFit()
    {
        PdfPage page;
        page.setSize(10);
        QCOMPARE(page.fitted("Acme", 100), QString("Acme"));
        const QString cut = page.fitted("WWWWWWWWWWWWWWWWWWWW", 60, "...");
        QVERIFY(cut.endsWith("..."));
        QVERIFY(page.textWidth(cut) <= 60);
        QVERIFY(page.textWidth(cut.chopped(3) + "W...") > 60);
        // blanks that do not fit are dropped without a mark: nothing is cut
        QCOMPARE(page.fitted("Acme" + QString(200, ' '), 60, "..."), QString("Acme"));
        QCOMPARE(page.fitted(QString(200, ' '), 60, "..."), QString());
    }

    void aCutTextEndsInAnEllipsis()
    {
        PdfPage page;
        page.setSize(10);
        page.drawFitted("Acme", 50, 100, 100);
        page.drawFitted("WWWWWWWWWWWWWWWWWWWW\nshort\nMMMMMMMMMMMMMMMMMMMM", 50, 120, 60);
        QCOMPARE(page.ops().at(0).text, QString("Acme"));
        const QStringList lines = page.ops().at(1).text.split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QString("short"));
        for (const QString &cut : {lines[0], lines[2]}) {
            QVERIFY2(cut.endsWith("...") && cut.size() > 3, qPrintable(cut));
            QVERIFY(page.textWidth(cut) <= 60);
            // one more letter would not fit
            QVERIFY(page.textWidth(cut.chopped(3) + cut.at(0) + "...") > 60);
        }
        QVERIFY(page.ops().at(1).width <= 60);
    }

    void aTextThatMustStayWholeIsDrawnSmallerOrOnMoreLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QStringList>("lines");   // empty: one line, the text itself
        QTest::addColumn<bool>("smaller");
        QTest::newRow("fits") << "+1 (503) 555-0199" << 172.0 << QStringList() << false;
        QTest::newRow("smaller") << "+1 (503) 555-0199" << 66.0 << QStringList() << true;
        const QString email = "margaret.fitzgerald-montgomery@fitzgerald-montgomery-holdings.example.com";
        QTest::newRow("broken after -, as much on a line as fits")
            << email << 150.0
            << QStringList{"margaret.fitzgerald-montgomery@fitzgerald-", "montgomery-holdings.example.com"} << true;
        QTest::newRow("broken after @ and .")
            << email << 115.0
            << QStringList{"margaret.fitzgerald-montgomery@", "fitzgerald-montgomery-holdings.", "example.com"} << true;
        QTest::newRow("broken after -") << "2024-INV-000123456789" << 51.0 << QStringList{"2024-INV-", "000123456789"}
                                        << true;
        QTest::newRow("broken at a blank")
            << "0049 (0)30 1234 5678 ext. 12345" << 66.0 << QStringList{"0049 (0)30 1234", "5678 ext. 12345"} << true;
    }
    void aTextThatMustStayWholeIsDrawnSmallerOrOnMoreLines()
    {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(QStringList, lines);
        QFETCH(bool, smaller);
        PdfPage page;
        page.setSize(10);
        const qreal below = page.drawWhole(text, 390, 200, width);
        QCOMPARE(page.size(), 10.0);   // the size the page had
        const PdfPage::Op op = page.ops().at(0);
        QCOMPARE(QPointF(op.x, op.y), QPointF(390, 200));
        QVERIFY(op.width <= width);
        QCOMPARE(op.size < 10, smaller);
        QVERIFY(op.size >= 7);
        if (lines.isEmpty()) {
            QCOMPARE(op.text, text);
            QCOMPARE(below, 0.0);
        } else {
            QCOMPARE(op.size, 7.0);
            QCOMPARE(op.text.split(QChar(10)), lines);
            QCOMPARE(below, (lines.size() - 1) * 7 * 1.2);
        }
    }

    // The documents print "Helvetica" in a face of its measures, and a face
    // the system lacks in that one or in a like face.
    void facesOfTheDocuments()
    {
        const QString face = PdfPage::helveticaFace();
        QVERIFY2(PdfPage::helveticaFaces().contains(face), qPrintable(PdfPage::missingFaceMessage()));
        QCOMPARE(PdfPage::missingFaceMessage(), QString());
        QCOMPARE(PdfPage().face(), face);
        QCOMPARE(PdfPage::printedFamily("Helvetica"), face);
        QCOMPARE(PdfPage::printedFamily("helvetica"), face);
        QCOMPARE(PdfPage::printedFamily("No Such Face At All"), face);
        QCOMPARE(PdfPage::printedFamily(face), face);

        // The results are stored and the list is reset before anything is compared, since a
        // failing QCOMPARE leaves the function at once and would leave the made-up face in place
        // for later slots. An empty list brings back the default faces, as the last check shows.
        PdfPage::setHelveticaFaces({"No Such Face At All"});
        const QString missing = PdfPage::missingFaceMessage();
        const QString none = PdfPage::helveticaFace();
        PdfPage::setHelveticaFaces({});
        QCOMPARE(none, QString());
        QVERIFY2(missing.startsWith("No font with the measures of Helvetica is installed (No Such Face At All)"),
                 qPrintable(missing));
        QCOMPARE(PdfPage::helveticaFace(), face);
    }

    void savingReplacesAFileWhole()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        const QString path = Fixture::write(home.path() + "/Out.pdf", "old content");
        PdfPage page;
        page.drawText("Fresh", 50, 100);
        QString error;
        QVERIFY2(page.save(path, &error), qPrintable(error));
        QVERIFY(Fixture::read(path).startsWith("%PDF-"));
        QVERIFY(PdfTools::text(path).contains("Fresh"));
        // Out.pdf must be the sole file in the folder, so a save leaves no temporary or backup
        // file beside it.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList({"Out.pdf"}));
    }

    void aFileThatCannotBeWrittenIsLeftAsItWas_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("missing folder") << "gone/Invoice.pdf";
        QTest::newRow("a folder") << "Folder.pdf";
        QTest::newRow("read-only folder") << "locked/Invoice.pdf";
    }
    void aFileThatCannotBeWrittenIsLeftAsItWas()
    {
        QFETCH(QString, where);
        TempHome home;
        QDir(home.path()).mkdir("Folder.pdf");
        QDir(home.path()).mkdir("locked");
        const QString existing = Fixture::write(home.path() + "/locked/Invoice.pdf", "keep me");
        // The folder keeps its execute right, without which the file inside could not be reached,
        // and loses the write right, so no file can be created in it.
        QFile::setPermissions(home.path() + "/locked", QFile::ReadOwner | QFile::ExeOwner);
        // Some accounts, such as root, can write regardless of the permissions, and the save would
        // then succeed. The rights are restored before QSKIP because QSKIP returns from the
        // function.
        if (where.startsWith("locked") && QFileInfo(home.path() + "/locked").isWritable()) {
            QFile::setPermissions(home.path() + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("running with rights that ignore folder permissions");
        }
        PdfPage page;
        page.drawText("Never", 50, 100);
        QString error;
        QVERIFY(!page.save(home.path() + "/" + where, &error));
        QVERIFY(!error.isEmpty());
        // Write permission comes back before the contents are compared, so a mismatch there does
        // not leave a locked folder behind.
        QFile::setPermissions(home.path() + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(Fixture::read(existing), QByteArray("keep me"));
        QCOMPARE(QDir(home.path() + "/locked").entryList(QDir::Files), QStringList({"Invoice.pdf"}));
        // Saving into a missing folder fails without creating that folder.
        QVERIFY(!QFileInfo::exists(home.path() + "/gone"));
        QVERIFY(QFileInfo(home.path() + "/Folder.pdf").isDir());
    }
};

HL_TEST(PdfPageTest)
#include "tst_pdf_page.moc"
