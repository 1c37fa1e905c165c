// The manager and the keyboard: picture buttons take no focus, so Tab
// passes them by and no key presses them; the project list opens a project
// only with a double-click and deletes only through the Delete button.
#include "app/list_box.h"
#include "manager/custom_import_window.h"
#include "manager/picture_button.h"
#include "manager/project_name_window.h"
#include "manager_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace ManagerFixture;

namespace {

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

const char *const kPictureButtons[] = {"addCanvas",        "DeleteProjectCanvas", "ReportCanvas", "addUserCanvas",
                                       "deleteUserCanvas", "ListCanvas",          "ImportCanvas"};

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

    // Tab goes round the tab's focusable controls and never to a picture
    // button; a click on one leaves the focus where it was.
    void tabNeverReachesAPictureButton_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Projects") << 0;
        QTest::newRow("Clients") << 1;
    }
    void tabNeverReachesAPictureButton()
    {
        QFETCH(int, tab);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = activeManagerOn(tab);
        QWidget *bar = w->TabPanel1->tabBar();
        QCOMPARE(QApplication::focusWidget(), bar);
        const QStringList cycle = tabCycle();
        QVERIFY(!cycle.isEmpty());
        for (const char *name : kPictureButtons)
            QVERIFY2(!cycle.contains(QString::fromLatin1(name)), qPrintable(cycle.join(", ")));
        QVERIFY(cycle.contains(tab == 0 ? "ProjectListBox" : "clientListbox"));

        bar->setFocus(Qt::MouseFocusReason);
        PictureButton *report = w->findChild<PictureButton *>(tab == 0 ? "ReportCanvas" : "ListCanvas");
        ScriptedDialogs dialogs;
        dialogs.saveFile(QString());   // where to save it: cancelled
        QTest::mouseClick(report, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(QApplication::focusWidget(), bar);
    }

    // Space and Return on a picture button, even one given the focus by
    // code, press nothing.
    void keysPressNoPictureButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const char *b : kPictureButtons) {
            QTest::addRow("%s, Space", b) << b << int(Qt::Key_Space);
            QTest::addRow("%s, Return", b) << b << int(Qt::Key_Return);
        }
    }
    void keysPressNoPictureButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString one = addProject("0", "2024-01-01", "Acme", "One", "1001", "$1.00");
        const bool clientsTab = button.contains("User") || button == "ListCanvas" || button == "ImportCanvas";
        managerWindow *w = activeManagerOn(clientsTab ? 1 : 0);
        select(w->ProjectListBox, {0});
        auto *b = w->findChild<PictureButton *>(button);
        QVERIFY(b);
        b->setFocus(Qt::OtherFocusReason);
        ScriptedDialogs dialogs;   // no question, no file dialog
        QTest::keyClick(b, Qt::Key(key));
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().isEmpty());
        QVERIFY(!exists<ProjectNameWindow>());
        QVERIFY(!exists<CustomImportWindow>());
        QVERIFY(QFile::exists(one));
        QCOMPARE(w->ProjectListBox->rowCount(), 1);
        QCOMPARE(w->clientListbox->rowCount(), 0);
        QVERIFY(!w->projectButtonPushed);
        QVERIFY(!w->deleteButtonPressed);
    }

    // Return, Enter, Delete and Backspace on the project list, with rows
    // selected, neither open nor delete a project.
    void listKeysOpenAndDeleteNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
        QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    }
    void listKeysOpenAndDeleteNothing()
    {
        QFETCH(int, key);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = activeManagerOn(0);
        QTest::mouseClick(w->ProjectListBox->viewport(), Qt::LeftButton, {},
                          w->ProjectListBox->visualItemRect(w->ProjectListBox->item(2, 1)).center());
        QCOMPARE(w->ProjectListBox->firstSelectedRow(), 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ProjectListBox));
        ScriptedDialogs dialogs;
        QTest::keyClick(w->ProjectListBox, Qt::Key(key));
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().isEmpty());
        QVERIFY(projectWindows().isEmpty());
        for (const QString &file : files)
            QVERIFY2(QFile::exists(file), qPrintable(file));
        QCOMPARE(w->ProjectListBox->rowCount(), 10);
    }
};

HL_TEST(ManagerKeysTest)
#include "tst_manager_keys.moc"
