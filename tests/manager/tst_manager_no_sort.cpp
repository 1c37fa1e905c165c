// "No sort" in the preferences keeps the project list in the order the
// program folder lists its files, also past nine projects, where their
// positions no longer sort as text.
#include "app/globals.h"
#include "app/list_box.h"
#include "manager/project_list.h"
#include "manager_fixture.h"
#include "support/test_main.h"

#include <QTest>

using namespace ManagerFixture;

class ManagerNoSortTest : public QObject {
    Q_OBJECT

private slots:
    void noSortKeepsTheFolderOrder()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        tenProjects();
        addProject("0", "2024-02-01", "Client", "P10", "100010", "$11.00");   // positions 0 to 10
        gSortCol = ProjectList::Position;
        managerWindow *w = manager();
        w->Event_Activate();
        const QStringList positions = column(w->ProjectListBox, ProjectList::Position);
        QCOMPARE(positions.size(), 11);
        for (int r = 1; r < positions.size(); ++r)
            QVERIFY2(positions.at(r - 1).toInt() < positions.at(r).toInt(), qPrintable(positions.join(',')));
    }
};

HL_TEST(ManagerNoSortTest)
#include "tst_manager_no_sort.moc"
