// The "Data Import" dialog: opened by the Import Clients button, it appends
// one client row per record of the chosen file to the manager's client list.
#include "app/list_box.h"
#include "ledger/project_file.h"
#include "manager/custom_import_window.h"
#include "manager/picture_button.h"
#include "manager_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace ManagerFixture;

namespace {

// The saved form of two clients: seven cells, each followed by "@#@", then a line end. Beta's last
// four cells are empty, so their separators stand side by side. The tests compare the file byte
// for byte with this text.
const QByteArray kClients = "Acme@#@Ann@#@Smith@#@ann@acme.com@#@555@#@1 Main St@#@Pays late@#@\n"
                            "Beta@#@Bob@#@Jones@#@@#@@#@@#@@#@\n";

// The fields in the order of the client cells: company, first name, last name, email, phone,
// address. texts() depends on this order.
QList<QLineEdit *> fields(CustomImportWindow *d)
{
    return {d->EditField1, d->EditField2, d->EditField3, d->EditField4, d->EditField5, d->EditField6};
}

QStringList texts(CustomImportWindow *d)
{
    QStringList out;
    for (QLineEdit *e : fields(d))
        out << e->text();
    return out;
}

// Replaces the text with key events, so the field goes through the same editing as when a user
// types. setText() would skip that path.
void retype(QLineEdit *e, const QString &text)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

// Closes the dialog even when a QVERIFY() or QCOMPARE() fails, as these return from the test at
// once. Declare it after the TempHome and the manager's guard: locals are destroyed in reverse
// order, so the dialog goes first.
struct DialogClosedAtEnd {
    ~DialogClosedAtEnd()
    {
        if (exists<CustomImportWindow>())
            existing<CustomImportWindow>()->close();
        // A widget deleted with deleteLater() lives on until its DeferredDelete event is handled.
        // No event loop runs at this point, so the event is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}

class ImportWindowTest : public QObject {
    Q_OBJECT

    // The manager on its Clients tab, over a clients file of two clients.
    managerWindow *clientsTab(TempHome &home)
    {
        // The order matters: the folders must exist before the Clients file is written, and the
        // file before the manager is made, so that its list starts with the two clients.
        home.makeProgramFolders();
        Fixture::write(gDataFolder + "/Clients", kClients);
        managerWindow *w = manager();
        w->show();
        // Just a warning, because QVERIFY() contains a plain return and cannot be used in a
        // function that returns a value.
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("manager not exposed");
        QTabBar *bar = w->TabPanel1->tabBar();
        // Tab indexes start at 0, so this is the second tab. It is clicked like a user would, not
        // set by index.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        return w;
    }

    CustomImportWindow *openDialog(managerWindow *w)
    {
        pressAndRelease(w->ImportCanvas);
        CustomImportWindow *d = existing<CustomImportWindow>();
        // The pointer is tested because the press may have opened nothing; the caller then gets
        // null.
        if (d && !QTest::qWaitForWindowExposed(d))
            qWarning("import dialog not exposed");
        return d;
    }

private slots:
    // QtTest runs this after each test function and each data row, also after a failed one. The
    // dialog is closed before the manager it was opened from.
    void cleanup()
    {
        if (exists<CustomImportWindow>())
            existing<CustomImportWindow>()->close();
        closeManager();
    }

    void importButtonOpensTheDialogWithItsDefaults()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        DialogClosedAtEnd closedToo;
        managerWindow *w = clientsTab(home);
        CustomImportWindow *d = openDialog(w);
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowTitle(), QString("Data Import"));
        QCOMPARE(d->windowModality(), Qt::ApplicationModal);
        QCOMPARE(d->size(), QSize(667, 189));
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QCOMPARE(texts(d), QStringList({"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(d->EditField2->geometry(), QRect(288, 115, 24, 22));
        QCOMPARE(d->PushButton1->text(), QString("Import"));
        QCOMPARE(d->PushButton2->text(), QString("Cancel"));
        QVERIFY(d->PushButton1->isDefault());
        QVERIFY(d->StaticText8->text().startsWith("Indicate which IMPORT DATA COLUMNS"));
        QCOMPARE(d->StaticText12->text(), QString("Clients Tab Heading:"));
        QCOMPARE(d->StaticText7->text(), QString("Data column #:"));
        QStringList headings;
        for (QLabel *l :
             {d->StaticText1, d->StaticText3, d->StaticText2, d->StaticText4, d->StaticText5, d->StaticText6})
            headings << l->text();
        QCOMPARE(headings, QStringList({"Company", "First Name", "Last Name", "Email", "Phone", "Address"}));
        // The tab order runs through the six numbers, then Import and Cancel.
        QCOMPARE(d->EditField1->nextInFocusChain(), d->EditField2);
        QCOMPARE(d->EditField6->nextInFocusChain(), d->PushButton1);
        QCOMPARE(d->PushButton1->nextInFocusChain(), d->PushButton2);
    }

    void importAppendsOneRowPerRecord()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        DialogClosedAtEnd closedToo;
        managerWindow *w = clientsTab(home);
        const QString csv = Fixture::write(home.path() + "/clients.csv",
                                           "Company,First,Last,Email,Phone,Address\r\n"
                                           "Gamma,Gil,Grey,gil@gamma.test,555-0101,\"2 Side St\r\nGamma Town\"\r\n"
                                           "\"Delta, Inc.\",Dee,\"O\"\"Hara\",dee@delta.test,,\r\n");
        CustomImportWindow *d = openDialog(w);
        ScriptedDialogs dialogs;
        dialogs.openFile(csv);
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const Dialogs::Request &asked = dialogs.seen().at(0);
        QCOMPARE(asked.title, QString("Select a data file"));
        QVERIFY(asked.filter.contains("*.csv"));
        QVERIFY(asked.filter.contains("*.txt"));

        ListBox *list = w->clientListbox;
        QCOMPARE(list->rowCount(), 5);
        QCOMPARE(list->rowCells(0).at(0), QString("Acme"));
        QCOMPARE(list->rowCells(1).at(0), QString("Beta"));
        QCOMPARE(list->rowCells(2), QStringList({"Company", "First", "Last", "Email", "Phone", "Address", ""}));
        QCOMPARE(list->rowCells(3),
                 QStringList({"Gamma", "Gil", "Grey", "gil@gamma.test", "555-0101", "2 Side St#&#Gamma Town", ""}));
        QCOMPARE(list->rowCells(4), QStringList({"Delta, Inc.", "Dee", "O\"Hara", "dee@delta.test", "", "", ""}));
        QCOMPARE(list->selectedRowCount(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!exists<CustomImportWindow>());

        // The imported clients are in the file at once: a program killed
        // now keeps them.
        const QByteArray imported = kClients
            + "Company@#@First@#@Last@#@Email@#@Phone@#@Address@#@@#@\n"
              "Gamma@#@Gil@#@Grey@#@gil@gamma.test@#@555-0101@#@2 Side St#&#Gamma Town@#@@#@\n"
              "Delta, Inc.@#@Dee@#@O\"Hara@#@dee@delta.test@#@@#@@#@@#@\n";
        QCOMPARE(Fixture::read(gDataFolder + "/Clients"), imported);
        w->close();
        QCOMPARE(Fixture::read(gDataFolder + "/Clients"), imported);
    }

    void typedNumbersChooseTheFields()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        DialogClosedAtEnd closedToo;
        managerWindow *w = clientsTab(home);
        const QString csv = Fixture::write(home.path() + "/people.txt",
                                           "ann@x.test,Ann,Smith,Acme,555,Main St\n"
                                           ",,,,,\n");
        CustomImportWindow *d = openDialog(w);
        retype(d->EditField1, "4");     // Company from field 4
        retype(d->EditField2, "2.9");   // acts as 2
        retype(d->EditField3, "x");     // no number: none
        retype(d->EditField4, "1");
        retype(d->EditField5, "7");   // past the end
        retype(d->EditField6, "-6");
        ScriptedDialogs dialogs;
        dialogs.openFile(csv);
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        ListBox *list = w->clientListbox;
        QCOMPARE(list->rowCount(), 4);
        QCOMPARE(list->rowCells(2), QStringList({"Acme", "Ann", "", "ann@x.test", "", "", ""}));
        QCOMPARE(list->rowCells(3), QStringList({"", "", "", "", "", "", ""}));
    }

    void cancelledFileDialogKeepsTheDialogAsTyped()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        DialogClosedAtEnd closedToo;
        managerWindow *w = clientsTab(home);
        CustomImportWindow *d = openDialog(w);
        retype(d->EditField3, "9");
        ScriptedDialogs dialogs;
        // An empty path stands for a file dialog that was cancelled.
        dialogs.openFile(QString());
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(d->isVisible());
        // The typed 9 is still there, so the user can press Import again without entering the
        // numbers anew.
        QCOMPARE(texts(d), QStringList({"1", "2", "9", "4", "5", "6"}));
        QCOMPARE(w->clientListbox->rowCount(), 2);

        // Cancel closes it; the next opening starts from the defaults.
        QTest::mouseClick(d->PushButton2, Qt::LeftButton);
        // The old dialog must be gone before the next opening, or existing() could find it instead
        // of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!exists<CustomImportWindow>());
        QCOMPARE(w->clientListbox->rowCount(), 2);
        d = openDialog(w);
        QVERIFY(d);
        QCOMPARE(texts(d), QStringList({"1", "2", "3", "4", "5", "6"}));
    }

    void textOfEveryUsualEncodingArrivesAsWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("Windows-1252") << QByteArray("O\x92"
                                                    "Brien & Sons,Ren\xE9"
                                                    "e,M\xFCller \x96 Jr,r@ob.test,\x80 5,Caf\xE9\r\n")
                                      << QStringList(
                                             {"O’Brien & Sons", "Renée", "Müller – Jr", "r@ob.test", "€ 5", "Café", ""})
                                      << QByteArray("O\xE2\x80\x99"
                                                    "Brien & Sons@#@Ren\xC3\xA9"
                                                    "e@#@M\xC3\xBCller \xE2\x80\x93 Jr@#@"
                                                    "r@ob.test@#@\xE2\x82\xAC 5@#@Caf\xC3\xA9@#@@#@\n");
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBFO\xE2\x80\x99"
                                                                    "Brien & Sons,Ren\xC3\xA9"
                                                                    "e\n")
                                                      << QStringList({"O’Brien & Sons", "Renée", "", "", "", "", ""})
                                                      << QByteArray("O\xE2\x80\x99"
                                                                    "Brien & Sons@#@Ren\xC3\xA9"
                                                                    "e@#@@#@@#@@#@@#@@#@\n");
        QTest::newRow("company that would break a project's file name")
            << QByteArray("A|B/C,Ann/Bo,x|y\n") << QStringList({"A-B-C", "Ann/Bo", "x|y", "", "", "", ""})
            << QByteArray("A-B-C@#@Ann/Bo@#@x|y@#@@#@@#@@#@@#@\n");
        // The one byte could begin a byte-order mark: it is held back until
        // the file ends, then read as the letter it is.
        QTest::newRow("a file of one Windows-1252 letter")
            << QByteArray("\xEF") << QStringList({"\u00EF", "", "", "", "", "", ""})
            << QByteArray("\xC3\xAF@#@@#@@#@@#@@#@@#@@#@\n");
    }
    void textOfEveryUsualEncodingArrivesAsWritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, cells);
        QFETCH(QByteArray, saved);
        TempHome home;
        WindowsClosedAtEnd closed;
        DialogClosedAtEnd closedToo;
        managerWindow *w = clientsTab(home);
        const QString csv = Fixture::write(home.path() + "/export.csv", content);
        CustomImportWindow *d = openDialog(w);
        ScriptedDialogs dialogs;
        dialogs.openFile(csv);
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(w->clientListbox->rowCount(), 3);
        QCOMPARE(w->clientListbox->rowCells(2), cells);
        // A new project takes the company as its client.
        QCOMPARE(fileNameFieldProblem(cells.at(0)), QString());
        w->close();
        QCOMPARE(Fixture::read(gDataFolder + "/Clients"), kClients + saved);
    }

    void aFileLongerThanOnePieceIsReadWhole_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("well formed") << true;
        QTest::newRow("quote left open near the end") << false;
    }
    void aFileLongerThanOnePieceIsReadWhole()
    {
        QFETCH(bool, closed);
        TempHome home;
        WindowsClosedAtEnd closed_;
        DialogClosedAtEnd closedToo;
        managerWindow *w = clientsTab(home);
        // Far more than one piece of the reader, with characters of two and
        // three bytes wherever the pieces happen to end.
        QByteArray content;
        int lines = 0;
        while (content.size() < 1300000)
            content += QString("Käse %1 – GmbH,Zoë,\"a,b\"\n").arg(lines++).toUtf8();
        if (!closed)
            content += "Last,\"never closed\n";
        const QString csv = Fixture::write(home.path() + "/big.csv", content);
        CustomImportWindow *d = openDialog(w);
        ScriptedDialogs dialogs;
        dialogs.openFile(csv);
        if (!closed)
            dialogs.message("The file could not be imported.");
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        ListBox *list = w->clientListbox;
        if (!closed) {
            QVERIFY(dialogs.seen().at(1).explanation.contains(QString("line %1").arg(lines + 1)));
            QCOMPARE(list->rowCount(), 2);   // nothing added, not even the first pieces' clients
            QVERIFY(d->isVisible());
            return;
        }
        QCOMPARE(list->rowCount(), 2 + lines);
        for (int i : {0, lines / 2, lines - 1})
            QCOMPARE(list->rowCells(2 + i),
                     QStringList({QString("Käse %1 – GmbH").arg(i), "Zoë", "a,b", "", "", "", ""}));
    }

    // Cancel in the progress dialog of a long import takes away the clients
    // of the pieces read so far and leaves the dialog open as it was.
    void cancellingALongImportAddsNothing()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        DialogClosedAtEnd closedToo;
        managerWindow *w = clientsTab(home);
        QByteArray content;
        for (int i = 0; content.size() < 3000000; ++i)
            content += QString("Company %1,First,Last\n").arg(i).toUtf8();
        const QString csv = Fixture::write(home.path() + "/big.csv", content);
        CustomImportWindow *d = openDialog(w);
        const int delay = CustomImportWindow::progressShowsAfterMs;
        CustomImportWindow::progressShowsAfterMs = 0;
        const auto restore = qScopeGuard([delay] { CustomImportWindow::progressShowsAfterMs = delay; });
        ScriptedDialogs dialogs;
        dialogs.openFile(csv);
        // Pressed once the clients of a piece or two are in the list.
        bool pressed = false;
        int rowsWhenPressed = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *progress = d->findChild<QProgressDialog *>();
            if (pressed || !progress || !progress->isVisible() || progress->value() < 500)
                return;
            auto *cancel = progress->findChild<QPushButton *>();
            QVERIFY(cancel);
            rowsWhenPressed = w->clientListbox->rowCount();
            pressed = true;
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        watch.start(0);
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        watch.stop();
        QVERIFY(pressed);
        QVERIFY(rowsWhenPressed > 2);   // it was pressed mid-way
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(w->clientListbox->rowCount(), 2);
        QCOMPARE(w->clientListbox->rowCells(1), QStringList({"Beta", "Bob", "Jones", "", "", "", ""}));
        QCOMPARE(Fixture::read(gDataFolder + "/Clients"), kClients);
        QVERIFY(d->isVisible());
        QCOMPARE(texts(d), QStringList({"1", "2", "3", "4", "5", "6"}));
    }

    void badFilesAddNothingAndSaySo_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asFolder");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("cannot be opened") << QByteArray() << true << "The file could not be opened."
                                          << "";
        QTest::newRow("unclosed quote") << QByteArray("Acme,Ann\nBeta,\"Bob\nGamma,Gil\n") << false
                                        << "The file could not be imported."
                                        << "begins on line 2";
        QTest::newRow("empty file") << QByteArray() << false << "The file holds no clients."
                                    << "";
        QTest::newRow("only line ends") << QByteArray("\r\n\r\n") << false << "The file holds no clients."
                                        << "";
    }
    void badFilesAddNothingAndSaySo()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, asFolder);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        TempHome home;
        WindowsClosedAtEnd closed;
        DialogClosedAtEnd closedToo;
        managerWindow *w = clientsTab(home);
        QString path = home.path() + "/data.csv";
        if (asFolder)
            QDir().mkpath(path);
        else
            Fixture::write(path, content);
        CustomImportWindow *d = openDialog(w);
        ScriptedDialogs dialogs;
        dialogs.openFile(path).message(message);
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().at(1).explanation.contains(explanation));
        QCOMPARE(w->clientListbox->rowCount(), 2);
        QCOMPARE(Fixture::read(gDataFolder + "/Clients"), kClients);
        QVERIFY(d->isVisible());
        QCOMPARE(texts(d), QStringList({"1", "2", "3", "4", "5", "6"}));
    }

    // Return presses "Import"; Escape leaves the dialog open, and so does
    // Return on the focused "Cancel" button, which is not the default.
    void returnImportsAndEscapeDoesNotClose()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        DialogClosedAtEnd closedToo;
        managerWindow *w = clientsTab(home);
        CustomImportWindow *d = openDialog(w);
        QVERIFY(d->PushButton1->isDefault());
        d->EditField1->setFocus();
        QTest::keyClick(d->EditField1, Qt::Key_Escape);
        QVERIFY(d->isVisible());
        d->PushButton2->setFocus();
        QTest::keyClick(d->PushButton2, Qt::Key_Escape);
        QVERIFY(d->isVisible());
        ScriptedDialogs dialogs;
        dialogs.openFile(QString());
        d->EditField1->setFocus();
        QTest::keyClick(d->EditField1, Qt::Key_Return);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(dialogs.seen().at(0).kind, Dialogs::Kind::OpenFile);
        QVERIFY(d->isVisible());
        QCOMPARE(w->clientListbox->rowCount(), 2);
    }
};

// The class is defined in a .cpp file, so the code that moc makes for Q_OBJECT has to be included
// below it, where the class is already known.
HL_TEST(ImportWindowTest)
#include "tst_import_window.moc"
