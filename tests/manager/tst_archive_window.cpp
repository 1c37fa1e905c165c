// "Reinstall archived projects..." and the archived projects window: the
// folder is listed with each project's key facts and total, and "Reinstall"
// moves the selected files back into the program folder.
#include "app/folders.h"
#include "app/list_box.h"
#include "app/safe_file.h"
#include "archive_fixture.h"
#include "manager/archive.h"
#include "manager/archive_window.h"
#include "manager/project_list.h"
#include "manager_fixture.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextEdit>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ManagerFixture;

namespace {

// Hidden files count too, so a stray hidden file left by a move would break a comparison.
// Sub-folders are not entered, and the names come back in name order, so an expected list must be
// sorted the same way.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Puts the fields in file-name order: a leading number, date, client, project, invoice number. For
// i = 3 the result is "3|2023-03-13|Client 3|Project 3|200003". Keep i to one digit from 1 to 9,
// since it is pasted straight into the month and the day.
QString archivedName(int i)
{
    return QString("%1|2023-0%2-1%2|Client %2|Project %2|20000%2").arg(i % 5).arg(i);
}

// Four archived projects A1..A4 in `folder`, worth $1.00 to $4.00.
QStringList fourArchived(const QString &folder)
{
    // For 1 to 4 the leading number i % 5 is i itself, so the names are already in name order and
    // tests can compare them with filesIn() unsorted. A fifth project would start with "0" and
    // sort first.
    QStringList names;
    for (int i = 1; i <= 4; ++i) {
        names << archivedName(i);
        Fixture::write(folder + "/" + names.last(),
                       ManagerFixture::projectContent(QString::number(i % 5), QString("20000%1").arg(i),
                                                      QString("$%1.00").arg(i)));
    }
    return names;
}

// Finds a row by its whole file name, kept in the column after the five visible ones, because the
// tests do not presume the order in which the window lists its rows. Gives -1 when no row has that
// name.
int rowOf(ListBox *list, const QString &name)
{
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->cell(r, Archive::FileName) == name)
            return r;
    return -1;
}

// Sorted, so that a comparison tells which files are listed and not in what order.
QStringList namesListed(ListBox *list)
{
    QStringList out = column(list, Archive::FileName);
    out.sort();
    return out;
}

// A click on a row, as the user makes it (with Ctrl to add to the selection).
void clickRow(ListBox *list, int row, Qt::KeyboardModifiers modifiers = {})
{
    // Column 1 is one of the visible ones; a hidden column has no rectangle to click in. The click
    // goes to the viewport, as that is the widget in an item view that receives the mouse.
    const QRect cell = list->visualRect(list->model()->index(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// Goes the user's way from the menu command to the open window. The folder answer is queued first,
// because the command asks for it while it runs. It gives null when no window came up, and a
// window already open is returned again, listing the new folder.
ArchiveWindow *reinstallFrom(managerWindow *w, const QString &folder, ScriptedDialogs &dialogs)
{
    dialogs.chooseFolder(folder);
    w->_FileReinstallachivedprojects_Action();
    ArchiveWindow *a = existing<ArchiveWindow>();
    // Rows have to be laid out on screen before clickRow() can hit them. A warning is used since
    // QVERIFY returns without a value and so cannot stand in a function that returns a pointer.
    if (a && !QTest::qWaitForWindowExposed(a))
        qWarning("archive window not exposed");
    return a;
}

// Closes the window however a test ends, including the early return of a failed QVERIFY. Declare
// it after the TempHome and WindowsClosedAtEnd objects: locals are destroyed in reverse order, so
// the archive window then goes before the manager's windows and the temporary folders.
struct ArchiveWindowClosedAtEnd {
    ~ArchiveWindowClosedAtEnd()
    {
        if (exists<ArchiveWindow>())
            existing<ArchiveWindow>()->close();
        // A deleteLater() waits for an event loop, and none runs here, so the pending deletions
        // are carried out by hand. Otherwise the window could live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}

class ArchiveWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every test and every data row, when the test's own locals are
    // already gone. It catches windows that are still open and closes the archive window before
    // the manager.
    void cleanup()
    {
        if (exists<ArchiveWindow>())
            existing<ArchiveWindow>()->close();
        closeManager();
    }

    void cancellingOpensNoWindow()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        // A folder remembered from before, so that a cancelled choice which overwrote it would
        // show at the end.
        gArchiveFolder = home.path() + "/earlier";
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        dialogs.chooseFolder(QString());
        // The command reports itself as handled even when the user cancels.
        QVERIFY(w->_FileReinstallachivedprojects_Action());
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const Dialogs::Request &asked = dialogs.seen().at(0);
        QCOMPARE(asked.title, QString("Archived Projects"));
        QCOMPARE(asked.prompt, QString("Select a folder containing archived project files."));
        QCOMPARE(asked.action, QString("Select"));
        // The question starts in the documents folder, although another archive folder is
        // remembered.
        QCOMPARE(asked.folder, Folders::documents());
        QVERIFY(!exists<ArchiveWindow>());
        QCOMPARE(gArchiveFolder, home.path() + "/earlier");
    }

    void windowListsTheChosenFolder()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        const QString archive = home.path() + "/Archive";
        const QStringList names = fourArchived(archive);
        Fixture::write(archive + "/.DS_Store", "hidden");
        Fixture::write(archive + "/Older/" + archivedName(7), "in a sub-folder");
        Fixture::write(archive + "/notes", "no bars\n\nin this name\n#####\n");
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        ArchiveWindow *a = reinstallFrom(w, archive, dialogs);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(a);
        QCOMPARE(gArchiveFolder, archive);
        QVERIFY(a->isVisible());

        QCOMPARE(a->windowTitle(), QString("Archived Projects"));
        QCOMPARE(a->centralWidget()->size(), QSize(600, 356));
        QCOMPARE(a->minimumSize(), a->maximumSize());
        QCOMPARE(a->ArchiveListbox->geometry(), QRect(20, 20, 560, 284));
        QCOMPARE(a->PushButton1->text(), QString("Reinstall"));
        QCOMPARE(a->PushButton1->geometry(), QRect(488, 316, 80, 20));
        QCOMPARE(a->Label1->text(), QString("Select projects to reinstall."));
        QStringList headings;
        for (int c = 0; c < 5; ++c)
            headings << a->ArchiveListbox->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, QStringList({"Date", "Inv. #", "Client", "Project", "Total"}));
        QVERIFY(a->ArchiveListbox->isColumnHidden(Archive::FileName)
                || a->ArchiveListbox->columnWidth(Archive::FileName) == 0);
        QVERIFY(!a->PushButton1->isEnabled());

        QCOMPARE(namesListed(a->ArchiveListbox), QStringList(names + QStringList{"notes"}));
        QCOMPARE(a->ArchiveListbox->rowCells(rowOf(a->ArchiveListbox, names.at(2))),
                 QStringList({"2023-03-13", "200003", "Client 3", "Project 3", "$3.00", names.at(2)}));
        // Not a project file: listed all the same, by the same rule.
        QCOMPARE(a->ArchiveListbox->rowCells(rowOf(a->ArchiveListbox, "notes")),
                 QStringList({"", "", "", "", "", "notes"}));
    }

    void emptyFolderGivesAnEmptyList()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        // The folder must exist for this case: it is an empty folder that is tried, not a missing
        // one.
        QDir().mkpath(home.path() + "/Empty");
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        ArchiveWindow *a = reinstallFrom(w, home.path() + "/Empty", dialogs);
        QCOMPARE(a->ArchiveListbox->rowCount(), 0);
        QVERIFY(!a->PushButton1->isEnabled());
        // A click on the disabled button must have no effect; only the folder answer was scripted,
        // so no message is expected either.
        QTest::mouseClick(a->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void reinstallMovesTheSelectedFilesFromTheLastRowUp()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        const QString archive = home.path() + "/Archive";
        fourArchived(archive);
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        ArchiveWindow *a = reinstallFrom(w, archive, dialogs);
        ListBox *list = a->ArchiveListbox;
        QCOMPARE(list->rowCount(), 4);
        const QStringList order = column(list, Archive::FileName);
        QMap<QString, QByteArray> bytes;
        for (const QString &n : order)
            bytes.insert(n, Fixture::read(archive + "/" + n));

        clickRow(list, 0);
        QVERIFY(a->PushButton1->isEnabled());
        clickRow(list, 2, Qt::ControlModifier);
        QCOMPARE(list->selectedRowCount(), 2);
        QTest::mouseClick(a->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());

        QCOMPARE(column(list, Archive::FileName), QStringList({order.at(1), order.at(3)}));
        QCOMPARE(list->selectedRowCount(), 0);
        QVERIFY(!a->PushButton1->isEnabled());
        QVERIFY(a->isVisible());
        QStringList moved{order.at(0), order.at(2)};
        moved.sort();
        QCOMPARE(filesIn(gHRLFolder), moved);
        for (const QString &n : moved)
            QCOMPARE(Fixture::read(gHRLFolder + "/" + n), bytes.value(n));
        QStringList left{order.at(1), order.at(3)};
        left.sort();
        QCOMPARE(filesIn(archive), left);
    }

    // Any visible file is listed, whatever its name: one without "|" shows
    // only its Total, one of more than five fields shows fields 2 to 5, and
    // both are reinstalled by their whole names.
    void filesOfAnyNameAreListedAndReinstalled()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        const QString archive = home.path() + "/Archive";
        const QString plain = "notes.txt";
        const QString wide = "2|2023-05-01|Acme|Web|site|100007";
        const QByteArray plainBytes = "a line\n#####\n1\n2\n$9.00\n";
        const QByteArray wideBytes = ManagerFixture::projectContent("2", "100007", "$7.00");
        Fixture::write(archive + "/" + plain, plainBytes);
        Fixture::write(archive + "/" + wide, wideBytes);
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        ArchiveWindow *a = reinstallFrom(w, archive, dialogs);
        ListBox *list = a->ArchiveListbox;
        QCOMPARE(list->rowCount(), 2);
        const int p = rowOf(list, plain);
        const int q = rowOf(list, wide);
        QVERIFY(p >= 0 && q >= 0);
        for (int c : {Archive::Date, Archive::Invoice, Archive::Client, Archive::Project})
            QCOMPARE(list->cell(p, c), QString());
        QCOMPARE(list->cell(p, Archive::Total), QString("$9.00"));
        QCOMPARE(list->cell(q, Archive::Date), QString("2023-05-01"));
        QCOMPARE(list->cell(q, Archive::Client), QString("Acme"));
        QCOMPARE(list->cell(q, Archive::Project), QString("Web"));
        QCOMPARE(list->cell(q, Archive::Invoice), QString("site"));
        QCOMPARE(list->cell(q, Archive::Total), QString("$7.00"));

        clickRow(list, 0);
        clickRow(list, 1, Qt::ControlModifier);
        QCOMPARE(list->selectedRowCount(), 2);
        QTest::mouseClick(a->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(!a->PushButton1->isEnabled());
        QCOMPARE(filesIn(archive), QStringList());
        QCOMPARE(Fixture::read(gHRLFolder + "/" + plain), plainBytes);
        QCOMPARE(Fixture::read(gHRLFolder + "/" + wide), wideBytes);
    }

    void rowWhoseFileIsGoneStaysSelected()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        const QString archive = home.path() + "/Archive";
        fourArchived(archive);
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        ArchiveWindow *a = reinstallFrom(w, archive, dialogs);
        ListBox *list = a->ArchiveListbox;
        const QStringList order = column(list, Archive::FileName);
        clickRow(list, 1);
        clickRow(list, 3, Qt::ControlModifier);
        QFile::remove(archive + "/" + order.at(3));   // taken away by other means

        QTest::mouseClick(a->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(column(list, Archive::FileName), QStringList({order.at(0), order.at(2), order.at(3)}));
        QVERIFY(list->isRowSelected(2));
        QCOMPARE(list->selectedRowCount(), 1);
        QVERIFY(a->PushButton1->isEnabled());
        QCOMPARE(filesIn(gHRLFolder), QStringList{order.at(1)});
    }

    void projectAlreadyInTheProgramFolderIsNotReplaced()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        const QString archive = home.path() + "/Archive";
        const QStringList names = fourArchived(archive);
        const QByteArray archived = Fixture::read(archive + "/" + names.at(1));
        // The total differs from the archived $2.00, so the two files of the same name can be told
        // apart afterwards.
        const QByteArray current = ManagerFixture::projectContent("2", "200002", "$250.00", 5);
        Fixture::write(gHRLFolder + "/" + names.at(1), current);
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        ArchiveWindow *a = reinstallFrom(w, archive, dialogs);
        ListBox *list = a->ArchiveListbox;
        a->ArchiveListbox->selectAll();

        // Queued before the click, because the message comes up while the click is being handled.
        dialogs.message("One project was not reinstalled.");
        QTest::mouseClick(a->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // Request 0 was the folder question, so the message about the project is request 1.
        const Dialogs::Request &told = dialogs.seen().at(1);
        QVERIFY(told.explanation.contains("The program folder already holds a file of the same name"));
        QVERIFY(told.explanation.contains(names.at(1)));

        QCOMPARE(column(list, Archive::FileName), QStringList{names.at(1)});
        QCOMPARE(Fixture::read(archive + "/" + names.at(1)), archived);
        QCOMPARE(Fixture::read(gHRLFolder + "/" + names.at(1)), current);
        // All four names are there: three files moved in, and the one that was there before. The
        // clash stops only its own project, not the rest of the selection.
        QCOMPARE(filesIn(gHRLFolder), names);
        QCOMPARE(filesIn(archive), QStringList{names.at(1)});
    }

    // When the window cannot save as it closes (a full disk), closing
    // without saving writes nothing and the project comes back whole;
    // keeping the window reinstalls nothing.
    void openWindowOfThatFileSavesAndClosesFirst_data()
    {
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("closeWithoutSaving");
        // The second flag counts only when saving fails, for only then is the user asked whether
        // to close without saving.
        QTest::newRow("saved") << false << false;
        QTest::newRow("save fails, close without saving") << true << true;
        QTest::newRow("save fails, keep the window open") << true << false;
    }
    void openWindowOfThatFileSavesAndClosesFirst()
    {
        QFETCH(bool, saveFails);
        QFETCH(bool, closeWithoutSaving);
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        const QString file = addProject("0", "2024-02-02", "Client", "Open", "300", "$3.00");
        const QString name = QFileInfo(file).fileName();
        managerWindow *w = shownManager();
        doubleClickRow(w->ProjectListBox, 0);
        // A QPointer turns null when the window is deleted, which lets the test ask later whether
        // it is still there.
        QPointer<SessionWindow> open = gFrontWindow.data();
        QVERIFY(open);
        open->notesField->setFocus();
        // Gives the open window text that is not in the archived copy, so that a save can be
        // recognised by it.
        QTest::keyClicks(open->notesField, "typed since");
        // The user moves the file into an archive folder by hand, then
        // reinstalls it while its window is still open.
        const QString archive = home.path() + "/Archive";
        QDir().mkpath(archive);
        // The open window still belongs to the old path, which is now empty. Its next save would
        // create the file there again.
        QVERIFY(QFile::rename(file, archive + "/" + name));
        const QByteArray archived = Fixture::read(archive + "/" + name);

        ScriptedDialogs dialogs;
        ArchiveWindow *a = reinstallFrom(w, archive, dialogs);
        QVERIFY(a);
        clickRow(a->ArchiveListbox, 0);
        if (!saveFails) {
            // The save succeeds and puts a file of that name back into the program folder, so the
            // archived one has no free place to move to.
            dialogs.message("One project was not reinstalled.");
        } else {
            // Saying no keeps the window open and stops the whole reinstall, so a second message
            // follows. Saying yes lets the move go on without one.
            dialogs.confirm("could not be saved", closeWithoutSaving);
            if (!closeWithoutSaving)
                dialogs.message("No project was reinstalled.");
            // Set only now, when the project is open and the list is filled, so that it strikes
            // the save that Reinstall causes.
            SafeFile::Testing::setFault({0});
        }
        QTest::mouseClick(a->PushButton1, Qt::LeftButton);
        // Cleared at once, so that later saves, such as those made when the windows close at the
        // end, work again.
        SafeFile::Testing::clearFault();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // The closed window is deleted only when this event is delivered; without it the QPointer
        // would not be null yet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        if (!saveFails) {
            // The window wrote its project and went; the file brought back
            // would have been written over by it, so it stays in the
            // archive, whole.
            QVERIFY(!open);
            QVERIFY(Fixture::read(file).contains("typed since"));
            QCOMPARE(Fixture::read(archive + "/" + name), archived);
            QCOMPARE(column(a->ArchiveListbox, Archive::FileName), QStringList{name});
        } else if (closeWithoutSaving) {
            QVERIFY(!open);
            // The old path holds the archived bytes again, without the text typed since, which was
            // given up by closing without saving.
            QCOMPARE(Fixture::read(file), archived);
            QVERIFY(!QFile::exists(archive + "/" + name));
            QCOMPARE(a->ArchiveListbox->rowCount(), 0);
        } else {
            QVERIFY(open && open->isVisible());
            // Neither the window nor the reinstall has written to the program folder, and the
            // archived file is untouched.
            QVERIFY(!QFile::exists(file));
            QCOMPARE(Fixture::read(archive + "/" + name), archived);
            QCOMPARE(column(a->ArchiveListbox, Archive::FileName), QStringList{name});
        }
    }

    void refusedMoveKeepsTheFileAndItsRow()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        const QString archive = home.path() + "/Archive";
        const QStringList names = fourArchived(archive);
        const QByteArray locked = Fixture::read(archive + "/" + names.at(0));
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        ArchiveWindow *a = reinstallFrom(w, archive, dialogs);
        // Taken after the list is filled, so only the move meets the lock. It is the last local
        // made and so the first destroyed, which releases the file before the temporary folders
        // go.
        ArchiveFixture::Locked lock(archive + "/" + names.at(0));
        // Whether a file can be locked depends on the system and the user running the test, so the
        // test is skipped where it has no effect.
        if (!lock.locked())
            QSKIP("files cannot be locked here");
        a->ArchiveListbox->selectAll();
        dialogs.message("One project was not reinstalled.");
        QTest::mouseClick(a->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // Request 0 is the folder question and request 1 the message, which names the file that
        // stayed.
        QVERIFY(dialogs.seen().at(1).explanation.contains(names.at(0) + " could not be moved"));
        QCOMPARE(column(a->ArchiveListbox, Archive::FileName), QStringList{names.at(0)});
        QCOMPARE(Fixture::read(archive + "/" + names.at(0)), locked);
        // The first project stays behind while the other three, names.mid(1), are moved: one
        // refusal does not stop the rest.
        QCOMPARE(filesIn(gHRLFolder), names.mid(1));
    }

    void choosingAnotherFolderWhileOpenListsThatFolder()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        const QString first = home.path() + "/First", second = home.path() + "/Second";
        const QStringList names = fourArchived(first);
        // archivedName(8) starts with "3", as 8 % 5 is 3, and the contents carry the same number.
        Fixture::write(second + "/" + archivedName(8), ManagerFixture::projectContent("3", "200008", "$8.00"));
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        ArchiveWindow *a = reinstallFrom(w, first, dialogs);
        // Everything is selected so that a selection, or an enabled button, carried over to the
        // next folder would show.
        a->ArchiveListbox->selectAll();
        QVERIFY(a->PushButton1->isEnabled());

        ArchiveWindow *again = reinstallFrom(w, second, dialogs);
        // The same window is filled again; a second one is not made.
        QCOMPARE(again, a);
        QCOMPARE(column(a->ArchiveListbox, Archive::FileName), QStringList{archivedName(8)});
        QVERIFY(!a->PushButton1->isEnabled());
        QCOMPARE(a->listedFolder(), second);

        // Reinstall takes the files from the folder shown.
        clickRow(a->ArchiveListbox, 0);
        QTest::mouseClick(a->PushButton1, Qt::LeftButton);
        QCOMPARE(filesIn(gHRLFolder), QStringList{archivedName(8)});
        // All four files of the first folder are still there, so the move worked from the folder
        // now listed and not from the one chosen before.
        QCOMPARE(filesIn(first).size(), 4);

        // Cancelling leaves the open window as it is.
        dialogs.chooseFolder(QString());
        w->_FileReinstallachivedprojects_Action();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(gArchiveFolder, second);
        QCOMPARE(a->listedFolder(), second);
    }

    void archivedThenReinstalledProjectsAreListedAgain()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        QStringList files;
        for (int i = 0; i < 3; ++i)
            files << addProject(QString::number(i), QString("2024-05-0%1").arg(i + 1), "Acme", QString("Job %1").arg(i),
                                QString("30%1").arg(i), QString("$1,00%1.25").arg(i));
        gSortCol = 1;
        QMap<QString, QByteArray> before;
        for (const QString &f : files)
            before.insert(f, Fixture::read(f));
        const QString archive = home.path() + "/Archive";
        QDir().mkpath(archive);
        managerWindow *w = shownManager();
        const QStringList rowsBefore = column(w->ProjectListBox, ProjectList::Amount);
        w->ProjectListBox->selectAll();
        ScriptedDialogs dialogs;
        dialogs.chooseFolder(archive);
        w->_FileArchiveProjects_Action();
        QCOMPARE(w->ProjectListBox->rowCount(), 0);
        QCOMPARE(filesIn(gHRLFolder), QStringList());

        ArchiveWindow *a = reinstallFrom(w, archive, dialogs);
        QCOMPARE(a->ArchiveListbox->rowCount(), 3);
        QStringList totals = column(a->ArchiveListbox, Archive::Total);
        totals.sort();
        QCOMPARE(totals, QStringList({"$1,000.25", "$1,001.25", "$1,002.25"}));
        a->ArchiveListbox->selectAll();
        QTest::mouseClick(a->PushButton1, Qt::LeftButton);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(a->ArchiveListbox->rowCount(), 0);
        for (const QString &f : files)
            QCOMPARE(Fixture::read(f), before.value(f));

        // The window leaves the manager alone; its next activation lists them.
        QCOMPARE(w->ProjectListBox->rowCount(), 0);
        w->Event_Activate();
        QCOMPARE(column(w->ProjectListBox, ProjectList::Project), QStringList({"Job 0", "Job 1", "Job 2"}));
        QCOMPARE(column(w->ProjectListBox, ProjectList::Amount), rowsBefore);
    }

    void closedWindowIsMadeAnewWithTheFolderChosenThen()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        const QString first = home.path() + "/First", second = home.path() + "/Second";
        fourArchived(first);
        // The second folder is empty, so a row left over from the first one's four would be seen
        // at once.
        QDir().mkpath(second);
        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        ArchiveWindow *a = reinstallFrom(w, first, dialogs);
        QCOMPARE(a->ArchiveListbox->rowCount(), 4);
        a->close();
        // Without this the closed window would still wait for its deletion and could be taken for
        // an open one. The old pointer is dead from here on and must not be used before it is set
        // again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!exists<ArchiveWindow>());
        a = reinstallFrom(w, second, dialogs);
        QVERIFY(a);
        QCOMPARE(a->ArchiveListbox->rowCount(), 0);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // An archived file whose name is Latin-1 ("Caf\xE9"), not valid text
    // here: no row, the user told its name, and the file left as it was.
    void aNameThatIsNotValidTextIsRefusedByName()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        ArchiveWindowClosedAtEnd closedToo;
        home.makeProgramFolders();
        const QString folder = home.path() + "/Archive";
        Fixture::write(folder + "/" + archivedName(1), projectContent("2", "1", "$1.00"));
        const QByteArray latin1 = QFile::encodeName(folder) + "/2|2024-03-01|Caf\xE9|Menu|100002";
        const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "x\n", 2), ssize_t(2));
        ::close(fd);
        const auto removeIt = qScopeGuard([&] { ::unlink(latin1.constData()); });

        managerWindow *w = shownManager();
        ScriptedDialogs dialogs;
        dialogs.chooseFolder(folder).message("cannot be reinstalled");
        w->_FileReinstallachivedprojects_Action();
        ArchiveWindow *a = existing<ArchiveWindow>();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().last().explanation.contains("2|2024-03-01|Caf\\xE9|Menu|100002"));
        QCOMPARE(namesListed(a->ArchiveListbox), QStringList{archivedName(1)});
        struct stat st;
        QCOMPARE(::stat(latin1.constData(), &st), 0);
        QCOMPARE(qint64(st.st_size), qint64(2));
        QCOMPARE(ProjectList::projectFileNames(gHRLFolder), QStringList());
    }
};

HL_TEST(ArchiveWindowTest)
#include "tst_archive_window.moc"
