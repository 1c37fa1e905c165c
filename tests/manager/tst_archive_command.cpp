// The manager's "Archive selected projects..." command: the chosen projects'
// files move, unchanged, into the folder the user picks, and their rows go.
#include "app/folders.h"
#include "app/list_box.h"
#include "app/main_menu_bar.h"
#include "app/safe_file.h"
#include "archive_fixture.h"
#include "manager/project_list.h"
#include "manager_fixture.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace ManagerFixture;

namespace {

// Hidden files are listed too, so a leftover whose name starts with a dot would fail an exact
// comparison. Sub-folders are left out, and a folder that does not exist gives an empty list, just
// like an empty one. Sorting by name makes the result comparable with a fixed list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The five fields of a project are joined with bars inside the last path component, so this gives
// "0|2024-01-03|Client|P2|100002" for the third project of tenProjects().
QString nameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Ten projects listed in the manager, an empty archive folder, and one of
// the projects opened from the list with a double-click.
struct OneProjectOpen {
    // The order of these members matters. They are destroyed from the bottom up, so closed shuts
    // the windows first and only then does home remove the folder they may still save into.
    TempHome home;
    WindowsClosedAtEnd closed;
    QStringList files;
    QString archive;
    managerWindow *w = nullptr;
    // A QPointer turns null by itself once the window is deleted, so a test can ask whether the
    // window is really gone without touching freed memory.
    QPointer<SessionWindow> open;
    explicit OneProjectOpen(int row)
    {
        // The folders must exist before tenProjects() writes into them, and the files must exist
        // before shownManager() builds its list from them. Row n therefore shows Pn, and the
        // double-click on a row opens the project of that number.
        home.makeProgramFolders();
        files = tenProjects();
        archive = home.path() + "/Archive";
        QDir().mkpath(archive);
        w = shownManager();
        doubleClickRow(w->ProjectListBox, row);
        // The window just opened is taken from the global front window. If the double-click opened
        // nothing this may be null, which is why the tests check open before they use it.
        open = gFrontWindow.data();
    }
};

}

class ArchiveCommandTest : public QObject {
    Q_OBJECT

    QString archiveFolder;

private slots:
    // Qt Test calls this after each test function and each data row, when the locals of the test
    // are already destroyed. Normally WindowsClosedAtEnd has closed the manager by then, and
    // closeManager() accepts that there is none.
    void cleanup() { closeManager(); }

    void twoSelectedProjectsMoveUnchanged()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        QMap<QString, QByteArray> before;
        for (const QString &f : files)
            before.insert(nameOf(f), Fixture::read(f));
        const QString archive = home.path() + "/Archive";
        QDir().mkpath(archive);
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {2, 5});

        ScriptedDialogs dialogs;
        dialogs.chooseFolder(archive);
        QVERIFY(w->_FileArchiveProjects_Action());
        QVERIFY2(dialogs.ok(), dialogs.failures());

        const Dialogs::Request &asked = dialogs.seen().at(0);
        QCOMPARE(asked.title, QString("Archive Projects"));
        QCOMPARE(asked.prompt, QString("Select or create a folder where the selected projects should be archived."));
        QCOMPARE(asked.action, QString("Select"));
        QCOMPARE(asked.folder, Folders::documents());

        QCOMPARE(filesIn(archive), QStringList({nameOf(files.at(2)), nameOf(files.at(5))}));
        QCOMPARE(Fixture::read(archive + "/" + nameOf(files.at(2))), before.value(nameOf(files.at(2))));
        QCOMPARE(Fixture::read(archive + "/" + nameOf(files.at(5))), before.value(nameOf(files.at(5))));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(QFile::exists(files.at(i)), i != 2 && i != 5);
        QCOMPARE(column(w->ProjectListBox, ProjectList::Project),
                 QStringList({"P0", "P1", "P3", "P4", "P6", "P7", "P8", "P9"}));
        QCOMPARE(w->ProjectListBox->selectedRowCount(), 0);
        QCOMPARE(w->projectTotalLabel->text(), QString("$46.00"));
        QCOMPARE(w->SelectedRowsBox->rowCount(), 0);
        QVERIFY(!gArchiveOn);

        // The manager lists what is left in the program folder.
        w->Event_Activate();
        QCOMPARE(w->ProjectListBox->rowCount(), 8);
    }

    void selectionIsTakenBeforeTheFolderDialog()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        const QString archive = home.path() + "/Archive";
        QDir().mkpath(archive);
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {1, 8});

        bool flagged = false;
        QStringList indices;
        ScriptedDialogs dialogs;
        dialogs.chooseFolder(archive).message("2 projects were not archived.");
        Dialogs::Answerer scripted = Dialogs::setAnswerer({});
        Dialogs::setAnswerer([&](const Dialogs::Request &r) {
            if (r.kind != Dialogs::Kind::ChooseFolder)
                return scripted(r);
            flagged = gArchiveOn;
            indices = column(w->SelectedRowsBox, 0);
            // The window comes back to the front as the dialog closes and
            // builds its list anew, in another order, with nothing selected.
            gSortCol = 4;
            for (int i = 0; i < 10; ++i)
                QFile::rename(files.at(i),
                              QString(files.at(i)).replace(QString("|P%1|").arg(i), QString("|Q%1|").arg(9 - i)));
            w->Event_Activate();
            return scripted(r);
        });
        w->_FileArchiveProjects_Action();
        Dialogs::setAnswerer(scripted);
        QVERIFY2(dialogs.ok(), dialogs.failures());

        QVERIFY(flagged);
        QCOMPARE(indices, QStringList({"1", "8"}));
        // Renamed meanwhile, the two projects are no longer under the names
        // they had: nothing is archived, no other project is touched, and
        // the user is told which ones.
        QCOMPARE(filesIn(archive), QStringList());
        QCOMPARE(w->ProjectListBox->rowCount(), 10);
        QVERIFY(!gArchiveOn);
        const QString told = dialogs.seen().at(1).explanation;
        QVERIFY2(told.contains(nameOf(files.at(1))) && told.contains(nameOf(files.at(8))), qPrintable(told));
    }

    // Here the files keep their names and only the rows change places, so the archiving succeeds
    // and the command has to find the rows to remove by project, not by their old numbers.
    void rebuiltListStillLosesExactlyTheChosenRows()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        const QString archive = home.path() + "/Archive";
        QDir().mkpath(archive);
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {0, 3});

        ScriptedDialogs dialogs;
        dialogs.chooseFolder(archive);
        Dialogs::Answerer scripted = Dialogs::setAnswerer({});
        Dialogs::setAnswerer([&](const Dialogs::Request &r) {
            gSortCol = 5;   // the same projects, in other rows
            w->Event_Activate();
            // Sorted downwards, P0 and P3 end up in rows 9 and 6, while rows 0 and 3 now hold P9
            // and P6. Removing by the old numbers would take those two out of the list although
            // their files stay.
            w->ProjectListBox->sortByColumnText(ProjectList::Project, Qt::DescendingOrder);
            return scripted(r);
        });
        w->_FileArchiveProjects_Action();
        Dialogs::setAnswerer(scripted);
        QVERIFY2(dialogs.ok(), dialogs.failures());

        QCOMPARE(filesIn(archive), QStringList({nameOf(files.at(0)), nameOf(files.at(3))}));
        QCOMPARE(column(w->ProjectListBox, ProjectList::Project),
                 QStringList({"P9", "P8", "P7", "P6", "P5", "P4", "P2", "P1"}));
    }

    void cancellingMovesNothing()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {4});
        ScriptedDialogs dialogs;
        // An empty path stands for a dialog the user cancelled. The command still returns true,
        // because it was handled even though nothing moved.
        dialogs.chooseFolder(QString());
        QVERIFY(w->_FileArchiveProjects_Action());
        QVERIFY2(dialogs.ok(), dialogs.failures());
        for (const QString &f : files)
            QVERIFY(QFile::exists(f));
        QCOMPARE(w->ProjectListBox->rowCount(), 10);
        // Cancelling leaves the selection alone, so the user can start the command again at once,
        // and the flag and the remembered rows are cleared as after a finished run.
        QVERIFY(w->ProjectListBox->isRowSelected(4));
        QVERIFY(!gArchiveOn);
        QCOMPARE(w->SelectedRowsBox->rowCount(), 0);
    }

    void folderThatIsGoneMovesNothing()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {4});
        ScriptedDialogs dialogs;
        // This folder was never made. It plays one that disappears between being chosen and being
        // used.
        dialogs.chooseFolder(home.path() + "/removed meanwhile");
        w->_FileArchiveProjects_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // The folder dialog is the only one: the command gives up without a message, and it must
        // not create the missing folder either, as the last check shows.
        QCOMPARE(dialogs.seen().size(), 1);
        for (const QString &f : files)
            QVERIFY(QFile::exists(f));
        QCOMPARE(w->ProjectListBox->rowCount(), 10);
        QVERIFY(!QFileInfo::exists(home.path() + "/removed meanwhile"));
    }

    void programFolderItselfIsRefused()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {4});
        ScriptedDialogs dialogs;
        // The slash at the end makes the path differ as text from the program folder, so the
        // refusal has to compare folders and not strings.
        dialogs.chooseFolder(gHRLFolder + "/").message("cannot be archived into the program folder");
        w->_FileArchiveProjects_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        for (const QString &f : files)
            QVERIFY(QFile::exists(f));
        QCOMPARE(w->ProjectListBox->rowCount(), 10);
    }

    void newFilesGoBesideWhatTheFolderHolds()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        const QString archive = home.path() + "/Archive";
        // No mkpath() is needed here, since writing the first file also makes the folder it goes
        // into.
        Fixture::write(archive + "/0|2023-05-05|Old|Earlier|99", "an earlier archived project\n");
        Fixture::write(archive + "/letter.txt", "the user's own file\n");
        Fixture::write(archive + "/Photos/cat.png", "png");
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {7});
        ScriptedDialogs dialogs;
        dialogs.chooseFolder(archive);
        w->_FileArchiveProjects_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // Sorted by name, the 2023 project comes before the one of 2024-01-08, and digits come
        // before letters. Photos is missing from the list only because filesIn() leaves folders
        // out; its content is checked on its own below.
        QCOMPARE(filesIn(archive), QStringList({"0|2023-05-05|Old|Earlier|99", nameOf(files.at(7)), "letter.txt"}));
        QCOMPARE(Fixture::read(archive + "/letter.txt"), QByteArray("the user's own file\n"));
        QCOMPARE(Fixture::read(archive + "/0|2023-05-05|Old|Earlier|99"), QByteArray("an earlier archived project\n"));
        QCOMPARE(Fixture::read(archive + "/Photos/cat.png"), QByteArray("png"));
    }

    void fileOfTheSameNameInTheFolderIsNeverReplaced()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        const QByteArray p3 = Fixture::read(files.at(3));
        const QString archive = home.path() + "/Archive";
        // A version of P3 with no sessions and another amount, so its bytes differ from the file
        // in the program folder and a replacement in either direction would show.
        const QByteArray older = ManagerFixture::projectContent("0", "100003", "$0.50", 0);
        Fixture::write(archive + "/" + nameOf(files.at(3)), older);
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {3, 6});

        ScriptedDialogs dialogs;
        dialogs.chooseFolder(archive).message("One project was not archived.");
        w->_FileArchiveProjects_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const Dialogs::Request &told = dialogs.seen().at(1);
        QVERIFY(told.explanation.contains("already holds a file of the same name"));
        QVERIFY(told.explanation.contains(nameOf(files.at(3))));
        // P6 was archived, so the message must not mention it. One project that cannot move does
        // not hold back the others.
        QVERIFY(!told.explanation.contains(nameOf(files.at(6))));

        // Both versions of P3 are whole; P6 is archived.
        QCOMPARE(Fixture::read(archive + "/" + nameOf(files.at(3))), older);
        QCOMPARE(Fixture::read(files.at(3)), p3);
        QVERIFY(!QFile::exists(files.at(6)));
        QVERIFY(QFile::exists(archive + "/" + nameOf(files.at(6))));
        QCOMPARE(column(w->ProjectListBox, ProjectList::Project),
                 QStringList({"P0", "P1", "P2", "P3", "P4", "P5", "P7", "P8", "P9"}));
        // The project that stayed is still selected, ready for another try with a different
        // folder.
        QVERIFY(w->ProjectListBox->isRowSelected(3));
        // With a selection the label shows the selected rows only: P3 is worth 4 dollars. All nine
        // remaining rows together would give 55 - 7 = 48.
        QCOMPARE(w->projectTotalLabel->text(), QString("$4.00"));
    }

    void refusedMoveKeepsFileAndRow()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        const QByteArray p8 = Fixture::read(files.at(8));
        const QString archive = home.path() + "/Archive";
        QDir().mkpath(archive);
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {1, 8});
        // The lock comes after the list is built and is released before the windows close and the
        // temporary folder is removed, because locals are destroyed in reverse order.
        ArchiveFixture::Locked lock(files.at(8));
        // Where locking has no effect the move would simply succeed, so the test is skipped
        // instead of failing for a reason outside the command.
        if (!lock.locked())
            QSKIP("files cannot be locked here");

        ScriptedDialogs dialogs;
        dialogs.chooseFolder(archive).message("One project was not archived.");
        w->_FileArchiveProjects_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().at(1).explanation.contains(nameOf(files.at(8)) + " could not be moved"));
        QCOMPARE(Fixture::read(files.at(8)), p8);
        // P1 went through although P8 was refused, so each file is decided on its own and only the
        // rows of moved files leave the list.
        QCOMPARE(filesIn(archive), QStringList{nameOf(files.at(1))});
        QCOMPARE(column(w->ProjectListBox, ProjectList::Project),
                 QStringList({"P0", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
    }

    void rowWhoseFileIsGoneStaysAndIsNamed()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        const QString archive = home.path() + "/Archive";
        QDir().mkpath(archive);
        managerWindow *w = shownManager();
        // Removed after the list was built and without activating the manager again, so row 2
        // still shows a project that has no file any more.
        QFile::remove(files.at(2));
        select(w->ProjectListBox, {2, 4});
        ScriptedDialogs dialogs;
        dialogs.chooseFolder(archive).message("One project was not archived.");
        w->_FileArchiveProjects_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // A missing file counts as not archived. Its row stays, and the message names it, while P4
        // from the same selection is moved as usual.
        QVERIFY(dialogs.seen().at(1).explanation.contains(nameOf(files.at(2))));
        QVERIFY(!dialogs.seen().at(1).explanation.contains(nameOf(files.at(4))));
        QCOMPARE(filesIn(archive), QStringList{nameOf(files.at(4))});
        QCOMPARE(column(w->ProjectListBox, ProjectList::Project),
                 QStringList({"P0", "P1", "P2", "P3", "P5", "P6", "P7", "P8", "P9"}));
    }

    void menuCommandArchivesFromTheFrontWindow()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        const QString archive = home.path() + "/Archive";
        QDir().mkpath(archive);
        managerWindow *w = shownManager();
        w->activateWindow();
        // The menu works on the front window, so without an active manager the item states checked
        // below would mean nothing.
        if (!QTest::qWaitForWindowActive(w))
            QSKIP("the window cannot be brought to the front here");
        MainMenuBar::updateItems();
        // Archiving needs at least one selected row, while bringing projects back does not depend
        // on the selection.
        QVERIFY(!MainMenuBar::item("FileArchiveProjects")->isEnabled());
        QVERIFY(MainMenuBar::item("FileReinstallachivedprojects")->isEnabled());
        select(w->ProjectListBox, {9});
        // The items do not follow the selection by themselves in this test; their state is worked
        // out again when updateItems() is called.
        MainMenuBar::updateItems();
        QVERIFY(MainMenuBar::item("FileArchiveProjects")->isEnabled());

        ScriptedDialogs dialogs;
        dialogs.chooseFolder(archive);
        QVERIFY(MainMenuBar::dispatch("FileArchiveProjects"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(filesIn(archive), QStringList{nameOf(files.at(9))});
        MainMenuBar::updateItems();
        // The only selected row has gone into the archive, so nothing is selected and the item is
        // off again.
        QVERIFY(!MainMenuBar::item("FileArchiveProjects")->isEnabled());
    }

    // The command must save and close the project's window first and move the file after that. In
    // the other order the archived file would lack the latest notes, and the save on closing would
    // put a new file back into the program folder.
    void openWindowIsSavedAndClosedBeforeItsFileMoves()
    {
        OneProjectOpen f(5);
        QVERIFY(f.open);
        QCOMPARE(f.open->Title(), QString("P5"));
        f.open->notesField->setFocus();
        QTest::keyClicks(f.open->notesField, "Call back on Monday");
        // The typed text is still in the window only. Without this check the test could pass even
        // if the command saved nothing.
        QVERIFY(!Fixture::read(f.files.at(5)).contains("Call back on Monday"));

        select(f.w->ProjectListBox, {5});
        ScriptedDialogs dialogs;
        dialogs.chooseFolder(f.archive);
        f.w->_FileArchiveProjects_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());

        // The archived file holds what the window had, and the window is gone.
        QVERIFY(Fixture::read(f.archive + "/" + nameOf(f.files.at(5))).contains("Call back on Monday"));
        QVERIFY(!QFile::exists(f.files.at(5)));
        // Windows are deleted through a posted event. Delivering it here lets the QPointer below
        // turn null without waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.open);
        // Nothing writes it back: the program folder does not list it again.
        f.w->Event_Activate();
        QVERIFY(!column(f.w->ProjectListBox, ProjectList::Project).contains("P5"));
        QCOMPARE(f.w->ProjectListBox->rowCount(), 9);
    }

    // The status is saved, under the new name, as it changes; the row
    // shows it, and so does the list built anew from the files.
    void statusChangedInTheOpenWindowIsArchivedUnderItsNewName_data()
    {
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("archived at once") << false;
        QTest::newRow("archived after a rebuild") << true;
    }
    void statusChangedInTheOpenWindowIsArchivedUnderItsNewName()
    {
        QFETCH(bool, rebuilt);
        OneProjectOpen f(3);
        QVERIFY(f.open);
        // "In Progress" to "On Hold" with the keyboard.
        f.open->StatusPopup->setFocus();
        // The down arrow opens the status list; the next status is chosen from it.
        QTest::keyClick(f.open->StatusPopup, Qt::Key_Down);
        QTest::keyClick(f.open->StatusPopup->view(), Qt::Key_Down);
        QTest::keyClick(f.open->StatusPopup->view(), Qt::Key_Return);
        QCOMPARE(f.open->StatusPopup->currentIndex(), 1);
        QCOMPARE(f.w->ProjectListBox->cell(3, ProjectList::StatusCode), QString("1"));
        QVERIFY(!QFile::exists(f.files.at(3)));
        QVERIFY(QFile::exists(gHRLFolder + "/1|2024-01-04|Client|P3|100003"));
        if (rebuilt) {
            f.w->Event_Activate();
            QCOMPARE(f.w->ProjectListBox->cell(3, ProjectList::StatusCode), QString("1"));
        }

        select(f.w->ProjectListBox, {3});
        ScriptedDialogs dialogs;
        dialogs.chooseFolder(f.archive);
        f.w->_FileArchiveProjects_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.open);   // saved and closed before its file moved

        const QString renamed = "1|2024-01-04|Client|P3|100003";
        QCOMPARE(filesIn(f.archive), QStringList{renamed});
        const QStringList lines = QString::fromUtf8(Fixture::read(f.archive + "/" + renamed)).split('\n');
        QCOMPARE(lines.at(lines.indexOf("#####") + 1), QString("1"));
        QCOMPARE(filesIn(gHRLFolder).filter("|P3|"), QStringList());
        QVERIFY(!column(f.w->ProjectListBox, ProjectList::Project).contains("P3"));
        QCOMPARE(f.w->ProjectListBox->rowCount(), 9);
    }

    // Another program changed the file under the open window. Unchanged in
    // the window, the other version is what is archived; changed there, the
    // window's version is, the other one kept aside in the data folder.
    void fileChangedUnderTheOpenWindowIsArchivedAsTheRightVersion_data()
    {
        QTest::addColumn<bool>("editedHere");
        QTest::newRow("not edited here") << false;
        QTest::newRow("edited here") << true;
    }
    void fileChangedUnderTheOpenWindowIsArchivedAsTheRightVersion()
    {
        QFETCH(bool, editedHere);
        OneProjectOpen f(4);
        QVERIFY(f.open);
        QByteArray theirs = Fixture::read(f.files.at(4));
        theirs.replace("\n#####\n", "\nTheir note\n");
        QVERIFY(theirs.contains("Their note"));
        // Written while the window is open, so what the window loaded is now older than what is on
        // disk.
        Fixture::write(f.files.at(4), theirs);
        if (editedHere) {
            f.open->notesField->setFocus();
            QTest::keyClicks(f.open->notesField, "Our note");
        }

        select(f.w->ProjectListBox, {4});
        ScriptedDialogs dialogs;
        dialogs.chooseFolder(f.archive);
        // Only an edited window has something to save and so runs into the other version. An
        // unedited one closes silently, and an unexpected message would be noticed by the script.
        if (editedHere)
            dialogs.message("was changed by another program");
        f.w->_FileArchiveProjects_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.open);
        const QString name = nameOf(f.files.at(4));
        QCOMPARE(filesIn(f.archive), QStringList{name});
        QCOMPARE(filesIn(gHRLFolder).filter("|P4|"), QStringList());
        const QByteArray archived = Fixture::read(f.archive + "/" + name);
        // filesIn() gives an empty list whether this folder is empty or was never made, so both
        // cases can be read the same way.
        const QStringList others = filesIn(gDataFolder + "/Other versions");
        if (editedHere) {
            QVERIFY(archived.contains("Our note"));
            QCOMPARE(others.size(), 1);
            // The other program's version must survive byte for byte, since the window's version
            // has taken its place in the archive.
            QCOMPARE(Fixture::read(gDataFolder + "/Other versions/" + others.first()), theirs);
        } else {
            QCOMPARE(archived, theirs);
            QCOMPARE(others, QStringList());
        }
    }

    // The window of a project whose notes were changed cannot save as it
    // closes (a full disk). Closing without saving archives the file as it
    // was, under its old name; keeping the window stops the archiving.
    void windowWhoseSaveFailsIsArchivedAsItWasOrStops_data()
    {
        QTest::addColumn<bool>("closeWithoutSaving");
        QTest::newRow("close without saving") << true;
        QTest::newRow("keep the window open") << false;
    }
    void windowWhoseSaveFailsIsArchivedAsItWasOrStops()
    {
        QFETCH(bool, closeWithoutSaving);
        OneProjectOpen f(3);
        QVERIFY(f.open);
        const QByteArray before = Fixture::read(f.files.at(3));
        f.open->notesField->setFocus();
        QTest::keyClicks(f.open->notesField, "Our note");

        select(f.w->ProjectListBox, {3});
        ScriptedDialogs dialogs;
        dialogs.chooseFolder(f.archive).confirm("could not be saved", closeWithoutSaving);
        if (!closeWithoutSaving)
            dialogs.message("No project was archived.");
        SafeFile::Testing::setFault({0});
        f.w->_FileArchiveProjects_Action();
        SafeFile::Testing::clearFault();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (closeWithoutSaving) {
            QVERIFY(!f.open);
            QCOMPARE(filesIn(f.archive), QStringList{nameOf(f.files.at(3))});
            QCOMPARE(Fixture::read(f.archive + "/" + nameOf(f.files.at(3))), before);
            QCOMPARE(filesIn(gHRLFolder).filter("|P3|"), QStringList());
            QCOMPARE(f.w->ProjectListBox->rowCount(), 9);
            f.w->Event_Activate();
            QVERIFY(!column(f.w->ProjectListBox, ProjectList::Project).contains("P3"));
        } else {
            QVERIFY(f.open && f.open->isVisible());
            QCOMPARE(filesIn(f.archive), QStringList());
            QCOMPARE(Fixture::read(f.files.at(3)), before);
            QCOMPARE(f.w->ProjectListBox->rowCount(), 10);
            // The disk has room again: the window saves its notes.
            QVERIFY(f.open->close());
            QCOMPARE(filesIn(gHRLFolder).filter("|P3|"), QStringList{nameOf(f.files.at(3))});
            QVERIFY(Fixture::read(f.files.at(3)).contains("Our note"));
        }
    }

    void windowThatStaysOpenStopsTheArchiving_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void windowThatStaysOpenStopsTheArchiving()
    {
        QFETCH(bool, paused);
        OneProjectOpen f(6);
        QVERIFY(f.open);
        QTest::mouseClick(f.open->startButton, Qt::LeftButton);
        if (paused)
            QTest::mouseClick(f.open->startButton, Qt::LeftButton);
        QCOMPARE(f.open->sessionRunning(), !paused);

        select(f.w->ProjectListBox, {2, 6});
        ScriptedDialogs dialogs;
        dialogs.chooseFolder(f.archive)
            .confirm(paused ? "There is a session paused." : "There is a session running.", false)
            .message("No project was archived.");
        f.w->_FileArchiveProjects_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().at(2).explanation.contains("\"P6\""));
        QVERIFY(f.open && f.open->isVisible());
        QCOMPARE(filesIn(f.archive), QStringList());
        QVERIFY(QFile::exists(f.files.at(2)) && QFile::exists(f.files.at(6)));
        QCOMPARE(f.w->ProjectListBox->rowCount(), 10);
        QCOMPARE(f.open->startButton->text(), paused ? QString("Resume") : QString("Pause"));
        f.open->Timer1->stop();
    }
};

HL_TEST(ArchiveCommandTest)
#include "tst_archive_command.moc"
