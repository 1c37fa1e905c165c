// The clients file keeps what it holds: selecting a client writes back every
// character of the text the user did not edit, and a file holding what the
// list cannot write back (bytes that are not UTF-8, fields after the
// seventh) is kept as it was before it is first written over, and the user
// is told.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "manager/manager_window.h"
#include "manager_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using ManagerFixture::closeManager;
using ManagerFixture::pressAndRelease;

namespace {

const QByteArray kBeta = "Beta@#@Bob@#@Jones@#@bob@beta.com@#@555-9999@#@@#@@#@\n";

QString clientsPath()
{
    return gDataFolder + "/Clients";
}

managerWindow *openOnClients(const QByteArray &clients)
{
    Fixture::write(clientsPath(), clients);
    managerWindow *w = single<managerWindow>();
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("manager window not exposed");
    w->TabPanel1->setCurrentIndex(1);
    return w;
}

void clickTab(managerWindow *w, int index)
{
    QTabBar *bar = w->TabPanel1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void clickCell(ListBox *list, int row, int column)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, column)).center());
}

QStringList otherVersions()
{
    return QDir(gDataFolder + "/Other versions").entryList(QDir::Files);
}

}

class ClientsBytesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeManager(); }

    // Selecting the client puts its details into the fields, which write
    // them back into the row; then moving to another client and closing
    // the manager writes the file.
    void selectingAClientKeepsEveryCharacter_data()
    {
        QTest::addColumn<QByteArray>("line");
        const QByteArray nbsp = "\xc2\xa0";
        QTest::newRow("no-break space in the address")
            << QByteArray("Acme@#@Ann@#@Smith@#@a@acme.com@#@555@#@12" + nbsp + "Main St#&#Springfield@#@@#@\n");
        QTest::newRow("no-break space in the notes")
            << QByteArray("Acme@#@Ann@#@Smith@#@@#@@#@@#@Pays" + nbsp + "late#&#" + nbsp + "@#@\n");
        QTest::newRow("line separator in the notes")
            << QByteArray("Acme@#@Ann@#@Smith@#@@#@@#@@#@one\xe2\x80\xa8two@#@\n");
        QTest::newRow("e-mail of 40,000 characters")
            << QByteArray("Acme@#@Ann@#@Smith@#@" + QByteArray(40000, 'e') + "@#@@#@@#@@#@\n");
        QTest::newRow("phone of 32,768 characters")
            << QByteArray("Acme@#@Ann@#@Smith@#@@#@" + QByteArray(32768, '5') + "@#@@#@@#@\n");
        QTest::newRow("address of 40,000 characters")
            << QByteArray("Acme@#@Ann@#@Smith@#@@#@@#@" + QByteArray(40000, 'a') + "@#@@#@\n");
    }
    void selectingAClientKeepsEveryCharacter()
    {
        QFETCH(QByteArray, line);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(line + kBeta);
        clickCell(w->clientListbox, 0, 0);
        QCOMPARE(w->clientListbox->firstSelectedRow(), 0);
        clickCell(w->clientListbox, 1, 0);
        closeManager();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(Fixture::read(clientsPath()), line + kBeta);
    }

    // Typing into the address keeps the no-break space beside it.
    void anEditedAddressKeepsItsNoBreakSpaces()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients("Acme@#@@#@@#@@#@@#@12\xc2\xa0Main St@#@@#@\n");
        clickCell(w->clientListbox, 0, 0);
        w->ClientAddress->setFocus();
        w->ClientAddress->moveCursor(QTextCursor::End);
        QTest::keyClick(w->ClientAddress, Qt::Key_Return);
        QTest::keyClicks(w->ClientAddress, "Town");
        closeManager();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(Fixture::read(clientsPath()), QByteArray("Acme@#@@#@@#@@#@@#@12\xc2\xa0Main St#&#Town@#@@#@\n"));
    }

    // A file the list cannot write back whole is left as it is while
    // nothing changed; the first write of a change keeps it as it was in
    // "Other versions" and says so, once.
    void aFileTheListCannotWriteBackIsKeptAsItWas_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("told");
        QTest::newRow("Windows-1252 letters")
            << QByteArray("Caf\xe9@#@Jos\xe9@#@@#@@#@@#@@#@@#@\n")
            << QByteArray("Caf\xef\xbf\xbd@#@Jos\xef\xbf\xbd@#@@#@@#@@#@@#@@#@\n") << "not UTF-8";
        QTest::newRow("fields after the seventh")
            << QByteArray("Acme@#@Ann@#@Smith@#@@#@@#@@#@@#@VAT 123@#@Net 30@#@\n")
            << QByteArray("Acme@#@Ann@#@Smith@#@@#@@#@@#@@#@\n") << "beyond the list's columns";
    }
    void aFileTheListCannotWriteBackIsKeptAsItWas()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, written);
        QFETCH(QString, told);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        const QByteArray stored = line + kBeta;
        managerWindow *w = openOnClients(stored);

        // Tab changes and closing with nothing changed write nothing.
        clickTab(w, 0);
        clickTab(w, 1);
        closeManager();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(Fixture::read(clientsPath()), stored);
        QVERIFY(otherVersions().isEmpty());

        // A client added: the file as it was is kept first, and told.
        w = openOnClients(stored);
        dialogs.message("held content Hourloom cannot show");
        pressAndRelease(w->addUserCanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QTest::keyClicks(w->clientListbox->activeCellEditor(), "Delta");
        QTest::keyClick(w->clientListbox->activeCellEditor(), Qt::Key_Return);
        const QStringList kept = otherVersions();
        QCOMPARE(kept.size(), 1);
        QVERIFY2(kept.first().startsWith("Clients (as it was "), qPrintable(kept.first()));
        QCOMPARE(Fixture::read(gDataFolder + "/Other versions/" + kept.first()), stored);
        QVERIFY(dialogs.seen().first().explanation.contains(kept.first()));
        QVERIFY2(dialogs.seen().first().explanation.contains(told), qPrintable(dialogs.seen().first().explanation));

        // Further writes keep no second copy and say nothing more.
        clickTab(w, 0);
        closeManager();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(otherVersions().size(), 1);
        QCOMPARE(Fixture::read(clientsPath()), written + kBeta + "Delta@#@@#@@#@@#@@#@@#@@#@\n");
    }

    // When the file as it was cannot be kept, it is not written over.
    void aFileThatCannotBeKeptAsItWasIsNotWrittenOver()
    {
        TempHome home;
        home.makeProgramFolders();
        const QByteArray stored = "Caf\xe9@#@@#@@#@@#@@#@@#@@#@\n";
        Fixture::write(gDataFolder + "/Other versions", "a file where the folder would be");
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(stored);
        dialogs.message("could not be saved");
        pressAndRelease(w->addUserCanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(Fixture::read(clientsPath()), stored);
        closeManager();
        QCOMPARE(Fixture::read(clientsPath()), stored);
    }
};

HL_TEST(ClientsBytesTest)
#include "tst_clients_bytes.moc"
