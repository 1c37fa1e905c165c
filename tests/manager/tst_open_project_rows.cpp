// The manager's rows of projects open in a window: built anew from the
// files, which hold the status the window shows as soon as it is chosen,
// and the window keeps writing into its row.
#include "app/list_box.h"
#include "app/pictures.h"
#include "app/ticks.h"
#include "manager/project_list.h"
#include "manager_fixture.h"
#include "project/session_window.h"
#include "project/status.h"
#include "support/test_main.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace ManagerFixture;

namespace {

SessionWindow *openWindow()
{
    return projectWindows().value(0);
}

// The down arrow opens the status list, the arrows walk it, Return chooses.
void chooseStatusByKeys(SessionWindow *w, int steps)
{
    w->StatusPopup->setFocus();
    QTest::keyClick(w->StatusPopup, Qt::Key_Down);
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(w->StatusPopup->view(), Qt::Key_Down);
    QTest::keyClick(w->StatusPopup->view(), Qt::Key_Return);
}

int rowOf(ListBox *list, const QString &project)
{
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->cell(r, ProjectList::Project) == project)
            return r;
    return -1;
}

}

class OpenProjectRowsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Ticks::useManualClock(true); }

    void aRebuiltRowShowsTheStatusSavedAtOnce()
    {
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        addProject("0", "2024-03-01", "Acme", "Website", "100001", "$150.00");
        addProject("0", "2024-03-02", "Beta", "Shop", "100002", "$20.00");
        managerWindow *m = shownManager();
        ListBox *list = m->ProjectListBox;
        QCOMPARE(list->rowCount(), 2);
        doubleClickRow(list, rowOf(list, "Website"));
        SessionWindow *w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->Title(), QString("Website"));

        // A new status in the window: saved at once, under its new name.
        chooseStatusByKeys(w, 2);
        QCOMPARE(w->StatusPopup->currentIndex(), 2);
        QVERIFY(!QFile::exists(gHRLFolder + "/0|2024-03-01|Acme|Website|100001"));
        QVERIFY(QFile::exists(gHRLFolder + "/2|2024-03-01|Acme|Website|100001"));

        m->Event_Activate();   // the manager comes forward: its list is built anew
        QCOMPARE(list->rowCount(), 2);
        const int row = rowOf(list, "Website");
        QVERIFY(row >= 0);
        QCOMPARE(list->cell(row, ProjectList::StatusCode), Status::codeText(2));
        QCOMPARE(list->rowPicture(row), Status::picture(2));
        QCOMPARE(list->cell(row, ProjectList::Amount), QString("$150.00"));
        const int other = rowOf(list, "Shop");
        QCOMPARE(list->cell(other, ProjectList::StatusCode), QString("0"));
        QCOMPARE(m->projectTotalLabel->text(), QString("$170.00"));

        // The window still finds its row: a new grand total goes there.
        QTabBar *bar = w->TabPanel1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        ScriptedDialogs dialogs;
        QTest::mouseClick(w->PushButton7, Qt::LeftButton);   // Add: the amount cell opens
        QLineEdit *editor = w->flatRateListbox->activeCellEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, "5");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(w->grandTotalLabel->text(), QString("$155.00"));
        QCOMPARE(list->cell(rowOf(list, "Website"), ProjectList::Amount), QString("$155.00"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // The status changed while the manager was closed, so no row took it
    // then; the list built when the manager opens shows it, and the window
    // writes its next grand total into that row.
    void aStatusChangedWhileTheManagerWasClosed()
    {
        TempHome home;
        home.makeProgramFolders();
        WindowsClosedAtEnd closed;
        addProject("0", "2024-03-01", "Acme", "Website", "100001", "$150.00");
        managerWindow *m = shownManager();
        doubleClickRow(m->ProjectListBox, 0);
        SessionWindow *w = openWindow();
        QVERIFY(w);
        m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gManagerOpen);
        QVERIFY(w->isVisible());
        chooseStatusByKeys(w, 1);
        QCOMPARE(w->StatusPopup->currentIndex(), 1);

        m = shownManager();
        ListBox *list = m->ProjectListBox;
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->cell(0, ProjectList::StatusCode), Status::codeText(1));
        QCOMPARE(w->managerRow(), 0);
        ScriptedDialogs dialogs;
        QTabBar *bar = w->TabPanel1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QTest::mouseClick(w->PushButton7, Qt::LeftButton);
        QLineEdit *editor = w->flatRateListbox->activeCellEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, "5");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(list->cell(0, ProjectList::Amount), QString("$155.00"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }
};

HL_TEST(OpenProjectRowsTest)
#include "tst_open_project_rows.moc"
