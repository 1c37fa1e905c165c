// A comma-separated file that cannot be read to its end adds no client:
// the user hears the system's reason and the clients file keeps its bytes.
#include "app/list_box.h"
#include "app/safe_file.h"
#include "manager/custom_import_window.h"
#include "manager/picture_button.h"
#include "manager_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cerrno>

using namespace ManagerFixture;

namespace {
const QByteArray kClients = "Acme@#@Ann@#@Smith@#@ann@acme.com@#@555@#@1 Main St@#@Pays late@#@\n";
const QByteArray kCsv = "Gamma,Gil,Grey,gil@gamma.test,555-0101,2 Side St\r\n"
                        "Delta,Dee,Hara,dee@delta.test,,\r\n"
                        "Epsilon,Eve,Ash,eve@eps.test,,\r\n";
}

class ImportShortReadsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SafeFile::Testing::clearReadFault();
        if (exists<CustomImportWindow>())
            existing<CustomImportWindow>()->close();
        closeManager();
    }

    void aFileThatCannotBeReadToItsEndAddsNoClient_data()
    {
        QTest::addColumn<qint64>("failAt");
        QTest::newRow("first read") << qint64(0);
        QTest::newRow("part-way, after whole lines") << qint64(kCsv.indexOf("Epsilon"));
        QTest::newRow("one byte before the end") << qint64(kCsv.size() - 1);
    }
    void aFileThatCannotBeReadToItsEndAddsNoClient()
    {
        QFETCH(qint64, failAt);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString clients = Fixture::write(gDataFolder + "/Clients", kClients);
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTabBar *bar = w->TabPanel1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        const QString csv = Fixture::write(home.path() + "/clients.csv", kCsv);
        pressAndRelease(w->ImportCanvas);
        CustomImportWindow *d = existing<CustomImportWindow>();
        QVERIFY(d);

        SafeFile::Testing::setReadFault({failAt, EIO, "clients.csv"});
        ScriptedDialogs dialogs;
        dialogs.openFile(csv);
        dialogs.message("could not be read");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().last().explanation.contains("Input/output error"));
        QCOMPARE(w->clientListbox->rowCount(), 1);
        QCOMPARE(Fixture::read(clients), kClients);
        QCOMPARE(Fixture::read(csv), kCsv);
    }
};

HL_TEST(ImportShortReadsTest)

#include "tst_import_short_reads.moc"
