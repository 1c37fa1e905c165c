// The projects report and the client list, checked by where each part is
// drawn, and read back from the written file.
#include "documents/pdf_page.h"
#include "documents/reports.h"
#include "pdf_tools.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QTest>

using Op = PdfPage::Op;

namespace {

// The highlight colour expected when the settings choose none; band, headings and rule share it.
const QColor kBlueGreen(72, 146, 151);

// A project list row: status picture column, date, number, client, project,
// amount, status code, position, nothing, amount copy.
QStringList projectRow(const QString &client, const QString &project, const QString &amount,
                       const QString &status = "2", const QString &number = "100001")
{
    // The amount goes in twice, at index 5 and index 9, so the printed amount and its copy agree
    // in these tests.
    return {"", "2024-03-05", number, client, project, amount, status, "0", "", amount};
}

// Builds a report whose results are easy to work out: n rows of $10.00 add up to n * 10, and
// projects are numbered from 0, so the 43rd row is "Project 42". Without rows it gives just
// headings and currency, to which a test adds its own rows.
ProjectsReportData report(int rows = 0)
{
    ProjectsReportData r;
    r.headings = QStringList{"Status", "Date", "Inv#", "Client", "Project", "Amount"};
    r.settings.currency = "$";
    for (int i = 0; i < rows; ++i)
        r.rows << projectRow("Acme", QString("Project %1").arg(i), "$10.00");
    return r;
}

// A row has seven cells against six headings; the last cell, the note, has no column. Names count
// from 0, so the last of n rows is "Client n-1".
ClientListData clients(int rows = 0)
{
    ClientListData l;
    l.headings = QStringList{"Company", "First Name", "Last Name", "Email", "Phone", "Address"};
    for (int i = 0; i < rows; ++i)
        l.rows << QStringList{QString("Client %1").arg(i), "John", "Smith", "j@acme.com", "555", "1 Main St", "note"};
    return l;
}

}

class ReportsTest : public QObject {
    Q_OBJECT
private slots:
    // ---- projects report -------------------------------------------------------------

    void projectsReportHeader()
    {
        ProjectsReportData r = report(1);
        r.settings.name = "Jane Doe";
        r.settings.streetAddress = "12 Harbour St";
        r.settings.cityCode = "Springfield";
        r.settings.phone = "555-0199";
        r.settings.email = "jane@example.com";
        PdfPage page;
        drawProjectsReport(page, r);
        const QList<Op> rects = Ops::ofKind(page, Op::Rect);
        QCOMPARE(rects.size(), 1);
        // For a rectangle, x2 and y2 are width and height, unlike a line's end point: the band
        // runs from y 50 to 125 and so holds the white texts down to y 114.
        QCOMPARE(QRectF(rects[0].x, rects[0].y, rects[0].x2, rects[0].y2), QRectF(50, 50, 510, 75));
        QCOMPARE(rects[0].colour, kBlueGreen);
        // The address lines are 12 apart, at 70, 82 and 94, and the email follows after a wider
        // step of 20.
        for (const auto &[text, y] : QList<QPair<QString, qreal>>{
                 {"Jane Doe", 70}, {"12 Harbour St", 82}, {"Springfield", 94}, {"jane@example.com", 114}}) {
            const Op op = Ops::text(page, text);
            QCOMPARE(QPointF(op.x, op.y), QPointF(390, y));
            QCOMPARE(op.colour, QColor(255, 255, 255));
            QCOMPARE(op.size, 10.0);
        }
        QVERIFY(!Ops::has(page, "555-0199"));   // no phone line
        // With no company name set, the title falls back to "Projects", in Helvetica at 24.
        const Op title = Ops::text(page, "Projects");
        QCOMPARE(QPointF(title.x, title.y), QPointF(100, 95));
        QCOMPARE(title.font, QString("Helvetica"));
        QCOMPARE(title.size, 24.0);
        const qreal headingX[] = {50, 100, 175, 230, 330, 500};
        for (int c = 0; c < 6; ++c) {
            const Op op = Ops::text(page, r.headings[c]);
            QCOMPARE(QPointF(op.x, op.y), QPointF(headingX[c], 175));
            QVERIFY(op.bold);
            QCOMPARE(op.colour, kBlueGreen);
        }
        const QList<Op> lines = Ops::ofKind(page, Op::Line);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(QRectF(lines[0].x, lines[0].y, lines[0].x2, lines[0].y2), QRectF(50, 180, 562, 180));
        QCOMPARE(lines[0].colour, kBlueGreen);
    }

    void projectsReportTitleAndColour()
    {
        ProjectsReportData r = report();
        r.settings.companyName = "Doe Design";
        r.settings.headerFont = "Georgia";
        r.settings.headerSize = 30;
        r.settings.colour = QColor(0, 0, 1);
        PdfPage page;
        drawProjectsReport(page, r);
        const Op title = Ops::text(page, "Doe Design");
        QCOMPARE(QPointF(title.x, title.y), QPointF(100, 95));
        QCOMPARE(title.font, QString("Georgia"));
        QCOMPARE(title.size, 30.0);
        QCOMPARE(Ops::ofKind(page, Op::Rect).at(0).colour, QColor(0, 0, 1));
        QCOMPARE(Ops::text(page, "Status").colour, QColor(0, 0, 1));
        // The header font applies to the title alone; the column headings take the chosen colour
        // but stay in Helvetica.
        QCOMPARE(Ops::text(page, "Status").font, QString("Helvetica"));
    }

    void projectRowCells_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("clientDrawn");
        QTest::addColumn<QString>("projectDrawn");
        QTest::addColumn<qreal>("amountX");
        const QString p30 = "Website redesign and logo work";   // 30 characters
        QTest::newRow("14 and 30 characters stay whole") << "Acme Hardware " << p30 << "$1,234.56"
                                                         << "Acme Hardware " << p30 << 497.0;
        QTest::newRow("15 and 31 characters are cut") << "Acme Hardware I" << p30 + "s"
                                                      << "$12.00"
                                                      << "Acme Hardware ..." << p30 + "..." << 512.0;
    }
    void projectRowCells()
    {
        QFETCH(QString, client);
        QFETCH(QString, project);
        QFETCH(QString, amount);
        QFETCH(QString, clientDrawn);
        QFETCH(QString, projectDrawn);
        QFETCH(qreal, amountX);
        ProjectsReportData r = report();
        r.rows << projectRow(client, project, amount, "3", "100007");
        PdfPage page;
        drawProjectsReport(page, r);
        const QList<QPair<QString, qreal>> cells{{"3", 50},          {"2024-03-05", 100}, {"100007", 175},
                                                 {clientDrawn, 230}, {projectDrawn, 330}, {amount, amountX}};
        for (const auto &[text, x] : cells) {
            const Op op = Ops::text(page, text);
            QVERIFY2(op.page == 0, qPrintable(text));
            QCOMPARE(QPointF(op.x, op.y), QPointF(x, 195));
            QVERIFY(!op.bold);
            QCOMPARE(op.colour, QColor(0, 0, 0));
        }
    }

    void wideLettersStayInTheirColumn()
    {
        ProjectsReportData r = report();
        r.rows << projectRow("WWWWWWWWWWWWWW", QString("M").repeated(30), "$1,234.56");
        PdfPage page;
        drawProjectsReport(page, r);
        const QList<Op> texts = Ops::texts(page);
        const Op client = texts.at(texts.size() - 4);   // before project, amount and total
        const Op project = texts.at(texts.size() - 3);
        QCOMPARE(client.x, 230.0);
        QCOMPARE(project.x, 330.0);
        QVERIFY(client.text.startsWith("WW") && client.text.endsWith("..."));
        QVERIFY(project.text.startsWith("MM") && project.text.endsWith("..."));
        QVERIFY(page.textWidth(client.text) <= 96);
        QVERIFY(page.textWidth(project.text) <= 497 - 330 - 4);
    }

    void totalIsTheExactSumOfThePrintedAmounts()
    {
        ProjectsReportData r = report();
        r.rows << projectRow("Acme", "A", "$10.50") << projectRow("Bolt", "B", "$10.50");
        PdfPage page;
        drawProjectsReport(page, r);
        // Amounts ending in 50 cents show up rounding: adding them as whole dollars would give 20
        // or 22 instead of 21.00.
        const Op total = Ops::text(page, "Total: $21.00");
        // The total stands 20 below where the next row would go: 195 for the first row, 24 for two
        // rows of 12, then 20, which makes 239.
        QCOMPARE(QPointF(total.x, total.y), QPointF(460, 195 + 24 + 20));
        QVERIFY(total.bold);
        QCOMPARE(total.colour, QColor(0, 0, 0));
    }

    // Rows are 12 apart, from 195 on the first page and from 100 on later ones. Row 42 lands at
    // 195 + 41 * 12 = 687 and fills page 1, so the total moves to 100 + 20 = 120 on page 2 even
    // with no row beside it. A later page takes 50 rows, the last at 100 + 49 * 12 = 688, so 42 +
    // 50 = 92 rows fill two pages and push the total to a third.
    void projectsReportPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("totalPage");
        QTest::addColumn<qreal>("totalY");
        QTest::newRow("empty") << 0 << 0 << 215.0;
        QTest::newRow("41 rows") << 41 << 0 << 195.0 + 41 * 12 + 20;
        QTest::newRow("42 rows: the total alone on page 2") << 42 << 1 << 120.0;
        QTest::newRow("43 rows") << 43 << 1 << 132.0;
        QTest::newRow("92 rows fill two pages") << 92 << 2 << 120.0;
    }
    void projectsReportPages()
    {
        QFETCH(int, rows);
        QFETCH(int, totalPage);
        QFETCH(qreal, totalY);
        PdfPage page;
        drawProjectsReport(page, report(rows));
        // With at most 92 rows the sum stays below 1,000, so the expected text needs no thousands
        // separator.
        const Op total = Ops::text(page, "Total: $" + QString::number(rows * 10) + ".00");
        QCOMPARE(total.page, totalPage);
        QCOMPARE(total.y, totalY);
        // The total is the last thing drawn, so its page, counted from 0, is also the last page.
        QCOMPARE(page.pageCount(), totalPage + 1);
        if (rows >= 43) {
            const Op row43 = Ops::text(page, "Project 42");
            QCOMPARE(row43.page, 1);
            QCOMPARE(row43.y, 100.0);
            QCOMPARE(Ops::text(page, "Project 41").y, 687.0);
        }
        // nothing is repeated on a new page
        QCOMPARE(Ops::ofKind(page, Op::Rect).size(), 1);
        QCOMPARE(Ops::ofKind(page, Op::Line).size(), 1);
    }

    void projectsReportReads()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        ProjectsReportData r = report(43);
        r.settings.companyName = "Doe Design";
        PdfPage page;
        drawProjectsReport(page, r);
        const QString path = home.path() + "/Projects Report.pdf";
        QVERIFY(page.save(path));
        QCOMPARE(PdfTools::pages(path), 2);
        QVERIFY(PdfTools::info(path, "Page size").startsWith("612 x 792"));
        const QString first = PdfTools::text(path, 1);
        QVERIFY(first.contains("Doe Design"));
        QVERIFY(first.contains("Project 41"));
        // Project 42 is the 43rd row, the first that does not fit on page 1. Looking for it on
        // both pages shows that the file breaks where the ops do.
        QVERIFY(!first.contains("Project 42"));
        const QString second = PdfTools::text(path, 2);
        QVERIFY(second.contains("Project 42"));
        QVERIFY(second.contains("Total: $430.00"));
        QVERIFY(!second.contains("Status"));
    }

    // ---- client list ---------------------------------------------------------------

    void clientListLayout_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("highlight");
        QTest::newRow("nothing chosen") << "" << QColor(0, 0, 0) << "Client List" << kBlueGreen;
        QTest::newRow("company and colour")
            << "Doe Design" << QColor(0, 0, 1) << "Doe Design - Client List" << QColor(0, 0, 1);
    }
    void clientListLayout()
    {
        QFETCH(QString, company);
        QFETCH(QColor, colour);
        QFETCH(QString, title);
        QFETCH(QColor, highlight);
        ClientListData l = clients();
        l.settings.companyName = company;
        l.settings.colour = colour;
        l.rows << QStringList{"Acme", "John", "Smith", "john@acme.com", "555-0100", "1 Main St", "Pays late"};
        PdfPage page(PdfPage::Orientation::Landscape);
        drawClientList(page, l);
        const Op band = Ops::ofKind(page, Op::Rect).at(0);
        QCOMPARE(QRectF(band.x, band.y, band.x2, band.y2), QRectF(50, 50, 692, 75));
        QCOMPARE(band.colour, highlight);
        const Op t = Ops::text(page, title);
        QCOMPARE(QPointF(t.x, t.y), QPointF(100, 95));
        QCOMPARE(t.size, 24.0);
        QCOMPARE(t.font, QString("Helvetica"));
        QCOMPARE(t.colour, QColor(255, 255, 255));
        const qreal x[] = {50, 160, 240, 320, 460, 530};
        const QStringList cells{"Acme", "John", "Smith", "john@acme.com", "555-0100", "1 Main St"};
        for (int c = 0; c < 6; ++c) {
            const Op h = Ops::text(page, l.headings[c]);
            QCOMPARE(QPointF(h.x, h.y), QPointF(x[c], 175));
            QVERIFY(h.bold);
            QCOMPARE(h.colour, highlight);
            const Op cell = Ops::text(page, cells[c]);
            QCOMPARE(QPointF(cell.x, cell.y), QPointF(x[c], 195));
            QVERIFY(!cell.bold);
            QCOMPARE(cell.colour, QColor(0, 0, 0));
        }
        const Op rule = Ops::ofKind(page, Op::Line).at(0);
        QCOMPARE(QRectF(rule.x, rule.y, rule.x2, rule.y2), QRectF(50, 180, 742, 180));
        QCOMPARE(rule.colour, highlight);
        QVERIFY(!Ops::has(page, "Pays late"));
    }

    void clientCellsAreCut()
    {
        ClientListData l = clients();
        l.rows << QStringList{"Acme Hardware Supplies Inc",
                              "Marie-Elisabeth",
                              "Smith",
                              "j@a.com",
                              "555",
                              "100 Main Street#&#Suite 200#&#Portland OR",
                              "note"};
        PdfPage page(PdfPage::Orientation::Landscape);
        drawClientList(page, l);
        // at most 20 of 26 characters, and a cut shows as one
        const Op cut = Ops::texts(page).at(Ops::texts(page).size() - 6);
        QCOMPARE(cut.x, 50.0);
        QVERIFY2(cut.text.startsWith("Acme Hardware Sup") && cut.text.endsWith("..."), qPrintable(cut.text));
        QVERIFY(cut.text.size() <= 21);
        QVERIFY(Ops::has(page, "Marie-Elisabeth"));   // 15, whole
        // a text that would run into the next column stops short of it
        l.rows = {QStringList{"WWWWWWWWWWWWWWWWWWWW", "", "", "", "", "", ""}};
        PdfPage wide(PdfPage::Orientation::Landscape);
        drawClientList(wide, l);
        const Op company = Ops::texts(wide).last();
        QCOMPARE(company.x, 50.0);
        QVERIFY(company.text.startsWith("WWW") && company.text.endsWith("..."));
        QVERIFY(company.width <= 160 - 50 - 4);
        // ", " in place of each line break, then 40 characters and the mark
        QVERIFY(Ops::has(page, "100 Main Street, Suite 200, Portland OR"));
        QCOMPARE(ReportText::clientAddress("100 Main Street#&#Suite 200#&#Portland OR 97201"),
                 QString("100 Main Street, Suite 200, Portland OR ") + "...");
    }

    // The first page has rows from 195 to 195 + 26 * 12 = 507, which is 27 of them; a later page
    // has 35, from 100 to 100 + 34 * 12 = 508. That makes 27 + 35 = 62 for two pages. No total
    // follows the rows, so a full page brings no further one, unlike in the projects report.
    void clientListPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty") << 0 << 1;
        QTest::newRow("27 fill the first page, and no empty page follows") << 27 << 1;
        QTest::newRow("28") << 28 << 2;
        QTest::newRow("62 fill two pages") << 62 << 2;
        QTest::newRow("63") << 63 << 3;
    }
    void clientListPages()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(int, rows);
        QFETCH(int, pages);
        TempHome home;
        PdfPage page(PdfPage::Orientation::Landscape);
        drawClientList(page, clients(rows));
        QCOMPARE(page.pageCount(), pages);
        if (rows >= 27)
            QCOMPARE(Ops::text(page, "Client 26").y, 507.0);
        if (rows >= 28) {
            const Op next = Ops::text(page, "Client 27");
            QCOMPARE(next.page, 1);
            QCOMPARE(next.y, 100.0);
        }
        QCOMPARE(Ops::ofKind(page, Op::Line).size(), 1);   // no heading row again
        const QString path = home.path() + "/Client List.pdf";
        QVERIFY(page.save(path));
        // The written file must have as many pages as pageCount() gave, also when the last row
        // exactly fills its page.
        QCOMPARE(PdfTools::pages(path), pages);
        QVERIFY(PdfTools::info(path, "Page size").startsWith("792 x 612"));
        if (rows > 0)
            QVERIFY(PdfTools::text(path, pages).contains(QString("Client %1").arg(rows - 1)));
        // The title is looked for with zero rows too: an empty list is still a page with its
        // heading.
        QVERIFY(PdfTools::text(path, 1).contains("Client List"));
    }
};

HL_TEST(ReportsTest)
#include "tst_reports.moc"
