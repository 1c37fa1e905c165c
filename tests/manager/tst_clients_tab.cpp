// The Clients tab: the client list, the details panel, adding and deleting
// clients, the "@" button and every moment the clients file is written.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/list_file.h"
#include "app/single_window.h"
#include "clients_fixture.h"
#include "manager/client_text.h"
#include "manager/manager_window.h"
#include "manager/picture_button.h"
#include "manager/project_name_window.h"
#include "manager_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using ManagerFixture::closeManager;
using ManagerFixture::pressAndRelease;

using namespace ClientsFixture;

namespace {

// A client is one line of seven fields: company, first name, last name, email, phone, address,
// notes. The separator "@#@" follows each field, the last one too, and "#&#" stands for a line
// break inside a field. The list holds the fields in the same order, so cell 3 is the email and
// cell 5 the address.
const QByteArray kAcme = "Acme@#@Ann@#@Smith@#@ann@acme.com@#@555-1234@#@12 Main St#&#Springfield@#@"
                         "Pays late#&#Call first@#@\n";
// Address and notes are empty here, yet their separators stay: after the phone come three "@#@" in
// a row, the first closing the phone and the others closing one empty field each.
const QByteArray kBeta = "Beta@#@Bob@#@Jones@#@bob@beta.com@#@555-9999@#@@#@@#@\n";
const QByteArray kCiao = "Ciao@#@Cid@#@Moro@#@cid@ciao.it@#@@#@Via Roma 1@#@@#@\n";

// Selects the row with a click, then clicks the cell again, which starts
// editing it once the double-click time has passed: with that time at
// nothing, at the next pass of the event loop, no waiting.
void clickToEdit(ListBox *list, int row, int column)
{
    // The interval belongs to the whole application, so it is saved here and put back at the end.
    // Left at zero, it would change how later tests see clicks.
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(0);
    clickCell(list, row, column);
    clickCell(list, row, column);
    // The second click only schedules the edit. The loop has to run while the interval is still
    // zero, or the editor would not yet be open when the caller asks for it.
    QCoreApplication::processEvents();
    QApplication::setDoubleClickInterval(interval);
}

// A click below the last row.
void clickEmptyArea(ListBox *list)
{
    // Five pixels above the bottom edge is empty only while the rows end higher up. With rows 25
    // pixels high, the three clients used at most take 75 pixels; a much longer list would turn
    // this into a click on a row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
}

}

class ClientsTabTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also when a failed check left
    // the test early, so no manager window is carried over into the next one.
    void cleanup() { closeManager(); }

    void selectingAClientShowsItsDetails()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme + kBeta);
        QCOMPARE(w->clientListbox->rowCount(), 2);
        QVERIFY(w->clientEmail->isReadOnly());
        QVERIFY(w->deleteUserCanvas->showsPressed());

        clickCell(w->clientListbox, 0, 1);
        QCOMPARE(w->clientListbox->firstSelectedRow(), 0);
        QCOMPARE(w->clientEmail->text(), QString("ann@acme.com"));
        QCOMPARE(w->ClientPhone->text(), QString("555-1234"));
        QCOMPARE(w->ClientAddress->toPlainText(), QString("12 Main St\nSpringfield"));
        QCOMPARE(w->ClientNotes->toPlainText(), QString("Pays late\nCall first"));
        for (QWidget *f : {static_cast<QWidget *>(w->clientEmail), static_cast<QWidget *>(w->ClientPhone)})
            QVERIFY(!static_cast<QLineEdit *>(f)->isReadOnly());
        QVERIFY(!w->ClientAddress->isReadOnly());
        QVERIFY(!w->ClientNotes->isReadOnly());
        QVERIFY(w->deleteUserCanvas->showsNormal());
        // Showing the values put them back unchanged.
        QCOMPARE(w->clientListbox->rowCells(0).join("|"),
                 QString("Acme|Ann|Smith|ann@acme.com|555-1234|12 Main St#&#Springfield|Pays late#&#Call first"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void typingAThirdAddressLineStoresItWithTokens()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme);
        clickCell(w->clientListbox, 0, 0);
        w->ClientAddress->setFocus();
        // Without this the new text would go in front of "12 Main St", where the cursor stands
        // when the text is set.
        w->ClientAddress->moveCursor(QTextCursor::End);
        QTest::keyClick(w->ClientAddress, Qt::Key_Return);
        QTest::keyClicks(w->ClientAddress, "IL 62704");
        // The cell already holds the new line before any tab is changed: Return became one more
        // "#&#", with no token after the last line.
        QCOMPARE(w->clientListbox->cell(0, 5), QString("12 Main St#&#Springfield#&#IL 62704"));

        clickTab(w, 0);   // a write moment
        QCOMPARE(Fixture::read(clientsPath()),
                 QByteArray("Acme@#@Ann@#@Smith@#@ann@acme.com@#@555-1234@#@12 Main St#&#Springfield#&#IL 62704@#@"
                            "Pays late#&#Call first@#@\n"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void detailFieldsWriteThroughToTheSelectedRow()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme + kBeta);
        clickCell(w->clientListbox, 1, 0);
        w->clientEmail->selectAll();
        QTest::keyClicks(w->clientEmail, "robert@beta.com");
        w->ClientPhone->selectAll();
        QTest::keyClicks(w->ClientPhone, "555-0000");
        w->ClientNotes->setFocus();
        QTest::keyClicks(w->ClientNotes, "first");
        QTest::keyClick(w->ClientNotes, Qt::Key_Return);
        QTest::keyClicks(w->ClientNotes, "second");
        QCOMPARE(w->clientListbox->rowCells(1),
                 QStringList({"Beta", "Bob", "Jones", "robert@beta.com", "555-0000", "", "first#&#second"}));
        QCOMPARE(w->clientListbox->cell(0, 3), QString("ann@acme.com"));   // the other row untouched
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void pastedLineEndsOfAnyFormStayOutOfTheCell()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kBeta);
        clickCell(w->clientListbox, 0, 0);
        // The text mixes two forms of line end. "\r\n" must count as one break and the lone "\r"
        // as another, giving two tokens for three lines. A raw line end left in the cell would
        // split the client's line in the file.
        w->ClientAddress->insertPlainText("1 Road\r\nTown\rState");
        QCOMPARE(w->clientListbox->cell(0, 5), QString("1 Road#&#Town#&#State"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void emptyingTheSelectionWritesFirstThenClearsTheFields()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme + kBeta);
        clickCell(w->clientListbox, 0, 0);
        w->clientEmail->selectAll();
        QTest::keyClicks(w->clientEmail, "ann@acme.org");
        QFile::remove(clientsPath());

        clickEmptyArea(w->clientListbox);
        QCOMPARE(w->clientListbox->firstSelectedRow(), -1);
        QCOMPARE(Fixture::read(clientsPath()),
                 "Acme@#@Ann@#@Smith@#@ann@acme.org@#@555-1234@#@12 Main St#&#Springfield@#@"
                 "Pays late#&#Call first@#@\n"
                     + kBeta);
        for (QLineEdit *f : {w->clientEmail, w->ClientPhone}) {
            QVERIFY(f->text().isEmpty());
            QVERIFY(f->isReadOnly());
        }
        for (QTextEdit *f : {w->ClientAddress, w->ClientNotes}) {
            QVERIFY(f->toPlainText().isEmpty());
            QVERIFY(f->isReadOnly());
        }
        QCOMPARE(w->clientListbox->cell(0, 3), QString("ann@acme.org"));   // the cells keep their values
        QCOMPARE(w->clientListbox->cell(0, 5), QString("12 Main St#&#Springfield"));
        QVERIFY(w->deleteUserCanvas->showsPressed());
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // Which actions write the clients file. The file is removed after the
    // window has read it; a write puts it back.
    void clientsFileWritingMoments_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("written");
        QTest::newRow("tab to Projects") << "tab to projects" << true;
        QTest::newRow("tab back to Clients") << "tab there and back" << true;
        QTest::newRow("selection emptied") << "deselect" << true;
        QTest::newRow("manager closed") << "close" << true;
        QTest::newRow("client deleted") << "delete" << true;
        QTest::newRow("client added") << "add" << true;
        QTest::newRow("cell edited") << "edit cell" << true;
        QTest::newRow("detail being edited") << "edit detail" << false;
        QTest::newRow("e-mail ended by Return") << "email return" << true;
        QTest::newRow("phone left") << "leave phone" << true;
        QTest::newRow("address left") << "leave address" << true;
        QTest::newRow("notes left") << "leave notes" << true;
        QTest::newRow("selection moved") << "move selection" << false;
        QTest::newRow("delete cancelled") << "delete cancelled" << false;
    }
    void clientsFileWritingMoments()
    {
        QFETCH(QString, action);
        QFETCH(bool, written);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme + kBeta);
        clickCell(w->clientListbox, 0, 0);
        QVERIFY(QFile::remove(clientsPath()));

        if (action == "tab to projects") {
            clickTab(w, 0);
        } else if (action == "tab there and back") {
            clickTab(w, 0);
            QVERIFY(QFile::remove(clientsPath()));
            clickTab(w, 1);
        } else if (action == "deselect") {
            clickEmptyArea(w->clientListbox);
        } else if (action == "close") {
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!gManagerOpen);
        } else if (action == "delete" || action == "delete cancelled") {
            dialogs.confirm("Are you sure you want to delete the selected client?", action == "delete");
            pressAndRelease(w->deleteUserCanvas);
        } else if (action == "add") {
            pressAndRelease(w->addUserCanvas);
            QCOMPARE(w->clientListbox->rowCount(), 3);
        } else if (action == "edit cell") {
            w->clientListbox->editCell(0, 1);
            QLineEdit *editor = w->clientListbox->activeCellEditor();
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, "Annie");
            QTest::keyClick(editor, Qt::Key_Return);
            QCOMPARE(w->clientListbox->cell(0, 1), QString("Annie"));
        } else if (action == "edit detail") {
            w->ClientPhone->setFocus();
            QTest::keyClicks(w->ClientPhone, "9");
        } else if (action == "email return") {
            w->clientEmail->setFocus();
            QTest::keyClicks(w->clientEmail, "x");
            QTest::keyClick(w->clientEmail, Qt::Key_Return);
        } else if (action == "leave phone" || action == "leave address" || action == "leave notes") {
            QWidget *field = action == "leave phone" ? static_cast<QWidget *>(w->ClientPhone)
                : action == "leave address"          ? static_cast<QWidget *>(w->ClientAddress)
                                                     : static_cast<QWidget *>(w->ClientNotes);
            field->setFocus();
            QVERIFY(QFile::remove(clientsPath()) || !QFile::exists(clientsPath()));
            QTest::keyClicks(field, "9");
            QVERIFY(!QFile::exists(clientsPath()));   // not at every key
            clickCell(w->clientListbox, 0, 2);        // the user clicks elsewhere
            QCOMPARE(Fixture::read(clientsPath()).left(4), QByteArray("Acme"));
        } else if (action == "move selection") {
            clickCell(w->clientListbox, 1, 0);
            QCOMPARE(w->clientEmail->text(), QString("bob@beta.com"));
        } else {
            QFAIL(qPrintable("unknown action " + action));
        }
        QCOMPARE(QFile::exists(clientsPath()), written);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void switchingTabsWritesTheWholeListEachTime()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kBeta + kAcme);
        QCOMPARE(Fixture::read(clientsPath()), kBeta + kAcme);
        QVERIFY(QFile::remove(clientsPath()));
        clickTab(w, 0);
        QCOMPARE(Fixture::read(clientsPath()), kBeta + kAcme);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // Another computer sharing the folder changes the clients file while
    // this manager is open. Its version is never written over without a
    // word: while nothing changed here it stays as it is; a change here is
    // written and their version kept, byte for byte, in "Other versions".
    void aClientsFileChangedElsewhereIsKept_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("oursWritten");
        QTest::newRow("tab change, nothing changed here") << "tab" << false;
        QTest::newRow("manager closed, nothing changed here") << "close" << false;
        QTest::newRow("client added here") << "add" << true;
        QTest::newRow("detail edited here") << "edit detail" << true;
        QTest::newRow("client deleted here") << "delete" << true;
    }
    void aClientsFileChangedElsewhereIsKept()
    {
        QFETCH(QString, action);
        QFETCH(bool, oursWritten);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        // Line ends and fields of another writer: what this list writes
        // while unchanged differs from the bytes read, and still counts as
        // nothing changed here.
        Fixture::write(clientsPath(),
                       "Acme@#@Ann@#@Smith@#@ann@acme.com@#@555-1234@#@12 Main St#&#Springfield@#@"
                       "Pays late#&#Call first@#@\r\n"
                           + kBeta);
        single<managerWindow>();   // reads the file
        const QByteArray theirs = kAcme + kBeta + kCiao;
        Fixture::write(clientsPath(), theirs);            // the other computer adds Ciao
        managerWindow *w = openOnClients(QByteArray());   // the tab change is a write moment

        QByteArray ours;
        if (action == "tab") {
            clickTab(w, 0);
        } else if (action == "close") {
            closeManager();
        } else if (action == "add") {
            dialogs.message("was changed by another program");
            pressAndRelease(w->addUserCanvas);   // the empty row is written
            QTest::keyClicks(w->clientListbox->activeCellEditor(), "Delta");
            QTest::keyClick(w->clientListbox->activeCellEditor(), Qt::Key_Return);
            ours = kAcme + kBeta + "Delta@#@@#@@#@@#@@#@@#@@#@\n";
        } else if (action == "edit detail") {
            dialogs.message("was changed by another program");
            clickCell(w->clientListbox, 1, 0);
            w->ClientPhone->setFocus();
            QTest::keyClicks(w->ClientPhone, "1");
            QTest::keyClick(w->ClientPhone, Qt::Key_Return);
            ours = kAcme + "Beta@#@Bob@#@Jones@#@bob@beta.com@#@555-99991@#@@#@@#@\n";
        } else if (action == "delete") {
            clickCell(w->clientListbox, 0, 0);
            dialogs.confirm("Are you sure you want to delete the selected client?", true);
            dialogs.message("was changed by another program");
            pressAndRelease(w->deleteUserCanvas);
            ours = kBeta;
        } else {
            QFAIL(qPrintable("unknown action " + action));
        }
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const QStringList kept = QDir(gDataFolder + "/Other versions").entryList(QDir::Files);
        if (!oursWritten) {
            QCOMPARE(Fixture::read(clientsPath()), theirs);
            QVERIFY(kept.isEmpty());
            return;
        }
        QCOMPARE(Fixture::read(clientsPath()), ours);
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.first().startsWith("Clients (changed elsewhere "));
        QCOMPARE(Fixture::read(gDataFolder + "/Other versions/" + kept.first()), theirs);
        QVERIFY(dialogs.seen().last().explanation.contains(kept.first()));

        // From now on this window's version is the one on disk: further
        // writes need no second copy and no second word.
        clickTab(w, 0);
        clickTab(w, 1);
        closeManager();
        QCOMPARE(QDir(gDataFolder + "/Other versions").entryList(QDir::Files).size(), 1);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // When the other version cannot be kept, nothing is written over it and
    // the user is told the clients could not be saved.
    void aChangedClientsFileThatCannotBeKeptIsNotWrittenOver()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme);
        Fixture::write(clientsPath(), kBeta);
        Fixture::write(gDataFolder + "/Other versions", "a file, not a folder");
        dialogs.message("could not be saved");
        pressAndRelease(w->addUserCanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().last().explanation.contains("could not be kept"));
        QCOMPARE(Fixture::read(clientsPath()), kBeta);
        QCOMPARE(Fixture::read(gDataFolder + "/Other versions"), QByteArray("a file, not a folder"));
        // The same problem is not told again at every later write.
        QTest::keyClicks(w->clientListbox->activeCellEditor(), "Delta");
        QTest::keyClick(w->clientListbox->activeCellEditor(), Qt::Key_Return);
        QCOMPARE(Fixture::read(clientsPath()), kBeta);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // Once the folder can be made, the next write keeps their version.
        QFile::remove(gDataFolder + "/Other versions");
        dialogs.message("was changed by another program");
        clickTab(w, 0);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(Fixture::read(clientsPath()), kAcme + "Delta@#@@#@@#@@#@@#@@#@@#@\n");
    }

    // Company, First Name and Last Name are corrected in the list by the
    // user's own gestures; the file written next holds the correction.
    void gesturesOpenTheNameCells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("how");
        for (const char *how : {"double-click", "F2", "Return", "typing"})
            for (int c : {0, 1, 2})
                QTest::addRow("column %d, %s", c, how) << c << QString(how);
    }
    void gesturesOpenTheNameCells()
    {
        QFETCH(int, column);
        QFETCH(QString, how);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme + kBeta);
        ListBox *list = w->clientListbox;
        const QString before = list->cell(1, column);
        clickCell(list, 1, column);
        QCOMPARE(list->firstSelectedRow(), 1);
        if (how == "double-click")
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, 1, column));
        else if (how == "F2")
            QTest::keyClick(list, Qt::Key_F2);
        else if (how == "Return")
            QTest::keyClick(list, Qt::Key_Return);
        else if (how == "typing")
            QTest::keyClick(list, 'Z');
        else
            QFAIL(qPrintable("unknown gesture " + how));
        QLineEdit *editor = list->activeCellEditor();
        QVERIFY(editor);
        QCOMPARE(list->editingRow(), 1);
        QCOMPARE(list->editingColumn(), column);
        if (how == "typing") {
            QCOMPARE(editor->text(), QString("Z"));
        } else {
            QCOMPARE(editor->selectedText(), before);
            QTest::keyClick(editor, 'Z');
        }
        QTest::keyClicks(editor, "ed");
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!list->activeCellEditor());
        QCOMPARE(list->cell(1, column), QString("Zed"));
        clickEmptyArea(list);   // writes the clients file
        QStringList cells{"Beta", "Bob", "Jones"};
        cells[column] = "Zed";
        QCOMPARE(Fixture::read(clientsPath()),
                 kAcme + (cells.join("@#@") + "@#@bob@beta.com@#@555-9999@#@@#@@#@\n").toUtf8());
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void tabLeadsFromCompanyToTheEmailField()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme + kBeta);
        // Keyboard focus is only dependable in an active window, and this test ends by asking
        // which widget has it.
        QVERIFY(QTest::qWaitForWindowActive(w));
        clickToEdit(w->clientListbox, 1, 0);
        QLineEdit *editor = w->clientListbox->activeCellEditor();
        QVERIFY(editor);
        QCOMPARE(w->clientListbox->editingColumn(), 0);

        QTest::keyClick(editor, Qt::Key_Tab);
        // The editor is fetched again after each Tab, because moving to another cell may replace
        // the widget and leave the old pointer invalid.
        editor = w->clientListbox->activeCellEditor();
        QVERIFY(editor);
        QCOMPARE(w->clientListbox->editingRow(), 1);
        QCOMPARE(w->clientListbox->editingColumn(), 1);
        QCOMPARE(editor->selectedText(), QString("Bob"));

        QTest::keyClick(editor, Qt::Key_Tab);
        editor = w->clientListbox->activeCellEditor();
        QVERIFY(editor);
        QCOMPARE(w->clientListbox->editingColumn(), 2);
        QCOMPARE(editor->selectedText(), QString("Jones"));

        // From the last name Tab leaves the list: email, phone and the rest are edited in the
        // details panel and not in a fourth column.
        QTest::keyClick(editor, Qt::Key_Tab);
        // The focus may arrive a little later, so the comparison is repeated until it holds or
        // time runs out. The cast gives both sides the type QWidget *, which QCOMPARE needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->clientEmail));
        QCOMPARE(w->clientEmail->text(), QString("bob@beta.com"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void arrowsMoveBetweenRowsAndStopAtTheEnds()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme + kBeta + kCiao);
        QVERIFY(QTest::qWaitForWindowActive(w));
        ListBox *list = w->clientListbox;

        list->editCell(0, 1);
        QTest::keyClick(list->activeCellEditor(), Qt::Key_Up);
        QCOMPARE(list->editingRow(), 0);
        QCOMPARE(list->activeCellEditor()->selectedText(), QString("Ann"));

        QTest::keyClick(list->activeCellEditor(), Qt::Key_Down);
        QCOMPARE(list->editingRow(), 1);
        QCOMPARE(list->firstSelectedRow(), 1);
        QCOMPARE(list->activeCellEditor()->selectedText(), QString("Bob"));
        QCOMPARE(w->clientEmail->text(), QString("bob@beta.com"));

        QTest::keyClick(list->activeCellEditor(), Qt::Key_Down);
        QTest::keyClick(list->activeCellEditor(), Qt::Key_Down);
        QCOMPARE(list->editingRow(), 2);
        QCOMPARE(list->activeCellEditor()->selectedText(), QString("Cid"));

        QTest::keyClick(list->activeCellEditor(), Qt::Key_Up);
        QCOMPARE(list->editingRow(), 1);
        QCOMPARE(list->editingColumn(), 1);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void rowsAreShadedAlternately()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme + kBeta + kCiao);
        QCOMPARE(w->clientListbox->verticalHeader()->defaultSectionSize(), 25);
        // As high as one row, so the rectangle handed to the paint method below covers the whole
        // image.
        QImage image(40, 25, QImage::Format_RGB32);
        for (int row = 0; row < 3; ++row) {
            // Black is neither of the two expected colours, so a row that is not painted fails
            // instead of passing with the colour left by the row before.
            image.fill(Qt::black);
            QPainter p(&image);
            QVERIFY(!w->clientListbox_CellBackgroundPaint(p, row, 0, QRect(0, 0, 40, 25)));
            // Painting has to be finished before the pixels are read from the same image.
            p.end();
            // Rows count from 0: rows 0 and 2 are tinted and row 1 is white.
            QCOMPARE(QColor(image.pixel(5, 5)), row % 2 == 0 ? QColor(241, 245, 250) : QColor(255, 255, 255));
        }
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void emailButton_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");   // empty: "Invalid email address"
        QTest::newRow("plain address") << true << "ann@acme.com"
                                       << "mailto:ann@acme.com";
        QTest::newRow("at anywhere") << true << "@acme"
                                     << "mailto:@acme";
        QTest::newRow("trimmed") << true << "  ann@acme.com  "
                                 << "mailto:ann@acme.com";
        QTest::newRow("cannot add a recipient or subject") << true << "ann@acme.com,eve@x.com?subject=hi"
                                                           << "mailto:ann@acme.com%2Ceve@x.com%3Fsubject%3Dhi";
        QTest::newRow("no at") << true << "ann.acme.com"
                               << "";
        QTest::newRow("empty") << true << ""
                               << "";
        QTest::newRow("no client selected") << false << ""
                                            << "";
    }
    void emailButton()
    {
        QFETCH(bool, select);
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        QList<QUrl> urls;
        ClientText::UrlOpener previous = ClientText::setUrlOpener([&urls](const QUrl &u) {
            urls << u;
            return true;
        });
        managerWindow *w = openOnClients(kBeta);
        if (select) {
            clickCell(w->clientListbox, 0, 0);
            w->clientEmail->setText(typed);
        }
        if (opened.isEmpty())
            dialogs.message("Invalid email address");
        QTest::mouseClick(w->PushButton3, Qt::LeftButton);
        ClientText::setUrlOpener(previous);
        if (opened.isEmpty()) {
            QVERIFY(urls.isEmpty());
        } else {
            QCOMPARE(urls.size(), 1);
            QCOMPARE(QString::fromLatin1(urls.first().toEncoded()), opened);
        }
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void addingAClientAppendsARowAndEditsItsCompany()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme + kBeta);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QFile::remove(clientsPath());
        pressAndRelease(w->addUserCanvas);
        QCOMPARE(w->clientListbox->rowCount(), 3);
        QCOMPARE(w->clientListbox->rowCells(2), QStringList(7, QString()));
        QCOMPARE(w->clientListbox->editingRow(), 2);
        QCOMPARE(w->clientListbox->editingColumn(), 0);
        QTest::keyClicks(w->clientListbox->activeCellEditor(), "Delta");
        // The new row is written when it is added, its company when its edit ends.
        QCOMPARE(Fixture::read(clientsPath()), kAcme + kBeta + "@#@@#@@#@@#@@#@@#@@#@\n");
        QTest::keyClick(w->clientListbox->activeCellEditor(), Qt::Key_Return);
        QCOMPARE(w->clientListbox->cell(2, 0), QString("Delta"));
        QCOMPARE(Fixture::read(clientsPath()), kAcme + kBeta + "Delta@#@@#@@#@@#@@#@@#@@#@\n");
        clickTab(w, 0);
        QCOMPARE(Fixture::read(clientsPath()), kAcme + kBeta + "Delta@#@@#@@#@@#@@#@@#@@#@\n");
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void aPressReleasedAfterLeavingDoesNothing()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;   // no dialog may come
        managerWindow *w = openOnClients(kAcme + kBeta);
        // A client is selected so that the delete button has something to act on; without one it
        // would do nothing anyway and the test would prove less.
        clickCell(w->clientListbox, 0, 0);
        for (PictureButton *b : {w->addUserCanvas, w->deleteUserCanvas}) {
            // The handlers are called directly to get the exact order: down, leave, up. Leaving
            // cancels the press, so the release adds no row and asks no question.
            QVERIFY(b->mouseDown(20, 20));
            b->mouseExit();
            b->mouseUp(20, 20);
        }
        QCOMPARE(w->clientListbox->rowCount(), 2);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void deleteWithNoClientSelectedAsksNothing()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme);
        // No answer is scripted, because the button must return before it gets to the question.
        pressAndRelease(w->deleteUserCanvas);
        QCOMPARE(w->clientListbox->rowCount(), 1);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void deletingAClient_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Delete") << true;
    }
    void deletingAClient()
    {
        QFETCH(bool, confirmed);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme + kBeta + kCiao);
        clickCell(w->clientListbox, 1, 0);
        w->deleteButtonPressed = true;
        dialogs.confirm("Are you sure you want to delete the selected client?", confirmed);
        pressAndRelease(w->deleteUserCanvas);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const Dialogs::Request &asked = dialogs.seen().first();
        QCOMPARE(asked.message, QString("Are you sure you want to delete the selected client?"));
        QVERIFY(asked.explanation.isEmpty());
        QCOMPARE(asked.action, QString("Delete"));
        if (!confirmed) {
            QCOMPARE(w->clientListbox->rowCount(), 3);
            QCOMPARE(w->clientListbox->firstSelectedRow(), 1);
            QCOMPARE(Fixture::read(clientsPath()), kAcme + kBeta + kCiao);
            return;
        }
        QCOMPARE(w->clientListbox->rowCount(), 2);
        QCOMPARE(w->clientListbox->firstSelectedRow(), -1);
        QCOMPARE(Fixture::read(clientsPath()), kAcme + kCiao);
        QVERIFY(w->clientEmail->text().isEmpty());
        QVERIFY(w->clientEmail->isReadOnly());
        QVERIFY(w->ClientAddress->isReadOnly());
        QVERIFY(w->deleteUserCanvas->showsPressed());
        QVERIFY(!w->deleteButtonPressed);
    }

    void aClientWithoutCompanyIsKeptAcrossARestart()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme + kBeta);
        w->clientListbox->editCell(0, 0);
        QLineEdit *editor = w->clientListbox->activeCellEditor();
        QVERIFY(editor);
        editor->selectAll();
        // Removes the selected company name; Return then stores the empty text in the cell.
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        clickTab(w, 0);
        const QByteArray written = Fixture::read(clientsPath());
        // The line starts with a separator, which marks the company as empty and keeps the other
        // fields in their places.
        QVERIFY(written.startsWith("@#@Ann@#@Smith@#@"));

        closeManager();
        // The null array leaves the file alone, so the new window reads what the first one wrote.
        w = openOnClients(QByteArray());
        QCOMPARE(w->clientListbox->rowCount(), 2);
        // Reading must neither drop a line that starts with a separator nor shift its fields: the
        // company is empty and "Ann" is still in column 1.
        QCOMPARE(w->clientListbox->cell(0, 0), QString());
        QCOMPARE(w->clientListbox->cell(0, 1), QString("Ann"));
        QCOMPARE(w->clientListbox->cell(0, 5), QString("12 Main St#&#Springfield"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void twoClientsWithTheSameCompanyAreBothKept()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        // Same company, different person: rows are not merged or replaced by company name, and
        // both lines come back in their order.
        const QByteArray acme2 = "Acme@#@Al@#@Other@#@al@acme.com@#@@#@@#@@#@\n";
        managerWindow *w = openOnClients(kAcme + acme2);
        QCOMPARE(w->clientListbox->rowCount(), 2);
        clickTab(w, 0);
        QCOMPARE(Fixture::read(clientsPath()), kAcme + acme2);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void anUnreadableClientsFileIsNeverWrittenOver()
    {
        TempHome home;
        home.makeProgramFolders();
        ListFile::clearProtection();
        // A folder where the file should be: it exists but cannot be read.
        QDir().mkpath(clientsPath());
        Fixture::write(clientsPath() + "/keep", "mine\n");
        ScriptedDialogs dialogs;
        dialogs.message("could not be read");   // told once
        managerWindow *w = openOnClients(QByteArray());
        QCOMPARE(w->clientListbox->rowCount(), 0);
        pressAndRelease(w->addUserCanvas);
        QTest::keyClicks(w->clientListbox->activeCellEditor(), "New");
        QTest::keyClick(w->clientListbox->activeCellEditor(), Qt::Key_Return);
        clickTab(w, 0);
        clickTab(w, 1);
        w->clientListbox->setSelectedRow(-1);
        closeManager();
        QVERIFY(QFileInfo(clientsPath()).isDir());
        QCOMPARE(Fixture::read(clientsPath() + "/keep"), QByteArray("mine\n"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void aClientsFileWithoutReadPermissionIsLeftAlone()
    {
        TempHome home;
        home.makeProgramFolders();
        ListFile::clearProtection();
        Fixture::write(clientsPath(), kAcme);
        // The owner may still write, so the system would not stop an overwrite. Only the program's
        // own refusal keeps the old content.
        QFile::setPermissions(clientsPath(), QFileDevice::WriteOwner);
        {
            QFile probe(clientsPath());
            // Some users, such as root, can read regardless of the permissions. The condition
            // cannot be produced for them, so the permissions are put back and the test is skipped
            // instead of failing.
            if (probe.open(QIODevice::ReadOnly)) {
                QFile::setPermissions(clientsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                QSKIP("this user reads files without read permission");
            }
        }
        ScriptedDialogs dialogs;
        dialogs.message("could not be read");
        managerWindow *w = openOnClients(QByteArray());
        QCOMPARE(w->clientListbox->rowCount(), 0);
        clickTab(w, 0);
        closeManager();
        // Reading must be allowed again before the content can be compared with what was there at
        // the start.
        QFile::setPermissions(clientsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(Fixture::read(clientsPath()), kAcme);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void theNewProjectDialogOffersClientsJustAdded()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        managerWindow *w = openOnClients(kAcme);
        pressAndRelease(w->addUserCanvas);
        QTest::keyClicks(w->clientListbox->activeCellEditor(), "Zeta Ltd");
        QTest::keyClick(w->clientListbox->activeCellEditor(), Qt::Key_Return);
        // Leaving the tab writes the list, so Zeta Ltd is in the file before the dialog is
        // created.
        clickTab(w, 0);
        ProjectNameWindow *d = single<ProjectNameWindow>();
        // One entry for Acme and one for the new client, in the order of the list, so Zeta Ltd
        // stands at index 1.
        QCOMPARE(d->PopupMenu1->count(), 2);
        QCOMPARE(d->PopupMenu1->itemText(1), QString("Zeta Ltd"));
        d->close();
        // cleanup() looks after the manager window only, so this dialog's deferred deletion is
        // completed here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }
};

// A class with Q_OBJECT declared in a .cpp file needs its generated .moc included after the
// declaration, which is why the include below stands at the end.
HL_TEST(ClientsTabTest)
#include "tst_clients_tab.moc"
