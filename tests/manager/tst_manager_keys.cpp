// The manager from the keyboard: Tab reaches each picture button, which
// shows that it has the focus and is pressed with Space or Return; Return
// opens the selected project and Delete deletes the selected projects.
#include "app/list_box.h"
#include "manager/custom_import_window.h"
#include "manager/picture_button.h"
#include "manager/project_name_window.h"
#include "manager_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace ManagerFixture;

namespace {

const QByteArray kClients = "Acme@#@Ann@#@Smith@#@ann@acme.com@#@555-1234@#@12 Main St@#@@#@\n"
                            "Beta@#@Bob@#@Jones@#@bob@beta.com@#@555-9999@#@@#@@#@\n";

// The manager shown, active, on the tab chosen with a click, its tab bar
// holding the keyboard focus.
managerWindow *activeManagerOn(int tab)
{
    managerWindow *w = shownManager();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("manager not active");
    QTabBar *bar = w->TabPanel1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    bar->setFocus(Qt::MouseFocusReason);
    return w;
}

// The controls the Tab key visits from the focused one, until it comes
// back to where it started (at most 30).
QStringList tabCycle()
{
    QStringList names;
    QWidget *start = QApplication::focusWidget();
    for (int i = 0; i < 30 && start; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == start)
            break;
        names << now->objectName();
    }
    return names;
}

// Presses Tab until `target` has the focus; false when it never gets it.
bool tabTo(QWidget *target)
{
    for (int i = 0; i < 30; ++i) {
        if (QApplication::focusWidget() == target)
            return true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

}

class ManagerKeysTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        if (exists<ProjectNameWindow>())
            existing<ProjectNameWindow>()->close();
        if (exists<CustomImportWindow>())
            existing<CustomImportWindow>()->close();
        closeManager();
    }

    // From the tab bar, Tab goes through a tab's picture buttons from the
    // left, then into its list (and on the Clients tab the details), and
    // never to a control of the other tab.
    void tabVisitsTheButtonsOfTheTabShown_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("Projects") << 0
                                  << QStringList{"addCanvas", "DeleteProjectCanvas", "ReportCanvas", "ProjectListBox"};
        QTest::newRow("Clients") << 1 << QStringList{"addUserCanvas", "deleteUserCanvas", "ListCanvas",  "ImportCanvas",
                                                     "clientListbox", "clientEmail",      "PushButton3", "ClientPhone",
                                                     "ClientAddress", "ClientNotes"};
    }
    void tabVisitsTheButtonsOfTheTabShown()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, order);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = activeManagerOn(tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->TabPanel1->tabBar()));
        QCOMPARE(tabCycle(), order);
    }

    // Space and Return press each picture button as a click does.
    void keysPressEachPictureButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const char *b : {"addCanvas", "DeleteProjectCanvas", "ReportCanvas", "addUserCanvas", "deleteUserCanvas",
                              "ListCanvas", "ImportCanvas"}) {
            QTest::addRow("%s, Space", b) << b << int(Qt::Key_Space);
            QTest::addRow("%s, Return", b) << b << int(Qt::Key_Return);
        }
        QTest::newRow("addCanvas, Enter") << "addCanvas" << int(Qt::Key_Enter);
    }
    void keysPressEachPictureButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        Fixture::write(gDataFolder + "/Clients", kClients);
        const QString one = addProject("0", "2024-01-01", "Acme", "One", "1001", "$1.00");
        const QString two = addProject("0", "2024-01-02", "Beta", "Two", "1002", "$2.00");
        const bool clientsTab = button.contains("User") || button == "ListCanvas" || button == "ImportCanvas";
        managerWindow *w = activeManagerOn(clientsTab ? 1 : 0);
        // A row to delete: chosen with a click, as a user does.
        ListBox *list = clientsTab ? w->clientListbox : w->ProjectListBox;
        if (button.startsWith("delete", Qt::CaseInsensitive))
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 0)).center());
        w->TabPanel1->tabBar()->setFocus(Qt::MouseFocusReason);

        auto *b = w->findChild<PictureButton *>(button);
        QVERIFY(b);
        QVERIFY(tabTo(b));
        ScriptedDialogs dialogs;
        if (button == "DeleteProjectCanvas")
            dialogs.confirm("Are you sure you want to delete the selected project(s)?", true);
        else if (button == "deleteUserCanvas")
            dialogs.confirm("Are you sure you want to delete the selected client?", true);
        else if (button == "ReportCanvas" || button == "ListCanvas")
            dialogs.saveFile(QString());   // where to save it: cancelled
        QTest::keyClick(b, Qt::Key(key));
        QVERIFY2(dialogs.ok(), dialogs.failures());

        if (button == "addCanvas") {
            QVERIFY(exists<ProjectNameWindow>() && existing<ProjectNameWindow>()->isVisible());
        } else if (button == "DeleteProjectCanvas") {
            QVERIFY(!QFile::exists(one));
            QVERIFY(QFile::exists(two));
            QCOMPARE(w->ProjectListBox->rowCount(), 1);
            QVERIFY(w->DeleteProjectCanvas->showsPressed());   // nothing selected: disabled
        } else if (button == "ReportCanvas") {
            QCOMPARE(dialogs.seen().at(0).title, QString("Save Report"));
        } else if (button == "addUserCanvas") {
            QCOMPARE(w->clientListbox->rowCount(), 3);
            QCOMPARE(w->clientListbox->editingRow(), 2);
            QCOMPARE(w->clientListbox->editingColumn(), 0);
        } else if (button == "deleteUserCanvas") {
            QCOMPARE(w->clientListbox->rowCount(), 1);
            QCOMPARE(w->clientListbox->cell(0, 0), QString("Beta"));
        } else if (button == "ListCanvas") {
            QCOMPARE(dialogs.seen().at(0).suggestedName, QString("Client List.pdf"));
        } else if (button == "ImportCanvas") {
            QVERIFY(exists<CustomImportWindow>() && existing<CustomImportWindow>()->isVisible());
        } else {
            QFAIL(qPrintable("unknown button " + button));
        }
        if (button != "DeleteProjectCanvas" && button != "deleteUserCanvas")
            QVERIFY(b->showsNormal());
        QVERIFY(!w->projectButtonPushed);
        QVERIFY(!w->deleteButtonPressed);
    }

    // A delete pressed from the keyboard and then cancelled leaves the
    // button ready again: the pointer is not on it.
    void aCancelledKeyboardDeleteLeavesTheButtonReady()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString one = addProject("0", "2024-01-01", "Acme", "One", "1001", "$1.00");
        managerWindow *w = activeManagerOn(0);
        QTest::mouseClick(w->ProjectListBox->viewport(), Qt::LeftButton, {},
                          w->ProjectListBox->visualItemRect(w->ProjectListBox->item(0, 1)).center());
        w->DeleteProjectCanvas->setFocus(Qt::TabFocusReason);
        ScriptedDialogs dialogs;
        dialogs.confirm("delete the selected project(s)", false);
        QTest::keyClick(w->DeleteProjectCanvas, Qt::Key_Space);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(QFile::exists(one));
        QVERIFY(w->DeleteProjectCanvas->showsNormal());
        QVERIFY(!w->deleteButtonPressed);
    }

    // The focused picture button is drawn with a mark that the others lack.
    void theFocusedButtonShowsAMark()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = activeManagerOn(0);
        const QImage plain = w->addCanvas->grab().toImage();
        QVERIFY(tabTo(w->addCanvas));
        const QImage marked = w->addCanvas->grab().toImage();
        QVERIFY(plain != marked);
        QTest::keyClick(w->addCanvas, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->DeleteProjectCanvas));
        QCOMPARE(w->addCanvas->grab().toImage(), plain);
    }

    // Other keys, and keys held with Ctrl, press nothing.
    void otherKeysPressNothing()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = activeManagerOn(0);
        QVERIFY(tabTo(w->addCanvas));
        ScriptedDialogs dialogs;
        QTest::keyClick(w->addCanvas, Qt::Key_A);
        QTest::keyClick(w->addCanvas, Qt::Key_Space, Qt::ControlModifier);
        QTest::keyClick(w->addCanvas, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!exists<ProjectNameWindow>());
        QVERIFY(w->addCanvas->showsNormal());
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // Return (or Enter) on a selected project row opens the project, as a
    // double-click does.
    void returnOpensTheSelectedProject_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void returnOpensTheSelectedProject()
    {
        QFETCH(int, key);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "Acme", "One", "1001", "$1.00");
        const QString two = addProject("0", "2024-01-02", "Beta", "Two", "1002", "$2.00");
        managerWindow *w = activeManagerOn(0);
        ScriptedDialogs dialogs;
        QVERIFY(tabTo(w->ProjectListBox));
        QTest::keyClick(w->ProjectListBox, Qt::Key_Return);   // no row selected: nothing
        QVERIFY(projectWindows().isEmpty());
        QTest::keyClick(w->ProjectListBox, Qt::Key_Down);
        QTest::keyClick(w->ProjectListBox, Qt::Key_Down);
        QCOMPARE(w->ProjectListBox->firstSelectedRow(), 1);
        QTest::keyClick(w->ProjectListBox, Qt::Key(key));
        const QList<SessionWindow *> open = projectWindows();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first()->myFile, two);
        QCOMPARE(open.first()->Title(), QString("Two"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // The Delete key on the project list does what the Delete button does,
    // with its question.
    void deleteKeyDeletesTheSelectedProjects_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("Delete, confirmed") << int(Qt::Key_Delete) << true;
        QTest::newRow("Delete, cancelled") << int(Qt::Key_Delete) << false;
        QTest::newRow("Backspace, confirmed") << int(Qt::Key_Backspace) << true;
    }
    void deleteKeyDeletesTheSelectedProjects()
    {
        QFETCH(int, key);
        QFETCH(bool, confirm);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = activeManagerOn(0);
        QVERIFY(tabTo(w->ProjectListBox));
        {
            ScriptedDialogs none;   // nothing selected: no question
            QTest::keyClick(w->ProjectListBox, Qt::Key(key));
            QVERIFY2(none.ok(), none.failures());
            QVERIFY(none.seen().isEmpty());
        }
        select(w->ProjectListBox, {2, 5});
        ScriptedDialogs dialogs;
        dialogs.confirm("Are you sure you want to delete the selected project(s)?", confirm);
        QTest::keyClick(w->ProjectListBox, Qt::Key(key));
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().at(0).explanation, QString("Deleting a project erases all of its data."));
        QCOMPARE(dialogs.seen().at(0).action, QString("Delete"));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(QFile::exists(files.at(i)), !confirm || (i != 2 && i != 5));
        QCOMPARE(w->ProjectListBox->rowCount(), confirm ? 8 : 10);
        QCOMPARE(w->DeleteProjectCanvas->showsPressed(), confirm);
        QVERIFY(!gDeleteOn);
    }
};

HL_TEST(ManagerKeysTest)
#include "tst_manager_keys.moc"
