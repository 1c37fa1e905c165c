// Deleting projects from the manager's list.
#include "app/list_box.h"
#include "manager/picture_button.h"
#include "manager/project_list.h"
#include "manager_fixture.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace ManagerFixture;

class ManagerDeleteTest : public QObject {
    Q_OBJECT

    void clickDelete(managerWindow *w)
    {
        // Both events land on the middle of the button and no leave follows, so afterwards the
        // button is in the state of a pointer still resting on it. The question comes up during
        // the release, so answers must be queued before calling this.
        QTest::mousePress(w->DeleteProjectCanvas, Qt::LeftButton);
        QTest::mouseRelease(w->DeleteProjectCanvas, Qt::LeftButton);
    }

private slots:
    void cleanup() { closeManager(); }

    void confirmedDeletionRemovesRowsAndFiles()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {2, 5, 7});
        QCOMPARE(w->projectTotalLabel->text(), QString("$17.00"));

        ScriptedDialogs dialogs;
        dialogs.confirm("Are you sure you want to delete the selected project(s)", true);
        clickDelete(w);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const Dialogs::Request &asked = dialogs.seen().at(0);
        QCOMPARE(asked.message, QString("Are you sure you want to delete the selected project(s)?"));
        QCOMPARE(asked.explanation, QString("Deleting a project erases all of its data."));
        QCOMPARE(asked.action, QString("Delete"));

        QCOMPARE(column(w->ProjectListBox, ProjectList::Project),
                 QStringList({"P0", "P1", "P3", "P4", "P6", "P8", "P9"}));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(QFile::exists(files.at(i)), i != 2 && i != 5 && i != 7);
        QCOMPARE(w->ProjectListBox->selectedRowCount(), 0);
        QCOMPARE(w->projectTotalLabel->text(), QString("$38.00"));
        QVERIFY(w->DeleteProjectCanvas->showsPressed());
        QVERIFY(!w->deleteButtonPressed);
        QVERIFY(!gDeleteOn);
        // Selecting a row again gives the button its enabled look.
        select(w->ProjectListBox, {0});
        QVERIFY(w->DeleteProjectCanvas->showsNormal());
    }

    void cancelledDeletionKeepsEverything()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {1, 4});
        ScriptedDialogs dialogs;
        dialogs.confirm("Are you sure you want to delete the selected project(s)", false);
        clickDelete(w);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(w->ProjectListBox->rowCount(), 10);
        QVERIFY(w->ProjectListBox->isRowSelected(1));
        QVERIFY(w->ProjectListBox->isRowSelected(4));
        for (const QString &f : files)
            QVERIFY(QFile::exists(f));
        QVERIFY(!gDeleteOn);
        // Pressed until the pointer leaves it.
        QVERIFY(w->DeleteProjectCanvas->showsPressed());
        QVERIFY(w->deleteButtonPressed);
        w->DeleteProjectCanvas_MouseExit();
        QVERIFY(w->DeleteProjectCanvas->showsNormal());
        QVERIFY(!w->deleteButtonPressed);
    }

    void listIsNotRebuiltWhileTheQuestionIsUp()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        tenProjects();
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {0});
        bool rebuiltMeanwhile = false;
        bool guarded = false;
        ScriptedDialogs dialogs;
        Dialogs::Answerer scripted = Dialogs::setAnswerer({});
        Dialogs::setAnswerer([&](const Dialogs::Request &r) {
            guarded = gDeleteOn;
            w->Event_Activate();   // the window comes back to the front under the dialog
            rebuiltMeanwhile = w->ProjectListBox->selectedRowCount() != 1;
            return scripted(r);
        });
        dialogs.confirm("delete the selected project", true);
        clickDelete(w);
        Dialogs::setAnswerer(scripted);
        QVERIFY(guarded);
        QVERIFY(!rebuiltMeanwhile);
        QCOMPARE(w->ProjectListBox->rowCount(), 9);
        QVERIFY(!gDeleteOn);
    }

    void rowWhoseFileIsGoneIsRemovedSilently()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = shownManager();
        // Removed after the list was filled, so the row now stands for a file that is gone.
        QFile::remove(files.at(3));
        select(w->ProjectListBox, {3});
        ScriptedDialogs dialogs;
        dialogs.confirm("delete the selected project", true);
        clickDelete(w);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // One request, the question: a file that is already missing counts as deleted and brings
        // no message.
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(w->ProjectListBox->rowCount(), 9);
    }

    void fileThatCannotBeRemovedKeepsItsRow_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("stuck");
        QTest::addColumn<QStringList>("left");
        // Removing a row shifts those below it, so an index taken before a removal no longer fits
        // after it. In the second case the rows to go form the runs 0-1, 3, 5-6 and 9 around row
        // 4, and a slip there would take a neighbour such as P2 or P7.
        QTest::newRow("two rows") << QList<int>{4, 6} << 6
                                  << QStringList({"P0", "P1", "P2", "P3", "P5", "P6", "P7", "P8", "P9"});
        // Adjacent rows go together, around the one that stays.
        QTest::newRow("runs around it") << QList<int>{0, 1, 3, 4, 5, 6, 9} << 4
                                        << QStringList({"P2", "P4", "P7", "P8"});
    }
    void fileThatCannotBeRemovedKeepsItsRow()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, stuck);
        QFETCH(QStringList, left);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = shownManager();
        // In place of the file, a folder that holds something: removing it
        // as a file fails, whoever runs the test.
        QFile::remove(files.at(stuck));
        // This has to come after the list is filled, as a folder gets no row in it.
        Fixture::write(files.at(stuck) + "/inside", "x");
        select(w->ProjectListBox, selected);
        ScriptedDialogs dialogs;
        dialogs.confirm("delete the selected project", true).message("could not be deleted");
        clickDelete(w);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().at(1).explanation.contains(QString("|P%1|").arg(stuck)));
        QCOMPARE(column(w->ProjectListBox, ProjectList::Project), left);
        for (int i : selected)
            QCOMPARE(QFile::exists(files.at(i)), i == stuck);
        QVERIFY(QFile::exists(files.at(stuck) + "/inside"));
        // The row that stays is still selected, and the total is its amount.
        QCOMPARE(w->ProjectListBox->selectedRows(), QList<int>({int(left.indexOf(QString("P%1").arg(stuck)))}));
        // In the first case P6 has moved up to row 5, since P4 above it is gone, and the total
        // reads $7.00; in the second P4 is in row 1 and the total is $5.00.
        QCOMPARE(w->projectTotalLabel->text(), QString("$%1.00").arg(stuck + 1));
        QVERIFY(!gDeleteOn);
        QVERIFY(!w->deleteButtonPressed);
    }

    void openWindowOfADeletedProjectClosesWithoutSaving()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = shownManager();
        w->ProjectListBox->setSelectedRow(5);
        w->ProjectListBox_DoubleClick();
        QPointer<SessionWindow> open = gFrontWindow.data();
        QVERIFY(open);
        QCOMPARE(open->myFile, files.at(5));
        // Another project's window stays open.
        w->ProjectListBox->setSelectedRow(2);
        w->ProjectListBox_DoubleClick();
        QPointer<SessionWindow> other = gFrontWindow.data();
        QVERIFY(other && other != open);

        select(w->ProjectListBox, {5});
        ScriptedDialogs dialogs;
        dialogs.confirm("delete the selected project", true);
        clickDelete(w);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(open.isNull());
        QVERIFY(!QFile::exists(files.at(5)));
        QVERIFY(other);
        other->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!QFile::exists(files.at(5)));
    }

    // The list was built anew between a new status in the open window and
    // the save that renamed its file: the row's project is still the one
    // deleted, with its window.
    void projectRenamedByItsWindowAfterARebuildIsDeleted()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString file = addProject("0", "2024-01-01", "A", "Renamed", "5", "$1.00");
        managerWindow *w = shownManager();
        doubleClickRow(w->ProjectListBox, 0);
        QPointer<SessionWindow> open = gFrontWindow.data();
        QVERIFY(open);
        open->StatusPopup->setFocus();
        // The down arrow opens the status list; the next status is chosen from it.
        QTest::keyClick(open->StatusPopup, Qt::Key_Down);
        QTest::keyClick(open->StatusPopup->view(), Qt::Key_Down);
        QTest::keyClick(open->StatusPopup->view(), Qt::Key_Return);
        w->Event_Activate();
        QTest::mouseClick(open->startButton, Qt::LeftButton);
        QTest::mouseClick(open->endButton, Qt::LeftButton);
        QVERIFY(!QFile::exists(file));

        select(w->ProjectListBox, {0});
        ScriptedDialogs dialogs;
        dialogs.confirm("delete the selected project", true);
        clickDelete(w);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(open.isNull());
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files), QStringList());
        QCOMPARE(w->ProjectListBox->rowCount(), 0);
    }
};

HL_TEST(ManagerDeleteTest)
#include "tst_manager_delete.moc"
