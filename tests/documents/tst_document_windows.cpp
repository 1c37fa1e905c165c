// Making the documents from the windows: the invoice from a project window,
// the projects report and the client list from the manager window; where
// the save dialog starts, what it suggests, what is written and opened.
#include "../manager/manager_fixture.h"
#include "app/canvas.h"
#include "app/folders.h"
#include "app/list_box.h"
#include "app/pictures.h"
#include "documents/invoice_window.h"
#include "documents/pdf_page.h"
#include "documents/save_document.h"
#include "ledger/money.h"
#include "manager/picture_button.h"
#include "pdf_tools.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using namespace ManagerFixture;

namespace {

// Records what would have been opened with the system.
struct OpenedFiles {
    // Kept in the order of the calls, with repeats, so a test can tell one opening from two; an
    // empty list means that nothing was opened.
    QStringList paths;
    Documents::FileOpener previous;
    OpenedFiles()
    {
        // The lambda holds this object's address, so an OpenedFiles has to stay where it was made
        // while it is installed: the tests keep it as a plain local and don't copy it.
        previous = Documents::setFileOpener([this](const QString &p) { paths << p; });
    }
    // Runs on an early return from a failed check too, so the recorder is not left installed,
    // pointing at a dead object, for the next test.
    ~OpenedFiles() { Documents::setFileOpener(previous); }
};

QByteArray projectWithItems()
{
    return Fixture::lines({
        "session@#@2024-03-05@#@1:30@#@50@#@$75.00@#@Landing page@#@$75.00@#@",
        "session@#@2024-03-06@#@10:00@#@125.50@#@$1,255.00@#@Checkout flow@#@$1,255.00@#@",
        "flatrate@#@2024-03-07@#@$20.00@#@Hosting@#@$20.00@#@",
        "payment@#@2024-03-08@#@$100.00@#@Deposit@#@$100.00@#@",
        "#####",
        "4",
        "100042",
        "$1,250.00",
        "2024-03-05@#@In Progress@#@",
        "#####",
        "",
        "#####",
        "50",
    });
}

// A project window opened the way the manager opens one.
SessionWindow *openProject(const QString &file)
{
    auto *w = new SessionWindow;
    w->setTitle("Website");
    // Index 4 is the status whose invoice is stamped PAID and Thank You!, which the first test
    // looks for.
    w->StatusPopup->setCurrentIndex(4);
    w->startDateField->setText("2024-03-05");
    w->clientNameLabel->setText("Acme");
    w->clientName = "John Smith";
    w->clientEmail = "john@acme.com";
    w->clientPhone = "555-0100";
    // Two lines on purpose: finding "Portland" in the PDF shows that the address is printed past
    // its first line.
    w->clientAddress = "1 Main St\nPortland";
    w->myFile = file;
    // A global flag, raised just for the load and lowered again before the window is shown, so
    // that later edits in the test don't run with it set.
    gProjectOpening = true;
    w->loadProject(file);
    gProjectOpening = false;
    w->show();
    return w;
}

// Closed while the program folder is still there.
void closeNow(SessionWindow *w)
{
    w->closeWithoutAsking();
    // A deferred delete would otherwise wait for the event loop, which may run only after the
    // test's TempHome is gone. Sending these events here carries out the deletions that closing
    // has posted, so w must not be used after this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Press and release go to the same point inside the button. The tests in which the pointer leaves
// in between send their events one by one instead.
void click(QWidget *button)
{
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
}

// Folders and hidden files are left out, and QDir sorts by name unless told otherwise, so two
// listings of an unchanged folder compare equal. A folder that does not exist gives an empty list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

// The project list's rows whose client is one of `clients` selected.
void selectClients(ListBox *list, const QStringList &clients)
{
    // setRangeSelected() with true adds to what is selected, so the earlier selection has to go
    // first. Column 3 is the client, after Status, Date and Inv#.
    list->clearSelection();
    for (int r = 0; r < list->rowCount(); ++r)
        if (clients.contains(list->cell(r, 3)))
            list->setRangeSelected(QTableWidgetSelectionRange(r, 0, r, list->columnCount() - 1), true);
}

}

class DocumentWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, also after one that a failed check ended before
    // its own closeNow().
    void cleanup()
    {
        closeProjectWindows();
        closeManager();
    }

    // ---- the invoice -----------------------------------------------------------

    void invoiceIsSavedWhereChosenAndOpened()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        home.makeProgramFolders();
        const QString file = Fixture::write(gHRLFolder + "/4|2024-03-05|Acme|Website|100042", projectWithItems());
        const QStringList before = filesIn(gHRLFolder);
        gInvoiceFolder = home.path() + "/Invoices";
        QDir().mkpath(gInvoiceFolder);
        gOpenInvoice = true;
        gCompanyName = "Doe Design";
        gFooterText = "Payment within 30 days";
        SessionWindow *w = openProject(file);
        const QString chosen = gInvoiceFolder + "/Acme - Website.pdf";
        OpenedFiles opened;
        ScriptedDialogs dialogs;
        dialogs.saveFile(chosen);
        click(w->invbtncanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());

        const Dialogs::Request asked = dialogs.seen().at(0);
        QCOMPARE(asked.kind, Dialogs::Kind::SaveFile);
        QCOMPARE(asked.title, QString("Save Invoice"));
        QCOMPARE(asked.folder, gInvoiceFolder);
        QCOMPARE(asked.suggestedName, QString("Acme - Website.pdf"));
        QCOMPARE(asked.prompt, QString());
        QCOMPARE(asked.filter, QString());
        QCOMPARE(opened.paths, QStringList({chosen}));

        const QString text = PdfTools::text(chosen);
        for (const QString &t :
             QStringList{"Doe Design", "Acme - Website", "Invoice Number: 100042", "John Smith", "john@acme.com",
                         "555-0100", "Portland", "Landing page", "01:30", "10:00", "$1,255.00", "Hosting", "Deposit",
                         "Amount Due: $1,250.00", "Payment within 30 days", "PAID", "Thank You!"})
            QVERIFY2(text.contains(t), qPrintable(t + " not in:\n" + text));
        // The tables carry the lists' own headings.
        for (const QString &t :
             QStringList{"Sessions:", "Flat Rate Items:", "Payments:", "Time", "Rate", "Description"})
            QVERIFY2(text.contains(t), qPrintable(t + " not in:\n" + text));

        // the project and its folder are as they were
        QCOMPARE(Fixture::read(file), projectWithItems());
        QCOMPARE(filesIn(gHRLFolder), before);
        QCOMPARE(w->sessionBox->rowCount(), 2);
        QCOMPARE(w->StatusPopup->currentIndex(), 4);
        closeNow(w);
    }

    void invoiceWithoutFolderStartsOnTheDesktopAndOpensOnlyWhenAsked()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        home.makeProgramFolders();
        // With opening switched off the PDF is still written, as the page count and text below
        // show, but the opener is not called.
        gOpenInvoice = false;
        gInvoiceFolder.clear();
        // An empty project file: the invoice still has to fill one page and show an amount due of
        // $0.00.
        SessionWindow *w = openProject(Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Website|1", ""));
        OpenedFiles opened;
        ScriptedDialogs dialogs;
        const QString chosen = home.path() + "/Out.pdf";
        dialogs.saveFile(chosen);
        w->Toolbar31_Action(w->InvButton);   // the hidden tool button makes it too
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().at(0).folder, Folders::desktop());
        QVERIFY(opened.paths.isEmpty());
        QCOMPARE(PdfTools::pages(chosen), 1);
        QVERIFY(PdfTools::text(chosen).contains("Amount Due: $0.00"));

        // an invoice folder that is gone: the desktop again
        gInvoiceFolder = home.path() + "/Gone";
        dialogs.saveFile("");
        w->makeInvoice();
        // The list of dialogs goes on from the first half of the test, so the second save dialog
        // is at index 1.
        QCOMPARE(dialogs.seen().at(1).folder, Folders::desktop());
        closeNow(w);
    }

    void cancellingWritesNothing()
    {
        TempHome home;
        home.makeProgramFolders();
        // Opening is on and the folder exists, so when nothing is written or opened below, that is
        // due to the cancel and not to the settings.
        gOpenInvoice = true;
        gInvoiceFolder = home.path() + "/Invoices";
        QDir().mkpath(gInvoiceFolder);
        SessionWindow *w = openProject(Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Website|1", projectWithItems()));
        OpenedFiles opened;
        ScriptedDialogs dialogs;
        dialogs.saveFile("");
        click(w->invbtncanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // One dialog and no more: a cancel is not followed by a message.
        QCOMPARE(dialogs.seen().size(), 1);
        QVERIFY(filesIn(gInvoiceFolder).isEmpty());
        QVERIFY(opened.paths.isEmpty());
        closeNow(w);
    }

    void aPressThatLeavesTheButtonMakesNoInvoice()
    {
        TempHome home;
        home.makeProgramFolders();
        SessionWindow *w = openProject(Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Website|1", ""));
        ScriptedDialogs dialogs;
        QTest::mousePress(w->invbtncanvas, Qt::LeftButton, {}, QPoint(10, 10));
        // Built by hand so that the move reports the left button as still held: in a move event
        // the button that changed is NoButton, and the held ones go in the argument after it.
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), w->invbtncanvas->mapToGlobal(QPointF(200, 200)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->invbtncanvas, &move);
        // The release is back inside the button. Code that looked just at the point of release
        // would make an invoice here; having left once must be enough to call it off.
        QTest::mouseRelease(w->invbtncanvas, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(dialogs.seen().isEmpty());
        QCOMPARE(w->invbtncanvas->backdrop(), Pictures::invoiceIconSM());
        closeNow(w);
    }

    void aFileThatCannotBeWrittenIsReported()
    {
        TempHome home;
        home.makeProgramFolders();
        gOpenInvoice = true;
        SessionWindow *w = openProject(Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Website|1", ""));
        OpenedFiles opened;
        ScriptedDialogs dialogs;
        dialogs.saveFile(home.path() + "/No Such Folder/Acme - Website.pdf");
        dialogs.message("An exception was caught: ");
        click(w->invbtncanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY2(dialogs.seen().at(1).message.startsWith("An exception was caught: Cannot write \"" + home.path()
                                                         + "/No Such Folder/Acme - Website.pdf\": "),
                 qPrintable(dialogs.seen().at(1).message));
        QVERIFY(opened.paths.isEmpty());
        QVERIFY(!QFileInfo::exists(home.path() + "/No Such Folder"));
        closeNow(w);
    }

    // The invoice prints the window's totals, marked where they stop at the
    // largest amount: two flat rates of the largest less a payment of it is
    // an amount due of the largest, exact; the flat-rate total is held.
    void aHeldTotalIsMarkedOnTheInvoice()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        home.makeProgramFolders();
        gCurrency = "$";
        const QString most = "$999,999,999,999,999.99";
        const QString file = Fixture::write(
            gHRLFolder + "/4|2024-03-05|Acme|Website|100042",
            Fixture::lines({"flatrate@#@2024-03-07@#@" + most + "@#@Hosting@#@" + most + "@#@",
                            "flatrate@#@2024-03-08@#@" + most + "@#@Domain@#@" + most + "@#@",
                            "payment@#@2024-03-09@#@" + most + "@#@Deposit@#@" + most + "@#@", "#####", "4", "100042",
                            most, "2024-03-05@#@In Progress@#@", "#####", "", "#####", "50"}));
        ScriptedDialogs dialogs;
        dialogs.message("A total is too large to compute.");
        SessionWindow *w = openProject(file);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const InvoiceData d = invoiceDataOf(*w);
        QCOMPARE(d.amountDue, most);
        QVERIFY(!d.amountDueHeld);
        QVERIFY(d.flatRates.held);
        QVERIFY(!d.payments.held);
        QVERIFY(!d.sessions.held);
        PdfPage page;
        drawInvoice(page, d);
        const QString path = home.path() + "/held.pdf";
        QVERIFY(page.save(path));
        const QString text = PdfTools::text(path).simplified();
        QVERIFY2(text.contains("Total: " + most + " * * " + heldTotalNote()), qPrintable(text));
        QVERIFY2(text.contains("Amount Due: " + most), qPrintable(text));
        QVERIFY2(!text.contains("Amount Due: " + most + " *"), qPrintable(text));
        closeNow(w);
    }

    // Letters no face can draw are told once, after the invoice is saved,
    // each named once however often it stands in the document.
    void lettersThatCouldNotBePrintedAreToldOnce()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        home.makeProgramFolders();
        const QString linearB = QString::fromUtf8("\U00010000");   // Linear B: no face here has it
        const QString file = Fixture::write(
            gHRLFolder + "/4|2024-03-05|Acme|Website|100042",
            Fixture::lines({"session@#@2024-03-05@#@1:30@#@50@#@$75.00@#@Landing " + linearB + "@#@$75.00@#@",
                            "session@#@2024-03-06@#@1:30@#@50@#@$75.00@#@Checkout " + linearB + "@#@$75.00@#@", "#####",
                            "4", "100042", "$150.00", "2024-03-05@#@In Progress@#@", "#####", "", "#####", "50"}));
        gOpenInvoice = false;
        SessionWindow *w = openProject(file);
        ScriptedDialogs dialogs;
        dialogs.saveFile(home.path() + "/Acme - Website.pdf");
        dialogs.message("Some characters could not be printed.");
        click(w->invbtncanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const Dialogs::Request told = dialogs.seen().at(1);
        QCOMPARE(told.explanation,
                 "No installed font can draw " + linearB + ", so the document shows " + PdfPage::missingMark()
                     + " in their place.");
        QVERIFY(QFileInfo::exists(home.path() + "/Acme - Website.pdf"));
        closeNow(w);
    }

    // A client whose company, name and address are Chinese, a sender and a
    // title of letters no face here draws and an emoji in a row: the one
    // message after saving names every letter, each once, in the order the
    // invoice prints them.
    void theMessageNamesEveryLetterOfTheInvoice()
    {
        REQUIRE_PDF_TOOLS();
        if (!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
            QSKIP("a face here draws Chinese");
        TempHome home;
        home.makeProgramFolders();
        const QString taco = QString::fromUcs4(U"\U0001F32E");
        const QString file = Fixture::write(
            gHRLFolder + "/4|2024-03-05|Acme|Website|100042",
            Fixture::lines({"session@#@2024-03-05@#@1:30@#@50@#@$75.00@#@Tacos " + taco + "@#@$75.00@#@", "#####", "4",
                            "100042", "$75.00", "2024-03-05@#@In Progress@#@", "#####", "", "#####", "50"}));
        gOpenInvoice = false;
        gName = QString::fromUtf8("王小明");
        gCompanyName = QString::fromUtf8("明设计");
        SessionWindow *w = openProject(file);
        w->clientNameLabel->setText(QString::fromUtf8("北京"));
        w->clientName = QString::fromUtf8("张伟");
        w->clientAddress = QString::fromUtf8("上海市");
        ScriptedDialogs dialogs;
        const QString saved = home.path() + "/Chinese client.pdf";
        dialogs.saveFile(saved);
        dialogs.message("Some characters could not be printed.");
        click(w->invbtncanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 2);
        QCOMPARE(dialogs.seen().at(1).explanation,
                 QString::fromUtf8("No installed font can draw 王 小 明 设 计 北 京 张 伟 上 海 市 ") + taco
                     + ", so the document shows " + PdfPage::missingMark() + " in their place.");
        QVERIFY(PdfTools::text(saved).contains(PdfPage::missingMark()));
        closeNow(w);
    }

    // Without a face of Helvetica's measures no document is made in another
    // face: one message says so, and nothing is asked, written or opened.
    void withoutAHelveticaFaceNoDocumentIsMade()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        gOpenInvoice = true;
        gInvoiceFolder = home.path();
        SessionWindow *project = openProject(Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Website|1", ""));
        managerWindow *m = manager();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        PdfPage::setHelveticaFaces({"No Such Face Anywhere", "Nor This One"});
        struct Restore {
            ~Restore() { PdfPage::setHelveticaFaces({}); }
        } restore;
        OpenedFiles opened;
        ScriptedDialogs dialogs;
        for (int i = 0; i < 3; ++i)
            dialogs.message(
                "No font with the measures of Helvetica is installed (No Such Face Anywhere, Nor This One)");
        click(project->invbtncanvas);
        click(m->ReportCanvas);
        m->TabPanel1->setCurrentIndex(1);
        click(m->ListCanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 3);
        QVERIFY(dialogs.seen().at(0).message.contains("fonts-urw-base35"));
        QVERIFY(opened.paths.isEmpty());
        QCOMPARE(filesIn(home.path()), QStringList());
        closeNow(project);
    }

    // ---- the projects report --------------------------------------------------------

    void reportOfTheSelectedProjects()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "Acme", "One", "101", "$10.50");
        addProject("1", "2024-01-02", "Bolt", "Two", "102", "$1,000.00");
        addProject("2", "2024-01-03", "Core", "Three", "103", "$10.50");
        addProject("3", "2024-01-04", "Dune", "Four", "104", "$7.00");
        addProject("4", "2024-01-05", "Echo", "Five", "105", "$8.00");
        gOpenInvoice = false;   // a report opens whatever this says
        gInvoiceFolder.clear();
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->Event_Activate();
        QCOMPARE(w->ProjectListBox->rowCount(), 5);
        selectClients(w->ProjectListBox, {"Acme", "Core"});
        const QList<QStringList> rowsBefore = [&] {
            QList<QStringList> rows;
            for (int r = 0; r < 5; ++r)
                rows << w->ProjectListBox->rowCells(r);
            return rows;
        }();

        OpenedFiles opened;
        ScriptedDialogs dialogs;
        const QString chosen = home.path() + "/Projects Report.pdf";
        dialogs.saveFile(chosen);
        click(w->ReportCanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const Dialogs::Request asked = dialogs.seen().at(0);
        QCOMPARE(asked.title, QString("Save Report"));
        QCOMPARE(asked.suggestedName, QString("Projects Report.pdf"));
        QCOMPARE(asked.folder, Folders::desktop());
        QCOMPARE(asked.filter, QString());
        QCOMPARE(opened.paths, QStringList({chosen}));
        QVERIFY(w->ReportCanvas->showsNormal());

        const QString text = PdfTools::text(chosen);
        QVERIFY2(text.contains("Acme") && text.contains("Core"), qPrintable(text));
        QVERIFY(!text.contains("Bolt") && !text.contains("Dune") && !text.contains("Echo"));
        QVERIFY(text.contains("Total: $21.00"));
        QVERIFY(text.contains("Projects"));   // no company name
        for (const QString &t : QStringList{"Status", "Date", "Inv#", "Client", "Project", "Amount"})
            QVERIFY2(text.contains(t), qPrintable(t + " not in:\n" + text));   // the list's own headings
        for (int r = 0; r < 5; ++r)
            QCOMPARE(w->ProjectListBox->rowCells(r), rowsBefore[r]);
        QCOMPARE(w->ProjectListBox->selectedRowCount(), 2);

        // nothing selected: every project
        w->ProjectListBox->clearSelection();
        gInvoiceFolder = home.path();
        dialogs.saveFile(chosen);
        click(w->ReportCanvas);
        QCOMPARE(dialogs.seen().at(1).folder, home.path());
        const QString all = PdfTools::text(chosen);
        for (const QString &c : QStringList{"Acme", "Bolt", "Core", "Dune", "Echo"})
            QVERIFY2(all.contains(c), qPrintable(c));
        QVERIFY(all.contains("Total: $1,036.00"));
        QCOMPARE(opened.paths.size(), 2);
    }

    void aReportThatCannotBeWrittenIsReportedAndNotOpened()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = manager();
        OpenedFiles opened;
        ScriptedDialogs dialogs;
        // Two pairs of answers, in the order of the two calls below: save then message for the
        // report, save then message for the client list.
        dialogs.saveFile(home.path() + "/No Such Folder/Projects Report.pdf");
        dialogs.message("An exception was caught: ");
        dialogs.saveFile(home.path() + "/No Such Folder/Client List.pdf");
        dialogs.message("An exception was caught: ");
        // Called directly, so the window need not be shown.
        w->CreateReport();
        w->CreateClientList();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(opened.paths.isEmpty());
        QVERIFY(!QFileInfo::exists(home.path() + "/No Such Folder"));
    }

    void reportPressLeftBeforeReleaseMakesNothing()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        ScriptedDialogs dialogs;
        QTest::mousePress(w->ReportCanvas, Qt::LeftButton, {}, QPoint(10, 10));
        // 15 past the right edge. The pointer then comes back and is released inside, and still no
        // report may be made.
        QTest::mouseMove(w->ReportCanvas, QPoint(w->ReportCanvas->width() + 15, 10));
        QTest::mouseMove(w->ReportCanvas, QPoint(10, 10));
        QTest::mouseRelease(w->ReportCanvas, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(dialogs.seen().isEmpty());
        QVERIFY(w->ReportCanvas->showsNormal());
    }

    // ---- the client list -------------------------------------------------------------

    void clientListOfEveryClient()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        gCompanyName = "Doe Design";
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->TabPanel1->setCurrentIndex(1);
        for (int i = 0; i < 30; ++i)
            w->clientListbox->addRow({QString("Client %1").arg(i, 2, 10, QChar('0')), "John", "Smith", "john@acme.com",
                                      "555-0100", "1 Main St#&#Portland", "Secret note"});
        const QStringList row0 = w->clientListbox->rowCells(0);

        OpenedFiles opened;
        ScriptedDialogs dialogs;
        const QString chosen = home.path() + "/Client List.pdf";
        dialogs.saveFile(chosen);
        click(w->ListCanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const Dialogs::Request asked = dialogs.seen().at(0);
        QCOMPARE(asked.title, QString("Save Report"));
        QCOMPARE(asked.suggestedName, QString("Client List.pdf"));
        QCOMPARE(asked.folder, Folders::desktop());
        QCOMPARE(opened.paths, QStringList({chosen}));
        QVERIFY(w->ListCanvas->showsNormal());

        QCOMPARE(PdfTools::pages(chosen), 2);
        QVERIFY(PdfTools::info(chosen, "Page size").startsWith("792 x 612"));
        const QString first = PdfTools::text(chosen, 1);
        QVERIFY(first.contains("Doe Design - Client List"));
        QVERIFY(first.contains("Client 26") && !first.contains("Client 27"));
        QVERIFY(first.contains("1 Main St, Portland"));
        for (const QString &t : QStringList{"Company", "First Name", "Last Name", "Email", "Phone", "Address"})
            QVERIFY2(first.contains(t), qPrintable(t + " not in:\n" + first));   // the list's own headings
        QVERIFY(!first.contains("Secret note"));
        QVERIFY(PdfTools::text(chosen, 2).contains("Client 29"));
        QCOMPARE(w->clientListbox->rowCount(), 30);
        QCOMPARE(w->clientListbox->rowCells(0), row0);

        // cancelled: nothing written, nothing opened
        QFile::remove(chosen);
        dialogs.saveFile("");
        click(w->ListCanvas);
        QVERIFY(!QFileInfo::exists(chosen));
        QCOMPARE(opened.paths.size(), 1);
    }

    // A client list of mixed scripts: the one message after saving names
    // every letter of every cell that could not be printed, each once.
    void aClientListOfMixedScriptsNamesEveryLetter()
    {
        REQUIRE_PDF_TOOLS();
        if (!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
            QSKIP("a face here draws Chinese");
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->TabPanel1->setCurrentIndex(1);
        const QString taco = QString::fromUcs4(U"\U0001F32E");
        w->clientListbox->addRow({QString::fromUtf8("华为"), "John", QString::fromUtf8("李"), "li@example.cn", "555",
                                  QString::fromUtf8("北京#&#Beijing"), ""});
        w->clientListbox->addRow({QString::fromUtf8("Müller GmbH"), QString::fromUtf8("Jürgen"), "Müller",
                                  "j@mueller.example", "555", "Berlin", ""});
        w->clientListbox->addRow({"Taco Bar " + taco, QString::fromUtf8("華"), "Lee", "lee@example.com", "555",
                                  QString::fromUtf8("שלום 1"), ""});
        OpenedFiles opened;
        ScriptedDialogs dialogs;
        const QString chosen = home.path() + "/Client List.pdf";
        dialogs.saveFile(chosen);
        dialogs.message("Some characters could not be printed.");
        click(w->ListCanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 2);
        QCOMPARE(dialogs.seen().at(1).explanation,
                 QString::fromUtf8("No installed font can draw 华 为 李 北 京 ") + taco + QString::fromUtf8(" 華")
                     + ", so the document shows " + PdfPage::missingMark() + " in their place.");
        QCOMPARE(opened.paths, QStringList({chosen}));
    }
};

// The .moc file is included at the end because a class with Q_OBJECT is declared in this source
// file and not in a header.
HL_TEST(DocumentWindowsTest)
#include "tst_document_windows.moc"
