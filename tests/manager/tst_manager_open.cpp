// Opening a project from the manager's list.
#include "app/list_box.h"
#include "manager/project_list.h"
#include "manager_fixture.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using namespace ManagerFixture;

class ManagerOpenTest : public QObject {
    Q_OBJECT

    int rowOf(managerWindow *w, const QString &project)
    {
        // Finds the first row with exactly this project name and gives -1 if there is none, so
        // callers pass a name they have added. Where two projects share a name, the test uses row
        // numbers instead.
        return column(w->ProjectListBox, ProjectList::Project).indexOf(project);
    }

    void doubleClick(managerWindow *w, int row)
    {
        ListBox *list = w->ProjectListBox;
        // visualItemRect() is in viewport coordinates, which is why both clicks below go to the
        // viewport and not to the list itself.
        const QPoint at = list->visualItemRect(list->item(row, 1)).center();
        // The plain click comes first, as in a user's double click, so that the row is selected
        // before the handler runs. Without a selection the handler opens nothing.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    void writeClients(const QStringList &rows) { Fixture::write(gDataFolder + "/Clients", Fixture::lines(rows)); }

private slots:
    // Qt Test runs this after every test function and every data row, also when a check has failed
    // and returned early. The test's local objects are already destroyed by then.
    void cleanup()
    {
        closeProjectWindows();
        closeManager();
    }

    void noSelectionOpensNothing()
    {
        TempHome home;
        // Declared after home and therefore destroyed before it. Keep this order: closing a
        // session window can write its project file, so the temporary folders should outlive the
        // windows.
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "A", "One", "1", "$1.00");
        managerWindow *w = shownManager();
        // The handler is called directly because a mouse double click would select the row it
        // hits.
        w->ProjectListBox_DoubleClick();
        QVERIFY(projectWindows().isEmpty());
        QVERIFY(!gProjectOpening);
    }

    void opensWithTheRowAndTheClientsDetails()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        writeClients({"Other@#@Bo@#@Ek@#@bo@ek.se@#@1@#@@#@@#@",
                      "Acme Ltd@#@Ann@#@Lee@#@ann@acme.test@#@555-0101@#@1 Road#&#Town@#@good payer@#@",
                      "Acme Ltd@#@Second@#@Row@#@second@acme.test@#@999@#@Elsewhere@#@@#@"});
        const QString file = addProject("3", "2024-03-01", "Acme Ltd", "Website", "100000", "$75.00");
        addProject("0", "2024-01-01", "Other", "Else", "100001", "$1.00");
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        doubleClick(w, rowOf(w, "Website"));
        QVERIFY2(dialogs.ok(), dialogs.failures());

        QCOMPARE(projectWindows().size(), 1);
        SessionWindow *s = projectWindows().first();
        QCOMPARE(gFrontWindow.data(), s);
        QCOMPARE(s->windowTitle(), QString("Website"));
        QCOMPARE(gProjectName, QString("Website"));
        QCOMPARE(s->StatusPopup->currentIndex(), 3);
        QCOMPARE(s->startDateField->text(), QString("2024-03-01"));
        QCOMPARE(s->clientNameLabel->text(), QString("Acme Ltd"));
        QCOMPARE(s->projectNumberLabel->text(), QString("100000"));
        QCOMPARE(s->myFile, file);
        // The first of the two rows with that company gives the details.
        QCOMPARE(s->clientName, QString("Ann Lee"));
        QCOMPARE(s->clientEmail, QString("ann@acme.test"));
        QCOMPARE(s->clientPhone, QString("555-0101"));
        QCOMPARE(s->clientAddress, QString("1 Road\nTown"));
        QCOMPARE(w->clientListbox->firstSelectedRow(), 1);
        QVERIFY(!gProjectOpening);
        // Opening adds no status-history row of its own.
        QCOMPARE(s->statusHistoryBox->rowCount(), 1);
    }

    void clientNameIsFirstAndLastNameWithOneSpace_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("name");
        QTest::newRow("both") << "Ann"
                              << "Lee"
                              << "Ann Lee";
        QTest::newRow("no last name") << "Ann"
                                      << ""
                                      << "Ann ";
        QTest::newRow("neither") << ""
                                 << ""
                                 << " ";
    }
    void clientNameIsFirstAndLastNameWithOneSpace()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, name);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        writeClients({"Acme@#@" + first + "@#@" + last + "@#@@#@@#@@#@@#@"});
        addProject("0", "2024-03-01", "Acme", "Website", "100000", "$75.00");
        managerWindow *w = shownManager();
        doubleClick(w, 0);
        SessionWindow *s = projectWindows().value(0);
        QVERIFY(s);
        QCOMPARE(s->clientName, name);
    }

    void openingPutsTheTotalInTheRowAndWritesNothing()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        // The stored grand total does not match the two sessions of $75.00.
        const QString file = addProject("2", "2024-03-01", "Acme", "Website", "100000", "$1.00");
        const QByteArray before = Fixture::read(file);
        managerWindow *w = shownManager();
        QCOMPARE(w->ProjectListBox->cell(0, ProjectList::Amount), QString("$1.00"));
        doubleClick(w, 0);
        SessionWindow *s = projectWindows().value(0);
        QVERIFY(s);
        // Loading recomputed the total and put it into the project's row;
        // the file stays as it was until the user changes something.
        QCOMPARE(s->grandTotalLabel->text(), QString("$150.00"));
        QCOMPARE(w->ProjectListBox->cell(0, ProjectList::Amount), QString("$150.00"));
        QCOMPARE(w->ProjectListBox->cell(0, ProjectList::AmountCopy), QString("$150.00"));
        QCOMPARE(s->myFile, file);
        QCOMPARE(Fixture::read(file), before);
        QStringList names = QDir(gHRLFolder).entryList(QDir::Files);
        QCOMPARE(names, QStringList{QFileInfo(file).fileName()});
    }

    // The four details stay empty; the first invoice tells that they are missing.
    void clientWithoutMatchGivesEmptyDetails()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        writeClients({"Someone@#@A@#@B@#@a@b@#@1@#@x@#@@#@"});
        addProject("0", "2024-03-01", "Gone Ltd", "Orphan", "7", "$0.00");
        managerWindow *w = shownManager();
        doubleClick(w, 0);
        SessionWindow *s = projectWindows().value(0);
        QVERIFY(s);
        QCOMPARE(s->clientName, QString());
        QVERIFY(s->clientDetailsMissing);
        QCOMPARE(s->clientEmail, QString());
        QCOMPARE(s->clientAddress, QString());
        QCOMPARE(s->clientPhone, QString());
        QCOMPARE(w->clientListbox->firstSelectedRow(), -1);
    }

    void alreadyOpenComesToTheFront()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "A", "One", "1", "$1.00");
        managerWindow *w = shownManager();
        doubleClick(w, 0);
        QCOMPARE(projectWindows().size(), 1);
        // The pointer turns null if the window is deleted. Together with the count of 1, this
        // tells the same window coming forward from an old one closed and a new one opened in its
        // place.
        QPointer<SessionWindow> first = projectWindows().first();
        w->activateWindow();
        // Called directly, since real activation is up to the window system. It rebuilds the list
        // from the files, so the second double click meets a new row and the open window must
        // still be recognised.
        w->Event_Activate();
        doubleClick(w, 0);
        QCOMPARE(projectWindows().size(), 1);
        QVERIFY(first);
        QVERIFY(!gProjectOpening);
    }

    void sameNameOfAnotherClientIsAnotherProject()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "Acme", "Website", "1", "$1.00");
        addProject("0", "2024-02-01", "Beta", "Website", "2", "$2.00");
        gSortCol = 1;
        managerWindow *w = shownManager();
        doubleClick(w, 0);
        doubleClick(w, 1);
        const QList<SessionWindow *> open = projectWindows();
        QCOMPARE(open.size(), 2);
        QStringList clients{open.at(0)->clientNameLabel->text(), open.at(1)->clientNameLabel->text()};
        // Both windows have the title Website, so the client labels tell them apart; sorting
        // removes the unspecified window order.
        clients.sort();
        QCOMPARE(clients, QStringList({"Acme", "Beta"}));
    }

    void projectNamedLikeAnotherWindowOpens()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        // A project may have the same title as a window that is no project window. Looking for an
        // open project by title alone among all windows would find the wrong one and open nothing.
        addProject("0", "2024-01-01", "A", "Hourloom Manager", "1", "$1.00");
        managerWindow *w = shownManager();
        doubleClick(w, 0);
        QCOMPARE(projectWindows().size(), 1);
        QCOMPARE(projectWindows().first()->windowTitle(), QString("Hourloom Manager"));
    }

    void projectRenamedByItsWindowStillComesToTheFront_data()
    {
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("row as it was built") << false;
        QTest::newRow("row built anew before the save") << true;
    }
    void projectRenamedByItsWindowStillComesToTheFront()
    {
        QFETCH(bool, rebuilt);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString file = addProject("0", "2024-01-01", "A", "Renamed", "5", "$1.00");
        managerWindow *w = shownManager();
        doubleClick(w, 0);
        SessionWindow *s = projectWindows().value(0);
        QVERIFY(s);
        // A new status, then a session: the window saves under the new name
        // while the list still holds the row it was built with, or a row
        // built anew from the file under its old name meanwhile.
        s->StatusPopup->setFocus();
        // The down arrow opens the status list; the next status is chosen from it.
        QTest::keyClick(s->StatusPopup, Qt::Key_Down);
        QTest::keyClick(s->StatusPopup->view(), Qt::Key_Down);
        QTest::keyClick(s->StatusPopup->view(), Qt::Key_Return);
        if (rebuilt) {
            w->Event_Activate();                                     // the user looks at the manager meanwhile
            QCOMPARE(w->ProjectListBox->cell(0, 6), QString("1"));   // as the window holds it
        }
        QTest::mouseClick(s->startButton, Qt::LeftButton);
        QTest::mouseClick(s->endButton, Qt::LeftButton);
        QVERIFY(!QFile::exists(file));
        QVERIFY(QFile::exists(gHRLFolder + "/1|2024-01-01|A|Renamed|5"));
        QCOMPARE(w->ProjectListBox->cell(0, 5), s->grandTotalLabel->text());
        doubleClick(w, 0);
        QCOMPARE(projectWindows().size(), 1);
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files), QStringList{"1|2024-01-01|A|Renamed|5"});
    }

    void missingFileOpensEmptyAndWritesNothing()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString file = addProject("1", "2024-01-01", "A", "Gone", "42", "$1.00");
        managerWindow *w = shownManager();
        // Removed only after the list was built, so the row is still there to be double-clicked.
        // Status 1 and number 42 can then come only from the row, and the window has no sessions.
        QFile::remove(file);
        doubleClick(w, 0);
        SessionWindow *s = projectWindows().value(0);
        QVERIFY(s);
        QCOMPARE(s->StatusPopup->currentIndex(), 1);
        QCOMPARE(s->projectNumberLabel->text(), QString("42"));
        QCOMPARE(s->sessionBox->rowCount(), 0);
        // Opening a file that exists writes it anew, but here opening must not create one.
        QVERIFY(!QFile::exists(file));
        s->closeWithoutAsking();
        QVERIFY(QFile::exists(file));   // its first save writes it under the same name
    }

    // A status change, then the manager rebuilds its list from the files
    // (the row shows the window's status, not its file's), then a save
    // renames the file: the window goes on writing its amount and status
    // into that row.
    void theWindowKeepsItsRowAfterTheListIsRebuilt()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "A", "Other", "100001", "$1.00");
        addProject("0", "2024-03-01", "Acme", "Website", "100000", "$150.00");
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        doubleClick(w, rowOf(w, "Website"));
        QCOMPARE(projectWindows().size(), 1);
        SessionWindow *s = projectWindows().first();
        QVERIFY(QTest::qWaitForWindowExposed(s));

        // The down arrow opens the status list; the next status is chosen from it.
        QTest::keyClick(s->StatusPopup, Qt::Key_Down);   // In Progress -> the next status
        QTest::keyClick(s->StatusPopup->view(), Qt::Key_Down);
        QTest::keyClick(s->StatusPopup->view(), Qt::Key_Return);
        QCOMPARE(s->StatusPopup->currentIndex(), 1);
        w->Event_Activate();   // the manager comes to the front and rebuilds its list
        QCOMPARE(w->ProjectListBox->cell(rowOf(w, "Website"), ProjectList::StatusCode), QString("1"));

        auto addFlatRate = [s](const char *amount) {
            s->TabPanel1->setCurrentIndex(1);
            QTest::mouseClick(s->PushButton7, Qt::LeftButton);
            QVERIFY(s->flatRateListbox->activeCellEditor());
            QTest::keyClicks(s->flatRateListbox->activeCellEditor(), amount);
            QTest::keyClick(s->flatRateListbox->activeCellEditor(), Qt::Key_Return);
        };
        addFlatRate("20");   // saves: the file takes the new status's name
        QVERIFY(QFileInfo::exists(gHRLFolder + "/1|2024-03-01|Acme|Website|100000"));
        QCOMPARE(w->ProjectListBox->cell(rowOf(w, "Website"), ProjectList::Amount), QString("$170.00"));
        addFlatRate("5");
        QCOMPARE(w->ProjectListBox->cell(rowOf(w, "Website"), ProjectList::Amount), QString("$175.00"));
        QCOMPARE(w->ProjectListBox->cell(rowOf(w, "Website"), ProjectList::AmountCopy), QString("$175.00"));
        // The down arrow opens the status list; the next status is chosen from it.
        QTest::keyClick(s->StatusPopup, Qt::Key_Down);
        QTest::keyClick(s->StatusPopup->view(), Qt::Key_Down);
        QTest::keyClick(s->StatusPopup->view(), Qt::Key_Return);
        QCOMPARE(w->ProjectListBox->cell(rowOf(w, "Website"), ProjectList::StatusCode), QString("2"));
        QCOMPARE(w->ProjectListBox->cell(rowOf(w, "Other"), ProjectList::Amount), QString("$1.00"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // A project name has exactly five fields divided by | and starts with a known status code. The
    // rows have one, four and six fields, and then five with 7, which is no status code.
    void itemWhoseNameIsNoProjectNameIsNotOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no fields") << "notes.txt";
        QTest::newRow("four fields") << "0|2024-01-01|A|Short";
        QTest::newRow("six fields") << "0|2024-01-01|A|Long|1|more";
        QTest::newRow("no status code") << "7|2024-01-01|A|Odd|1";
    }
    void itemWhoseNameIsNoProjectNameIsNotOpened()
    {
        QFETCH(QString, name);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        Fixture::write(gHRLFolder + "/" + name, "the user's own text\n");
        managerWindow *w = shownManager();
        // The list shows such an item all the same; it is refused only when opened.
        QCOMPARE(w->ProjectListBox->rowCount(), 1);
        ScriptedDialogs dialogs;
        dialogs.message("cannot be opened as a project");
        doubleClick(w, 0);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // The message has to name the item, so the user can tell which one was refused.
        QVERIFY(dialogs.seen().at(0).message.contains(name));
        QVERIFY(projectWindows().isEmpty());
        QVERIFY(!gProjectOpening);
        // Nothing new is written, and the item is as it was.
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files), QStringList{name});
        QCOMPARE(Fixture::read(gHRLFolder + "/" + name), QByteArray("the user's own text\n"));
    }

    void unreadableFileOpensNoWindow()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = shownManager();
        // A row whose name is taken by a folder: the item is there but is no
        // readable project file.
        const QString name = "0|2024-01-01|A|Blocked|9";
        QDir().mkpath(gHRLFolder + "/" + name + "/inside");
        w->ProjectListBox->addRow(ProjectList::rowCells(name, QString(), 0));
        w->ProjectListBox->setSelectedRow(0);
        ScriptedDialogs dialogs;
        dialogs.message("");
        w->ProjectListBox_DoubleClick();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(projectWindows().isEmpty());
        QVERIFY(!gProjectOpening);
        QVERIFY(QFileInfo(gHRLFolder + "/" + name).isDir());
    }
};

HL_TEST(ManagerOpenTest)
#include "tst_manager_open.moc"
