// The clients file keeps what it holds: selecting a client writes back every
// character of the text the user did not edit, and a file holding what the
// list cannot write back (bytes that are not UTF-8, fields after the
// seventh) is kept as it was before it is first written over, and the user
// is told.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "clients_fixture.h"
#include "manager/manager_window.h"
#include "manager_fixture.h"
#include "support/all_dialogs.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using ManagerFixture::closeManager;
using ManagerFixture::pressAndRelease;

using namespace ClientsFixture;

namespace {

const QByteArray kBeta = "Beta@#@Bob@#@Jones@#@bob@beta.com@#@555-9999@#@@#@@#@\n";

QStringList otherVersions()
{
    return QDir(gDataFolder + "/Other versions").entryList(QDir::Files);
}

// A clients file of a few lines made of the pieces of its format and of
// what another program may leave in it.
QByteArray randomClients(QRandomGenerator &random)
{
    static const QList<QByteArray> pieces = {
        "@#@",      "@#@",  "@#@",      "@#@", "Acme", "Ann",          "x",  " ",  "#&#",
        "\xc2\xa0", "\xe9", "\xc3\xa9", "@#",  "@",    "\xe2\x80\xa8", "\t", "\"", "\xef\xbb\xbf",
        "\r\n",     "\r",   "",
    };
    QByteArray out;
    const int lines = random.bounded(1, 6);
    for (int l = 0; l < lines; ++l) {
        const int length = random.bounded(0, 20);
        for (int i = 0; i < length; ++i)
            out += pieces.at(random.bounded(int(pieces.size())));
        if (random.bounded(8) == 0)
            out += QByteArray(random.bounded(32000, 33000), 'a');
        out += l + 1 < lines || random.bounded(4) ? "\n" : "";
    }
    return out;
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

    // Random clients files through the tab's real load and save: every
    // client selected, the tabs changed, the window closed: the file keeps
    // every byte. Then a client added: the file keeps every byte and gains
    // the client's line, or it was kept as it was and the user told once.
    void randomClientsFilesKeepEveryByte()
    {
        QRandomGenerator random(29);
        AllDialogs dialogs;
        for (int round = 0; round < 150; ++round) {
            TempHome home;
            home.makeProgramFolders();
            const QByteArray stored = randomClients(random);
            managerWindow *w = openOnClients(stored);
            for (int row = 0; row < w->clientListbox->rowCount(); ++row)
                clickCell(w->clientListbox, row, 0);
            clickTab(w, 0);
            clickTab(w, 1);
            closeManager();
            QVERIFY2(dialogs.take().isEmpty(), stored.toPercentEncoding().constData());
            QVERIFY2(Fixture::read(clientsPath()) == stored, stored.toPercentEncoding().constData());

            w = openOnClients(stored);
            pressAndRelease(w->addUserCanvas);
            QTest::keyClicks(w->clientListbox->activeCellEditor(), "Zed");
            QTest::keyClick(w->clientListbox->activeCellEditor(), Qt::Key_Return);
            clickTab(w, 0);
            closeManager();
            const QByteArray written = Fixture::read(clientsPath());
            const QList<Dialogs::Request> told = dialogs.take();
            const QStringList kept = otherVersions();
            if (written == stored + "Zed@#@@#@@#@@#@@#@@#@@#@\n") {
                QVERIFY2(told.isEmpty() && kept.isEmpty(), stored.toPercentEncoding().constData());
                continue;
            }
            QVERIFY2(told.size() == 1 && told.first().message.contains("held content Hourloom cannot show"),
                     stored.toPercentEncoding().constData());
            QCOMPARE(kept.size(), 1);
            QVERIFY(told.first().explanation.contains(kept.first()));
            QVERIFY2(Fixture::read(gDataFolder + "/Other versions/" + kept.first()) == stored,
                     stored.toPercentEncoding().constData());
            QVERIFY2(written.endsWith("Zed@#@@#@@#@@#@@#@@#@@#@\n"), written.toPercentEncoding().constData());
        }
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
