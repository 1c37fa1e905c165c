// The invoice holds what the window holds at the moment it is made: an
// amount still being typed, the client's details of a project just created,
// and the client's name where its details are not in the client list.
#include "../manager/manager_fixture.h"
#include "app/canvas.h"
#include "app/list_box.h"
#include "documents/save_document.h"
#include "manager/picture_button.h"
#include "manager/project_name_window.h"
#include "pdf_tools.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace ManagerFixture;

namespace {

using DocumentFixture::click;
using DocumentFixture::NoOpening;

QPoint cellCentre(ListBox *list, int row, int column)
{
    return list->visualRect(list->model()->index(row, column)).center();
}

// Double-clicks the cell and types `text` over what it holds, leaving its
// editor open; false when no editor opened.
bool startTyping(ListBox *list, int row, int column, const QString &text)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
    QLineEdit *editor = list->activeCellEditor();
    if (!editor)
        return false;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return true;
}

// The invoice of the window, saved to `pdf`; its text.
QString invoiceText(SessionWindow *w, const QString &pdf, ScriptedDialogs &dialogs)
{
    dialogs.saveFile(pdf);
    click(w->invbtncanvas);
    return PdfTools::text(pdf);
}

SessionWindow *projectWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<SessionWindow *>(top); s && s->isVisible())
            return s;
    return nullptr;
}

const QByteArray kClients = "Acme@#@Ann@#@Smith@#@ann@acme.com@#@555-0100@#@1 Main St#&#Portland@#@@#@\n";

}

class InvoiceFromWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ScriptedDialogs stray;
        closeProjectWindows();
        closeManager();
    }

    // An amount typed into a flat-rate cell whose editor is still open when
    // "Create Invoice" is clicked is on the invoice, and in its Amount Due.
    void anAmountStillBeingTypedIsOnTheInvoice()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        gManagerOpen = false;
        const QString file = Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Website|100001",
                                            Fixture::lines({
                                                "session@#@2024-03-05@#@01:00@#@50@#@$50.00@#@Design@#@$50.00@#@",
                                                "flatrate@#@2024-03-06@#@$20.00@#@Hosting@#@$20.00@#@",
                                                "#####",
                                                "0",
                                                "100001",
                                                "$70.00",
                                                "#####",
                                                "",
                                                "#####",
                                                "50",
                                            }));
        SessionWindow *w = openProjectWindow(file);
        QVERIFY(QTest::qWaitForWindowExposed(w));

        QTabBar *bar = w->TabPanel1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QVERIFY(startTyping(w->flatRateListbox, 0, 1, "99.90"));

        NoOpening quiet;
        ScriptedDialogs dialogs;
        const QString text = invoiceText(w, home.path() + "/Invoice.pdf", dialogs);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY2(text.contains("$99.90"), qPrintable(text));
        QVERIFY2(!text.contains("$20.00"), qPrintable(text));
        QVERIFY2(text.contains("Amount Due: $149.90"), qPrintable(text));
        QCOMPARE(w->grandTotalLabel->text(), QString("$149.90"));
        QVERIFY(Fixture::read(file).contains("flatrate@#@2024-03-06@#@$99.90@#@Hosting@#@$99.90@#@"));
    }

    // A new flat-rate item typed from the keyboard: its amount with a
    // decimal comma, Tab, and its description, whose editor is still open
    // when "Create Invoice" is clicked. The invoice has both, and so has the
    // file; Escape afterwards takes nothing back.
    void aNewItemTypedWithTabIsOnTheInvoice()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        gManagerOpen = false;
        const QString file = Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Website|100001",
                                            Fixture::lines({
                                                "session@#@2024-03-05@#@01:00@#@50@#@$50.00@#@Design@#@$50.00@#@",
                                                "#####",
                                                "0",
                                                "100001",
                                                "$50.00",
                                                "#####",
                                                "",
                                                "#####",
                                                "50",
                                            }));
        SessionWindow *w = openProjectWindow(file);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTabBar *bar = w->TabPanel1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QTest::mouseClick(w->PushButton7, Qt::LeftButton);   // "Add"
        QLineEdit *amount = w->flatRateListbox->activeCellEditor();
        QVERIFY(amount);
        QTest::keyClicks(amount, "99,90");
        QTest::keyClick(amount, Qt::Key_Tab);
        QLineEdit *description = w->flatRateListbox->activeCellEditor();
        QVERIFY(description && description != amount);
        QTest::keyClicks(description, "Printing");

        NoOpening quiet;
        ScriptedDialogs dialogs;
        const QString text = invoiceText(w, home.path() + "/Invoice.pdf", dialogs);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY2(text.contains("$99.90") && text.contains("Printing"), qPrintable(text));
        QVERIFY2(text.contains("Amount Due: $149.90"), qPrintable(text));
        if (QLineEdit *still = w->flatRateListbox->activeCellEditor())
            QTest::keyClick(still, Qt::Key_Escape);
        QCOMPARE(w->flatRateListbox->cell(0, 2), QString("Printing"));
        QVERIFY(Fixture::read(file).contains("@#@$99.90@#@Printing@#@$99.90@#@\n"));
    }

    // A project made with the New Project dialog: its first invoice has the
    // client's name, e-mail address, phone number and address.
    void aNewProjectsFirstInvoiceHasTheClientBlock()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        Fixture::write(gDataFolder + "/Clients", kClients);
        managerWindow *m = shownManager();
        QVERIFY(m);
        ProjectNameWindow *d = single<ProjectNameWindow>();
        d->show();
        QCOMPARE(d->PopupMenu1->currentText(), QString("Acme"));
        QTest::keyClicks(d->projectNameField, "Shop");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SessionWindow *w = projectWindow();
        QVERIFY(w);
        QCOMPARE(w->Title(), QString("Shop"));
        QTest::mouseClick(w->endButton, Qt::LeftButton);   // a session

        NoOpening quiet;
        ScriptedDialogs dialogs;
        const QString text = invoiceText(w, home.path() + "/Invoice.pdf", dialogs);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        for (const QString &t :
             QStringList{"Acme - Shop", "Ann Smith", "ann@acme.com", "555-0100", "1 Main St", "Portland"})
            QVERIFY2(text.contains(t), qPrintable(t + " not in:\n" + text));
    }

    // The project's client is no longer in the client list (renamed there):
    // the invoice's client block is empty, and the user is told once.
    void aClientNotInTheListLeavesTheBlockEmptyAndIsToldOnce()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        Fixture::write(gDataFolder + "/Clients",
                       "Acme Ltd@#@Ann@#@Smith@#@ann@acme.com@#@555-0100@#@1 Main St@#@@#@\n");
        addProject("0", "2024-03-05", "Acme", "Website", "100001", "$150.00");
        managerWindow *m = shownManager();
        QCOMPARE(m->ProjectListBox->rowCount(), 1);
        doubleClickRow(m->ProjectListBox, 0);
        SessionWindow *w = projectWindow();
        QVERIFY(w);

        NoOpening quiet;
        ScriptedDialogs dialogs;
        dialogs.message("The details of the client \u201cAcme\u201d were not found.");
        const QString text = invoiceText(w, home.path() + "/Invoice.pdf", dialogs);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().at(0).explanation.contains("renamed"));
        QVERIFY2(text.contains("Acme - Website"), qPrintable(text));
        // The client block stays empty: no name of its own under the company.
        QVERIFY2(!text.contains(QRegularExpression("Acme - Website\\s+Acme\\b")), qPrintable(text));
        QCOMPARE(text.count("Acme"), 1);
        QVERIFY(!text.contains("ann@acme.com"));

        // The next invoice tells nothing again.
        const QString again = invoiceText(w, home.path() + "/Again.pdf", dialogs);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 3);
        QVERIFY(again.contains("Acme - Website"));
    }

    // A client's company still being typed in the Clients tab is on the
    // client list made by the button.
    void aClientCellStillBeingTypedIsOnTheClientList()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        Fixture::write(gDataFolder + "/Clients", kClients);
        managerWindow *m = shownManager();
        QTabBar *bar = m->TabPanel1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        ListBox *list = m->clientListbox;
        QCOMPARE(list->rowCount(), 1);
        QVERIFY(startTyping(list, 0, 0, "Zenith Works"));

        NoOpening quiet;
        ScriptedDialogs dialogs;
        const QString pdf = home.path() + "/Client List.pdf";
        dialogs.saveFile(pdf);
        click(m->ListCanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const QString text = PdfTools::text(pdf);
        QVERIFY2(text.contains("Zenith Works"), qPrintable(text));
        QVERIFY2(!text.contains("Acme"), qPrintable(text));
        QCOMPARE(list->cell(0, 0), QString("Zenith Works"));
    }
};

HL_TEST(InvoiceFromWindowsTest)
#include "tst_invoice_from_windows.moc"
