// The folder the save dialog of the project window's "Create Invoice"
// picture button starts in.
#include "app/canvas.h"
#include "app/globals.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace {

SessionWindow *projectWindow()
{
    SessionWindow *w = openProjectWindow(Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Website|1", ""));
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("project window not active");
    return w;
}

void closeNow(SessionWindow *w)
{
    w->closeWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

class InvoiceButtonTest : public QObject {
    Q_OBJECT
private slots:
    // The invoice folder when it is there, else the desktop when it is
    // there, else the home folder: never a folder that does not exist.
    void theSaveDialogStartsInAFolderThatExists_data()
    {
        QTest::addColumn<QString>("invoiceFolder");   // under home; empty: none set
        QTest::addColumn<bool>("invoiceFolderMade");
        QTest::addColumn<bool>("desktopMade");
        QTest::addColumn<QString>("expected");   // "invoices", "desktop" or "home"
        QTest::newRow("invoice folder") << "Invoices" << true << true << "invoices";
        QTest::newRow("invoice folder, no desktop") << "Invoices" << true << false << "invoices";
        QTest::newRow("invoice folder gone") << "Invoices" << false << true << "desktop";
        QTest::newRow("invoice folder gone, no desktop") << "Invoices" << false << false << "home";
        QTest::newRow("none set") << "" << false << true << "desktop";
        QTest::newRow("none set, no desktop") << "" << false << false << "home";
    }
    void theSaveDialogStartsInAFolderThatExists()
    {
        QFETCH(QString, invoiceFolder);
        QFETCH(bool, invoiceFolderMade);
        QFETCH(bool, desktopMade);
        QFETCH(QString, expected);
        TempHome home;
        home.makeProgramFolders();
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (!desktop.startsWith(home.path() + "/"))
            QSKIP("the desktop folder is not under HOME here");
        if (desktopMade)
            QVERIFY(QDir().mkpath(desktop));
        if (!invoiceFolder.isEmpty()) {
            gInvoiceFolder = home.path() + "/" + invoiceFolder;
            if (invoiceFolderMade)
                QVERIFY(QDir().mkpath(gInvoiceFolder));
        }
        SessionWindow *w = projectWindow();
        ScriptedDialogs dialogs;
        dialogs.saveFile(QString());
        QTest::mouseClick(w->invbtncanvas, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const QString folder = dialogs.seen().at(0).folder;
        QCOMPARE(folder, expected == "invoices" ? gInvoiceFolder : expected == "desktop" ? desktop : home.path());
        QVERIFY(QFileInfo(folder).isDir());
        closeNow(w);
    }
};

HL_TEST(InvoiceButtonTest)
#include "tst_invoice_button.moc"
