// Moving the program folder between the application data folder and the
// Dropbox folder: from the window's two buttons, and the move itself.
#include "app/folders.h"
#include "app/leftover_copies.h"
#include "app/list_box.h"
#include "app/safe_file.h"
#include "app/single_instance.h"
#include "app/single_window.h"
#include "manager/archive_fixture.h"
#include "manager/manager_fixture.h"
#include "manager/manager_window.h"
#include "preferences/data_move.h"
#include "prefs_fixture.h"
#include "project/session_window.h"
#include "support/lock_holder.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

using namespace PrefsFixture;

namespace {

// The name of the sample project's file, with its fields joined by "|". openTheProject finds its
// row in the manager by "Website", and tests that expect the project's bytes to change take this
// key out of both snapshots before comparing the rest.
const QString kProject = "0|2024-03-01|Acme|Website|1001";

// Every file below folder with its bytes, by path inside it.
QMap<QString, QByteArray> contents(const QString &folder)
{
    // QMap compares by key and value, so two snapshots are equal exactly when the same relative
    // paths hold the same bytes. An empty folder leaves no trace here, which is why the tests also
    // look at entries().
    QMap<QString, QByteArray> out;
    // The Hidden flag brings in ".hidden" and also any dot-named leftover of a copy;
    // Subdirectories reaches the files in Data.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative so that snapshots taken in different places can be compared: below
        // ".../Hourloom" the clients file is "Data/Clients" whether the folder stands in the
        // application data folder or in Dropbox.
        out.insert(QDir(folder).relativeFilePath(path), Fixture::read(path));
    }
    return out;
}

// A program folder with a project, the clients file, the preferences, a
// header image copy and a hidden file, in gHRLFolder.
QMap<QString, QByteArray> fillProgramFolder()
{
    Fixture::write(gHRLFolder + "/" + kProject,
                   "session@#@2024-03-01@#@01:00@#@10.00@#@$10.00@#@line@#@$10.00@#@\n"
                   "#####\n0\n1001\n$10.00\n#####\n\n#####\n10.00\n");
    Fixture::write(gDataFolder + "/Clients", "Acme@#@Jo@#@Smith@#@@#@@#@@#@@#@\n");
    Fixture::write(gDataFolder + "/Preferences", QByteArray(23, '\n'));
    Fixture::write(gDataFolder + "/logo.png", QByteArray("\x89PNG fake", 9));
    Fixture::write(gHRLFolder + "/.hidden", "h");
    return contents(gHRLFolder);
}

// The move between two roots the copying way, as between two disks.
DataMove::Result switchByCopy(const QString &fromRoot, const QString &toRoot, DataMove::Options options = {})
{
    options.allowRename = false;
    return DataMove::moveProgramFolder(fromRoot, toRoot, options);
}

QString lockIn(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(Folders::lockFileName());
}

// The running program's hold on its data folder: the lock file and the
// single-instance socket, as start-up takes them.
struct RunningHold {
    int askedToComeForward = 0;
    std::unique_ptr<SingleInstance::Listener> listener;
    bool taken = false;
    RunningHold()
    {
        taken = Folders::lockDataFolder(gDataFolder) == Folders::LockResult::Taken;
        listener = std::make_unique<SingleInstance::Listener>(gDataFolder, [this] { ++askedToComeForward; });
    }
    ~RunningHold() { Folders::unlockDataFolder(); }
};

// The names directly inside a folder, files and folders alike, hidden ones included. A folder that
// does not exist gives an empty list too, so an empty result alone does not prove that the folder
// is there.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A small picture file of one colour; its bytes.
QByteArray writePicture(const QString &path, const QColor &colour)
{
    // Different colours give different bytes, so a test can tell two pictures of the same name
    // apart.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    // QImage::save does not create missing folders, so the parent is made first.
    QDir().mkpath(QFileInfo(path).path());
    // The bytes are read back from the disk, so a later comparison is with the file as it was
    // written. A failed save gives an empty array.
    return image.save(path, "PNG") ? Fixture::read(path) : QByteArray();
}

// The project of the program folder, opened from the manager's list as the
// user does it.
SessionWindow *openTheProject()
{
    // Goes through the manager's list, so the manager window is open as well when a test moves the
    // folder.
    managerWindow *m = ManagerFixture::shownManager();
    const int row = ManagerFixture::column(m->ProjectListBox, 4).indexOf("Website");
    // indexOf gives -1 when the project is not listed; the null result then fails the caller's
    // QVERIFY instead of clicking a row that is not there.
    if (row < 0)
        return nullptr;
    ManagerFixture::doubleClickRow(m->ProjectListBox, row);
    // The double click is expected to have put the project's window in front by now. Callers keep
    // the result in a QPointer, which turns null once the window is destroyed.
    return gFrontWindow.data();
}

}

class DataLocationTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this after each test function and each data row, also after a failed check.
    // unistd.h brings a close(int) of its own; the call without an argument picks the one of
    // PrefsFixture.
    void cleanup() { close(); }

    void dropboxMovesTheWholeFolderAndDefaultMovesItBack()
    {
        // Declared first in these tests so that it is destroyed last: locals go in reverse order,
        // so the window guards below close their windows while the temporary folders still exist.
        TempHome home;
        home.makeProgramFolders();
        const QString dropbox = home.path() + "/Dropbox";
        QDir().mkpath(dropbox);
        // The one snapshot serves both directions: the files must equal it after the move to
        // Dropbox and again after the way back.
        const auto before = fillProgramFolder();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        QVERIFY(w->RadioButton8->isChecked());

        ScriptedDialogs d;   // no dialog expected
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(gRootFolder, dropbox);
        QCOMPARE(gHRLFolder, dropbox + "/Hourloom");
        QCOMPARE(gDataFolder, dropbox + "/Hourloom/Data");
        QCOMPARE(contents(gHRLFolder), before);
        // Checked apart from the listing below, since together they show that the former folder
        // was moved and not merely copied.
        QVERIFY(!QFileInfo::exists(home.appSupport() + "/Hourloom"));
        QCOMPARE(entries(home.appSupport()), QStringList());   // nothing left behind
        QCOMPARE(entries(dropbox), QStringList{"Hourloom"});

        // A reopened window shows the new place.
        w->close();
        // Closing leaves the deletion pending as a posted event. It has to be delivered before
        // open() is called again, so that a new window is built and reads the folders afresh.
        destroyClosed();
        w = open();
        QVERIFY(w->RadioButton7->isChecked());
        QVERIFY(!w->RadioButton8->isChecked());
        QCOMPARE(gRootFolder, dropbox);   // opening moved nothing

        click(w->RadioButton8);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(gRootFolder, home.appSupport());
        QCOMPARE(gHRLFolder, home.appSupport() + "/Hourloom");
        QCOMPARE(gDataFolder, home.appSupport() + "/Hourloom/Data");
        // After the round trip the files are byte for byte those of the start, hidden one
        // included.
        QCOMPARE(contents(gHRLFolder), before);
        QCOMPARE(entries(dropbox), QStringList());
    }

    void aProgramFolderAlreadyInTheTargetIsUsedAsItIs()
    {
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString other = home.path() + "/Dropbox/Hourloom";
        // Holds a single file, so the two folders differ clearly and any mixing of them would show
        // in one of the snapshots below.
        Fixture::write(other + "/Data/Clients", "Other@#@\n");
        const auto otherBefore = contents(other);
        ClosedAtEnd closed;
        PrefsWindow *w = open();

        ScriptedDialogs d;
        // Using a folder that is already there is announced, whereas a plain move shows no dialog.
        d.message("Hourloom now uses the folder \"Hourloom\" that was already in the Dropbox folder.");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        // The folders now point at the one found there; neither folder changed.
        QCOMPARE(gRootFolder, home.path() + "/Dropbox");
        QCOMPARE(gHRLFolder, other);
        QCOMPARE(gDataFolder, other + "/Data");
        // The path is spelled out because gHRLFolder points at the other folder by now.
        QCOMPARE(contents(home.appSupport() + "/Hourloom"), before);
        QCOMPARE(contents(other), otherBefore);
        QVERIFY(w->RadioButton7->isChecked());
        QVERIFY(!w->RadioButton8->isChecked());
    }

    void theLockAndTheSocketMoveWithTheData_data()
    {
        QTest::addColumn<int>("switches");
        QTest::newRow("to Dropbox") << 1;
        QTest::newRow("to Dropbox and back") << 2;
    }

    void theLockAndTheSocketMoveWithTheData()
    {
        QFETCH(int, switches);
        QTest::failOnWarning(QRegularExpression("lock file"));
        TempHome home;
        home.makeProgramFolders();
        const QString dropbox = home.path() + "/Dropbox";
        QDir().mkpath(dropbox);
        fillProgramFolder();
        RunningHold hold;
        QVERIFY(hold.taken);
        QVERIFY(hold.listener->isListening());
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        ScriptedDialogs d;
        for (QRadioButton *button : QList<QRadioButton *>{w->RadioButton7, w->RadioButton8}.first(switches)) {
            const QString former = gDataFolder;
            click(button);
            QVERIFY2(d.ok(), d.failures());
            QVERIFY(gDataFolder != former);
            QVERIFY(!QFileInfo::exists(lockIn(former)));
            QCOMPARE(Fixture::read(lockIn(gDataFolder)), Folders::lockFileContent());
            QVERIFY(isHeld(lockIn(gDataFolder)));
            // A start on the data's new place brings this copy forward.
            const int asked = hold.askedToComeForward;
            QVERIFY(SingleInstance::askRunningCopyToComeForward(gDataFolder));
            QTRY_COMPARE(hold.askedToComeForward, asked + 1);
        }
        // Quitting removes it from where the data is now.
        Folders::unlockDataFolder();
        QVERIFY(!QFileInfo::exists(lockIn(gDataFolder)));
    }

    void aCopiedFolderTakesTheLockAndTheSocketAlong()
    {
        QTest::failOnWarning(QRegularExpression("lock file"));
        TempHome home;
        home.makeProgramFolders();
        const QString dropbox = home.path() + "/Dropbox";
        QDir().mkpath(dropbox);
        fillProgramFolder();
        RunningHold hold;
        const QString former = gDataFolder;
        DataMove::Options copying;
        copying.allowRename = false;
        QVERIFY(DataMove::moveProgramFolder(gRootFolder, dropbox, copying).moved());
        DataMove::pointFoldersAt(dropbox);
        QVERIFY(SingleInstance::handOver(former, gDataFolder));
        QCOMPARE(Fixture::read(lockIn(gDataFolder)), Folders::lockFileContent());
        QVERIFY(isHeld(lockIn(gDataFolder)));
        QVERIFY(SingleInstance::askRunningCopyToComeForward(gDataFolder));
        QTRY_COMPARE(hold.askedToComeForward, 1);
        Folders::unlockDataFolder();
        QVERIFY(!QFileInfo::exists(lockIn(gDataFolder)));
    }

    void aFolderAlreadyThereTakesTheLockAndTheSocket()
    {
        QTest::failOnWarning(QRegularExpression("lock file"));
        TempHome home;
        home.makeProgramFolders();
        fillProgramFolder();
        const QString other = home.path() + "/Dropbox/Hourloom";
        Fixture::write(other + "/Data/Clients", "Other@#@\n");
        RunningHold hold;
        const QString former = gDataFolder;
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        ScriptedDialogs d;
        d.message("Hourloom now uses the folder \"Hourloom\" that was already in the Dropbox folder.");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(gDataFolder, other + "/Data");
        // The former folder keeps no lock of this run and no longer answers.
        QVERIFY(!QFileInfo::exists(lockIn(former)));
        QVERIFY(!SingleInstance::askRunningCopyToComeForward(former));
        QCOMPARE(Fixture::read(lockIn(gDataFolder)), Folders::lockFileContent());
        QVERIFY(isHeld(lockIn(gDataFolder)));
        QVERIFY(SingleInstance::askRunningCopyToComeForward(gDataFolder));
        QTRY_COMPARE(hold.askedToComeForward, 1);
    }

    void aReadOnlyFolderTakenIntoUseIsHeldByTheSocketAlone()
    {
        TempHome home;
        home.makeProgramFolders();
        RunningHold hold;
        QVERIFY(hold.taken);
        const QString former = gDataFolder;
        const QString other = home.path() + "/Dropbox/Hourloom/Data";
        QVERIFY(QDir().mkpath(other));
        QVERIFY(::chmod(QFile::encodeName(other).constData(), 0555) == 0);
        const auto writable = qScopeGuard([other] { ::chmod(QFile::encodeName(other).constData(), 0755); });
        if (::access(QFile::encodeName(other).constData(), W_OK) == 0)
            QSKIP("this user may write into a read-only folder");
        QVERIFY(SingleInstance::handOver(former, other));
        // No lock file can be made there, and none of this run stays behind.
        QVERIFY(!QFileInfo::exists(lockIn(other)));
        QVERIFY(!QFileInfo::exists(lockIn(former)));
        QVERIFY(!SingleInstance::askRunningCopyToComeForward(former));
        QVERIFY(SingleInstance::askRunningCopyToComeForward(other));
        QTRY_COMPARE(hold.askedToComeForward, 1);
    }

    void aFolderAlreadyThereThatAnotherCopyHoldsIsNotTaken()
    {
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString other = home.path() + "/Dropbox/Hourloom";
        Fixture::write(other + "/Data/Clients", "Other@#@\n");
        LockHolder running(other + "/Data");
        QVERIFY(running.taken());
        const auto otherBefore = contents(other);
        RunningHold hold;
        const QString data = gDataFolder;
        const QByteArray clients = Fixture::read(data + "/Clients");
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        ScriptedDialogs d;
        d.message("Hourloom is already running on the folder \"Hourloom\" in the Dropbox folder.");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(gDataFolder, data);
        QVERIFY(w->RadioButton8->isChecked());
        QCOMPARE(contents(other), otherBefore);
        QCOMPARE(Fixture::read(data + "/Clients"), clients);
        QCOMPARE(Fixture::read(lockIn(data)), Folders::lockFileContent());
        QVERIFY(isHeld(lockIn(data)));
        QVERIFY(SingleInstance::askRunningCopyToComeForward(data));
        QTRY_COMPARE(hold.askedToComeForward, 1);
    }

    void anOpenManagerKeepsEachFoldersClientsApart()
    {
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(gDataFolder + "/Clients", "Mine@#@@#@@#@@#@@#@@#@@#@\n");
        const QString other = home.path() + "/Dropbox/Hourloom";
        Fixture::write(other + "/Data/Clients", "Theirs@#@@#@@#@@#@@#@@#@@#@\n");
        ClosedAtEnd closed;
        managerWindow *m = single<managerWindow>();
        QCOMPARE(m->clientListbox->cell(0, 0), QString("Mine"));
        PrefsWindow *w = open();

        ScriptedDialogs d;
        d.message("Hourloom now uses the folder");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(m->clientListbox->rowCount(), 1);
        QCOMPARE(m->clientListbox->cell(0, 0), QString("Theirs"));
        m->saveClients();
        QCOMPARE(Fixture::read(other + "/Data/Clients"), QByteArray("Theirs@#@@#@@#@@#@@#@@#@@#@\n"));
        QCOMPARE(Fixture::read(home.appSupport() + "/Hourloom/Data/Clients"),
                 QByteArray("Mine@#@@#@@#@@#@@#@@#@@#@\n"));
        m->close();
    }

    void noDropboxFolderIsRefused()
    {
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        ScriptedDialogs d;
        // The refusal comes as a dialog, after which the globals, the files and the chosen button
        // are as before.
        d.message("There is no folder");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(gHRLFolder, home.appSupport() + "/Hourloom");
        QCOMPARE(contents(gHRLFolder), before);
        QVERIFY(!QFileInfo::exists(home.path() + "/Dropbox"));   // not made
        QVERIFY(w->RadioButton8->isChecked());
    }

    void openProjectWindowsSaveWhereTheyWereAndCloseFirst()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString dropbox = home.path() + "/Dropbox";
        QDir().mkpath(dropbox);
        const auto before = fillProgramFolder();
        // Stands before ClosedAtEnd, so at the end the preferences window closes first, then these
        // windows, and the temporary home goes last.
        ManagerFixture::WindowsClosedAtEnd windowsClosed;
        ClosedAtEnd closed;

        // Both ways, each time with the project open and changed.
        for (const QString &note : {QString("to Dropbox"), QString("and back")}) {
            // Taken anew in each round, because the first round's target is the second round's
            // starting place.
            const QString former = gHRLFolder;
            QPointer<SessionWindow> project = openTheProject();
            QVERIFY(project);
            project->notesField->setFocus();
            // Typed but not saved by the test, so the note can reach the file only if the window
            // saves as the switch closes it.
            QTest::keyClicks(project->notesField, note);
            PrefsWindow *w = open();
            ScriptedDialogs d;   // no dialog expected
            click(note == "to Dropbox" ? w->RadioButton7 : w->RadioButton8);
            QVERIFY2(d.ok(), d.failures());
            // Delivers the pending deletion of the project window, so that the QPointer below can
            // turn null.
            destroyClosed();
            QVERIFY(!project);
            QCOMPARE(gHRLFolder, (note == "to Dropbox" ? dropbox : home.appSupport()) + "/Hourloom");
            // The folder that held the former program folder is empty, so neither the old folder
            // nor a file written late by the closing window is left.
            QCOMPARE(entries(QFileInfo(former).path()), QStringList());
            // Every file came along as it was; the project with what its
            // window had.
            auto moved = contents(gHRLFolder);
            // The project file is checked for the note alone and then taken out, since the rest of
            // its bytes may differ from the snapshot.
            QVERIFY(moved.value(kProject).contains(note.toUtf8()));
            moved.remove(kProject);
            // A copy, because the second round needs the untouched snapshot again.
            auto expected = before;
            expected.remove(kProject);
            QCOMPARE(moved, expected);
            w->close();
            destroyClosed();
        }
    }

    void switchingToAFolderAlreadyThereLeavesTheFormerOneAsItWas()
    {
        TempHome home;
        home.makeProgramFolders();
        fillProgramFolder();
        gInvoiceImageName = "logo.png";
        // Replaces the undecodable logo.png of fillProgramFolder with a real picture, as this test
        // needs one that can come along.
        const QByteArray logo = writePicture(gDataFolder + "/logo.png", Qt::red);
        gInvoiceImage = QImage::fromData(logo);   // as start-up loads it
        const QString former = gHRLFolder;
        // Not const, since the project is removed from it later: its file changes when the window
        // saves.
        auto formerBefore = contents(former);
        const QString other = home.path() + "/Dropbox/Hourloom";
        Fixture::write(other + "/Data/Clients", "Other@#@@#@@#@@#@@#@@#@@#@\n");
        Fixture::write(other + "/0|2023-01-01|Other|Theirs|7", "theirs\n");
        // The other computer's folder has a picture of that name of its own.
        writePicture(other + "/Data/logo.png", Qt::blue);
        // Taken with the blue logo.png in place, so writing over that picture would show as a
        // difference.
        const auto otherBefore = contents(other);
        ManagerFixture::WindowsClosedAtEnd windowsClosed;
        ClosedAtEnd closed;
        QPointer<SessionWindow> project = openTheProject();
        QVERIFY(project);
        project->notesField->setFocus();
        QTest::keyClicks(project->notesField, "last words");

        PrefsWindow *w = open();
        ScriptedDialogs d;
        d.message("Hourloom now uses the folder");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        // Lets the closed project window be destroyed before the QPointer is checked.
        destroyClosed();
        QVERIFY(!project);
        QCOMPARE(gHRLFolder, other);

        // The project was saved in the former folder, which nothing touches
        // afterwards.
        const auto formerAfter = contents(former);
        QVERIFY(formerAfter.value(kProject).contains("last words"));
        auto formerRest = formerAfter;
        formerRest.remove(kProject);
        formerBefore.remove(kProject);
        QCOMPARE(formerRest, formerBefore);
        // The picture came along under a free name; nothing else changed there.
        QCOMPARE(gInvoiceImageName, QString("logo (2).png"));
        QVERIFY(!gInvoiceImage.isNull());
        auto expected = otherBefore;
        // The snapshot of the target with exactly one more entry, the red picture's bytes under
        // the new name.
        expected.insert("Data/logo (2).png", logo);
        QCOMPARE(contents(other), expected);

        // Closing everything writes nothing into the former folder.
        w->close();
        destroyClosed();
        // The manager and any project window may write as they close; the checks after this show
        // that the former folder gets none of it and the new one gets no copy of the project.
        ManagerFixture::closeProjectWindows();
        ManagerFixture::closeManager();
        QCOMPARE(contents(former), formerAfter);
        QVERIFY(!contents(other).contains(kProject));
    }

    void aHeaderPictureThatCannotComeAlongIsDropped()
    {
        TempHome home;
        home.makeProgramFolders();
        fillProgramFolder();   // its logo.png is no picture
        gInvoiceImageName = "logo.png";
        // A loaded picture has to go with the name: a window opened with a name but a null image
        // drops the name at once, and there would be nothing left to bring along at the switch.
        gInvoiceImage = QImage(2, 2, QImage::Format_RGB32);
        const QString other = home.path() + "/Dropbox/Hourloom";
        // Only the empty Data folder, so the final check can ask for no entries at all: no failed
        // copy may remain.
        QDir().mkpath(other + "/Data");
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        ScriptedDialogs d;
        // Two dialogs in this order, first the switch itself and then the loss of the header.
        // seen().at(1) below is therefore the second one.
        d.message("Hourloom now uses the folder").message("Your invoices now use the default header.");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(d.seen().at(1).explanation.contains("logo.png"));
        QCOMPARE(gInvoiceImageName, QString());
        QVERIFY(gInvoiceImage.isNull());
        // The window follows the globals while open: with no picture left, "Use default header" is
        // checked.
        QVERIFY(w->CheckBox2->isChecked());
        QCOMPARE(entries(other + "/Data"), QStringList());
    }

    void aWindowThatStaysOpenStopsTheSwitch_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void aWindowThatStaysOpenStopsTheSwitch()
    {
        QFETCH(bool, paused);
        TempHome home;
        home.makeProgramFolders();
        const QString dropbox = home.path() + "/Dropbox";
        QDir().mkpath(dropbox);
        fillProgramFolder();
        ManagerFixture::WindowsClosedAtEnd windowsClosed;
        ClosedAtEnd closed;
        QPointer<SessionWindow> project = openTheProject();
        QVERIFY(project);
        QTest::mouseClick(project->startButton, Qt::LeftButton);
        if (paused)
            QTest::mouseClick(project->startButton, Qt::LeftButton);
        QCOMPARE(project->sessionRunning(), !paused);
        const auto before = contents(gHRLFolder);

        PrefsWindow *w = open();
        ScriptedDialogs d;
        d.confirm(paused ? "There is a session paused." : "There is a session running.", false)
            .message("Your data was not moved to the Dropbox folder.");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(d.seen().at(1).explanation.contains("\"Website\""));
        QVERIFY(project && project->isVisible());
        QCOMPARE(gHRLFolder, home.appSupport() + "/Hourloom");
        QCOMPARE(contents(gHRLFolder), before);
        QCOMPARE(entries(dropbox), QStringList());
        QVERIFY(w->RadioButton8->isChecked());
        QVERIFY(!w->RadioButton7->isChecked());
        QCOMPARE(project->startButton->text(), paused ? QString("Resume") : QString("Pause"));
        project->Timer1->stop();
    }

    // The project cannot be saved as its window closes (a full disk). Closing
    // without saving moves the file as it was, and nothing writes it back;
    // keeping the window stops the switch.
    void aWindowWhoseSaveFailsMovesAsItWasOrStopsTheSwitch_data()
    {
        // The column is both the answer given to the question and the choice between the two sets
        // of checks.
        QTest::addColumn<bool>("closeWithoutSaving");
        QTest::newRow("close without saving") << true;
        QTest::newRow("keep the window open") << false;
    }
    void aWindowWhoseSaveFailsMovesAsItWasOrStopsTheSwitch()
    {
        QFETCH(bool, closeWithoutSaving);
        TempHome home;
        home.makeProgramFolders();
        const QString dropbox = home.path() + "/Dropbox";
        QDir().mkpath(dropbox);
        fillProgramFolder();
        const QString former = gHRLFolder;
        ManagerFixture::WindowsClosedAtEnd windowsClosed;
        ClosedAtEnd closed;
        QPointer<SessionWindow> project = openTheProject();
        QVERIFY(project);
        const auto before = contents(gHRLFolder);   // as the window saved it when it opened
        project->notesField->setFocus();
        QTest::keyClicks(project->notesField, "unsaved words");

        PrefsWindow *w = open();
        ScriptedDialogs d;
        // Asked in both rows. The answer true closes the window without its text; false keeps it,
        // and one more message then follows.
        d.confirm("could not be saved", closeWithoutSaving);
        if (!closeWithoutSaving)
            d.message("Your data was not moved to the Dropbox folder.");
        // The fault is in force just around the click, so it hits the save of the closing window;
        // the saves further down work again.
        SafeFile::Testing::setFault({0});
        click(w->RadioButton7);
        SafeFile::Testing::clearFault();
        QVERIFY2(d.ok(), d.failures());
        destroyClosed();
        if (closeWithoutSaving) {
            QVERIFY(!project);
            QCOMPARE(gHRLFolder, dropbox + "/Hourloom");
            // The snapshot is from before the typing, so "unsaved words" must be missing from the
            // moved project file.
            QCOMPARE(contents(gHRLFolder), before);
            QCOMPARE(entries(QFileInfo(former).path()), QStringList());
        } else {
            QVERIFY(project && project->isVisible());
            QCOMPARE(gHRLFolder, former);
            QCOMPARE(contents(gHRLFolder), before);
            QCOMPARE(entries(dropbox), QStringList());
            QVERIFY(w->RadioButton8->isChecked());
        }
        w->close();
        destroyClosed();
        // With saving possible again, this shows what a late save would do. After a move nothing
        // may reappear at the former place or alter the moved files; a window that was kept writes
        // its text now.
        ManagerFixture::closeProjectWindows();
        destroyClosed();
        if (closeWithoutSaving) {
            QCOMPARE(contents(gHRLFolder), before);
            QCOMPARE(entries(QFileInfo(former).path()), QStringList());
        } else {
            QVERIFY(contents(former).value(kProject).contains("unsaved words"));
        }
    }

    void theWindowKeepsItsFoldersWhenTheFormerFolderStays()
    {
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        // The Dropbox folder on another file system, so that the folder is
        // copied; the former folder cannot be renamed away.
        QTemporaryDir elsewhere(ArchiveFixture::otherFileSystemBase() + "/hourloom-XXXXXX");
        if (!elsewhere.isValid() || ArchiveFixture::deviceOf(elsewhere.path()) == ArchiveFixture::deviceOf(home.path()))
            QSKIP("no second file system here");
        const QString dropbox = home.path() + "/Dropbox";
        QVERIFY(QFile::link(elsewhere.path(), dropbox));
        const QString program = gHRLFolder;
        // Locked where the user may lock files; else in a root the user may
        // not change.
        ArchiveFixture::Locked lock(program);
        const QString root = home.appSupport();
        const QFile::Permissions rights = QFile::permissions(root);
        const auto giveBack = qScopeGuard([&] { QFile::setPermissions(root, rights); });
        if (!lock.locked()) {
            QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner);
            if (::access(QFile::encodeName(root).constData(), W_OK) == 0)
                QSKIP("the folder can be neither locked nor kept from changing here");
        }
        const QString data = gDataFolder;
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        ScriptedDialogs d;
        d.message("Your data could not be moved to the Dropbox folder.");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(d.seen().at(0).explanation.contains("could not be taken away"));
        QCOMPARE(gHRLFolder, program);
        QCOMPARE(gDataFolder, data);
        QCOMPARE(contents(program), before);
        QCOMPARE(entries(elsewhere.path()), QStringList());
        QVERIFY(w->RadioButton8->isChecked());
    }

    void copyingMovesEveryFileAcrossFileSystems()
    {
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        DataMove::Options copyOnly;
        // Forces the copying way even though both folders are on one file system, so this test
        // needs no second one.
        copyOnly.allowRename = false;
        const DataMove::Result r = DataMove::moveProgramFolder(home.appSupport(), to, copyOnly);
        QVERIFY2(r.moved(), qPrintable(r.error));
        // A move can succeed and still carry a warning; a complete one must not.
        QVERIFY(r.warning.isEmpty());
        QCOMPARE(contents(to + "/Hourloom"), before);
        QCOMPARE(entries(to), QStringList{"Hourloom"});
        QCOMPARE(entries(home.appSupport()), QStringList());
        QCOMPARE(gHRLFolder, home.appSupport() + "/Hourloom");   // no global touched
    }

    void aMoveThatFailsHalfWayChangesNothing_data()
    {
        // The two rows stop the move at different stages: during the copying, and after it, when
        // the former folder is to go.
        QTest::addColumn<bool>("copyFails");
        QTest::newRow("a file cannot be copied") << true;
        QTest::newRow("the former folder cannot be taken away") << false;
    }
    void aMoveThatFailsHalfWayChangesNothing()
    {
        QFETCH(bool, copyFails);
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        DataMove::Options failing;
        failing.allowRename = false;
        bool copied = false;
        if (copyFails)
            failing.beforeCopy = [](const QString &relative) { return relative != "Data/Clients"; };
        else
            failing.beforeRetire = [&] {
                // Records that the copy was already complete when this hook was asked; returning
                // false then makes the taking away fail.
                copied = contents(to + "/Hourloom") == before;   // the whole copy stands there
                return false;
            };
        const DataMove::Result r = DataMove::moveProgramFolder(home.appSupport(), to, failing);
        QCOMPARE(r.outcome, DataMove::Outcome::Failed);
        QVERIFY(!r.error.isEmpty());
        // Proves that the intended stage was reached. In the first row beforeRetire is not set and
        // copied stays false; in the second it must have become true.
        QCOMPARE(copied, !copyFails);
        QCOMPARE(contents(home.appSupport() + "/Hourloom"), before);
        QCOMPARE(entries(home.appSupport()), QStringList{"Hourloom"});
        QCOMPARE(entries(to), QStringList());   // no "Hourloom", no half copy, no hidden leftovers
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");
        QTest::newRow("same root") << "same" << int(DataMove::Outcome::SameRoot) << "";
        QTest::newRow("no target root") << "noTarget" << int(DataMove::Outcome::NoTargetRoot) << "";
        QTest::newRow("target holds a file named Hourloom") << "fileTaken" << int(DataMove::Outcome::TargetTaken) << "";
        QTest::newRow("no program folder") << "noProgram" << int(DataMove::Outcome::NoProgramFolder) << "";
        QTest::newRow("target inside the program folder")
            << "inside" << int(DataMove::Outcome::Failed) << "The new location lies inside the program folder itself.";
        QTest::newRow("target is the program folder itself")
            << "itself" << int(DataMove::Outcome::Failed) << "The new location lies inside the program folder itself.";
        QTest::newRow("program folder is a link")
            << "link" << int(DataMove::Outcome::Failed) << "is a link to another folder; move that folder by hand.";
    }

    void outcomes()
    {
        QFETCH(QString, setUp);
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        TempHome home;
        home.makeProgramFolders();
        fillProgramFolder();
        QString from = home.appSupport();
        QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        if (setUp == "same")
            to = from + "/.";
        else if (setUp == "noTarget")
            to = home.path() + "/Nowhere";
        else if (setUp == "fileTaken")
            Fixture::write(to + "/Hourloom", "a file");
        else if (setUp == "noProgram")
            from = home.path() + "/Empty";
        else if (setUp == "inside")
            QDir().mkpath(to = gDataFolder + "/Sub");
        else if (setUp == "itself")
            to = gHRLFolder;
        else if (setUp == "link") {
            from = home.path() + "/Linked";
            QDir().mkpath(from);
            QFile::link(gHRLFolder, from + "/Hourloom");
        } else
            QFAIL(qPrintable("unknown set-up " + setUp));
        const auto before = contents(home.path());
        const DataMove::Result r = DataMove::moveProgramFolder(from, to);
        QCOMPARE(int(r.outcome), outcome);
        QVERIFY2(reason.isEmpty() ? r.error.isEmpty() : r.error.endsWith(reason), qPrintable(r.error));
        QCOMPARE(contents(home.path()), before);
    }

    void repointed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside") << "/a/Hourloom/0|x"
                                << "/b/Hourloom/0|x";
        QTest::newRow("the folder") << "/a/Hourloom"
                                    << "/b/Hourloom";
        QTest::newRow("a sibling with a longer name") << "/a/Hourloom2/f"
                                                      << "/a/Hourloom2/f";
        QTest::newRow("elsewhere") << "/c/f"
                                   << "/c/f";
        QTest::newRow("none") << ""
                              << "";
    }

    void repointed()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(DataMove::repointed(path, "/a/Hourloom", "/b/Hourloom"), expected);
    }

    // ---- the copying move, step by step --------------------------------------------

    // Every copied file is synced, and every copied folder, and the new root
    // once the copy has its name, before the old folder leaves its own.
    void aCopiedSwitchIsOnTheDiskBeforeTheOldFolderGoes()
    {
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        QStringList steps, paths;
        SafeFile::Testing::setTrace([&](const char *step, const QString &path) {
            steps << step;
            paths << path;
        });
        const auto untrace = qScopeGuard([] { SafeFile::Testing::setTrace({}); });
        QVERIFY(switchByCopy(home.appSupport(), to).moved());
        QCOMPARE(contents(to + "/Hourloom"), before);

        const auto at = [&](const char *step, const std::function<bool(const QString &)> &where) {
            for (qsizetype i = 0; i < steps.size(); ++i)
                if (steps.at(i) == step && where(paths.at(i)))
                    return i;
            return qsizetype(-1);
        };
        const qsizetype retired = at("rename", [&](const QString &p) { return p.contains("/.Hourloom-moved-"); });
        const qsizetype named = at("rename", [&](const QString &p) { return p == to + "/Hourloom"; });
        QVERIFY(named >= 0 && retired > named);
        QCOMPARE(int(steps.mid(0, named).count("sync")), int(before.size()));   // each file, before the name
        const QString staging = QFileInfo(paths.at(at("write", [](const QString &) { return true; }))).absolutePath();
        QVERIFY2(staging.contains("/.Hourloom-moving-"), qPrintable(staging));
        const QString stagingRoot = staging.section('/', 0, QDir::cleanPath(to).count('/') + 1);
        for (const QString &folder : {stagingRoot, stagingRoot + "/Data"}) {
            const qsizetype synced = at("sync folder", [&](const QString &p) { return p == folder; });
            QVERIFY2(synced >= 0 && synced < named, qPrintable(folder));
        }
        // (The switch's note is synced into the new root before.)
        qsizetype rootSynced = -1;
        for (qsizetype i = named + 1; i < steps.size() && rootSynced < 0; ++i)
            if (steps.at(i) == "sync folder" && paths.at(i) == to)
                rootSynced = i;
        QVERIFY(rootSynced > named && rootSynced < retired);
        const qsizetype removed = at("remove", [](const QString &p) { return p.contains("/.Hourloom-moved-"); });
        QVERIFY(removed > retired);
        // The old root's new name for its folder is on the disk before that
        // folder is taken apart.
        qsizetype oldRootSynced = -1;
        for (qsizetype i = retired + 1; i < removed; ++i)
            if (steps.at(i) == "sync folder" && paths.at(i) == home.appSupport())
                oldRootSynced = i;
        QVERIFY(oldRootSynced > retired);
    }

    // A switch killed at each step of each file's copy: the data stays whole
    // where it was, nothing is named "Hourloom" in the new root, and the
    // next start takes the partial copy away.
    void aSwitchKilledMidCopyLosesNothing_data()
    {
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("file");
        const std::pair<const char *, SafeFile::Testing::Stop> stops[] = {
            {"copy written", SafeFile::Testing::Stop::AfterTempWritten},
            {"copy synced", SafeFile::Testing::Stop::BeforeRename},
            {"copy named", SafeFile::Testing::Stop::AfterRename},
        };
        for (const auto &[what, stop] : stops)
            for (int file = 0; file < 5; ++file)
                QTest::addRow("%s, file %d", what, file + 1) << int(stop) << file;
    }
    void aSwitchKilledMidCopyLosesNothing()
    {
        QFETCH(int, stop);
        QFETCH(int, file);
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        SafeFile::Testing::setFault({-1, 0, false, SafeFile::Testing::Stop(stop), file});
        const DataMove::Result r = switchByCopy(home.appSupport(), to);
        SafeFile::Testing::clearFault();
        QVERIFY(!r.moved());
        QCOMPARE(contents(home.appSupport() + "/Hourloom"), before);
        QVERIFY(!QFileInfo::exists(to + "/Hourloom"));
        QCOMPARE(entries(to).size(), 1);   // the hidden copy, cut off

        const LeftoverCopies::Report tidied =
            LeftoverCopies::cleanRoots({home.appSupport(), to}, home.appSupport() + "/Hourloom");
        QVERIFY2(tidied.kept.isEmpty(), qPrintable(tidied.kept.join(", ")));
        QCOMPARE(tidied.removed.size(), 1);
        QCOMPARE(entries(to), QStringList());
        QCOMPARE(contents(home.appSupport() + "/Hourloom"), before);
    }

    // The same kills, as a running copy makes the switch: its lock file is
    // in the folder and copied along, and the next start, finding the
    // partial copy, holds the lock file anew with its own content.
    void aSwitchKilledMidCopyIsTidiedByTheNextRun_data()
    {
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("file");
        const std::pair<const char *, SafeFile::Testing::Stop> stops[] = {
            {"copy written", SafeFile::Testing::Stop::AfterTempWritten},
            {"copy named", SafeFile::Testing::Stop::AfterRename},
        };
        for (const auto &[what, stop] : stops)
            for (int file = 0; file < 6; ++file)
                QTest::addRow("%s, file %d", what, file + 1) << int(stop) << file;
    }
    void aSwitchKilledMidCopyIsTidiedByTheNextRun()
    {
        QFETCH(int, stop);
        QFETCH(int, file);
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString lock = lockIn(gDataFolder);
        QCOMPARE(Folders::lockDataFolder(gDataFolder), Folders::LockResult::Taken);
        const auto unlock = qScopeGuard([] { Folders::unlockDataFolder(); });
        const QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        SafeFile::Testing::setFault({-1, 0, false, SafeFile::Testing::Stop(stop), file});
        QVERIFY(!switchByCopy(home.appSupport(), to).moved());
        SafeFile::Testing::clearFault();
        QCOMPARE(entries(to).size(), 1);

        // The next run: the killed run's lock file is taken over.
        Folders::unlockDataFolder();
        Fixture::write(lock, "999999\nhourloom\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        const LeftoverCopies::Report tidied =
            LeftoverCopies::cleanRoots({home.appSupport(), to}, home.appSupport() + "/Hourloom");
        QVERIFY2(tidied.kept.isEmpty(), qPrintable(tidied.kept.join(", ")));
        QCOMPARE(entries(to), QStringList());
        auto after = contents(home.appSupport() + "/Hourloom");
        after.remove("Data/" + Folders::lockFileName());
        QCOMPARE(after, before);
    }

    // The new root's sync after the copy took the name "Hourloom" fails:
    // the copy is taken back, the former folder stays in charge as it was.
    void aSwitchWhoseNewRootCannotBeSyncedTakesTheCopyBack()
    {
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        bool failed = false;
        SafeFile::Testing::setTrace([&](const char *step, const QString &path) {
            if (!failed && QByteArray(step) == "sync folder" && QDir::cleanPath(path) == QDir::cleanPath(to)
                && QFileInfo(to + "/Hourloom").isDir()) {
                failed = true;
                SafeFile::Testing::Fault fault{-1, EIO};
                fault.skip = -1;   // from this very sync on
                fault.failFolderSync = true;
                SafeFile::Testing::setFault(fault);
            }
        });
        const auto untrace = qScopeGuard([] {
            SafeFile::Testing::setTrace({});
            SafeFile::Testing::clearFault();
        });
        const DataMove::Result r = switchByCopy(home.appSupport(), to);
        QVERIFY(failed);
        QCOMPARE(r.outcome, DataMove::Outcome::Failed);
        QVERIFY2(r.error.contains(QString::fromLocal8Bit(std::strerror(EIO))), qPrintable(r.error));
        QCOMPARE(contents(home.appSupport() + "/Hourloom"), before);
        QCOMPARE(entries(home.appSupport()), QStringList{"Hourloom"});
        QCOMPARE(entries(to), QStringList());
    }

    // Failures the disk gives at each step, for the first and the last file:
    // nothing changes, nothing is left in the new root, the reason is the
    // system's own.
    void aSwitchThatFailsSaysWhy_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("failSync");
        QTest::addColumn<bool>("failFolderSync");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        const std::tuple<const char *, int, QString> errors[] = {
            {"full disk", ENOSPC, "The disk is full"},
            {"read error", EIO, QString::fromLocal8Bit(std::strerror(EIO))},
        };
        for (const auto &[what, error, reason] : errors)
            for (int skip : {0, 4}) {
                QTest::addRow("%s, first byte of file %d", what, skip + 1)
                    << 0 << false << false << skip << error << reason;
                QTest::addRow("%s, sync of file %d", what, skip + 1) << -1 << true << false << skip << error << reason;
                QTest::addRow("%s, folder sync after file %d", what, skip + 1)
                    << -1 << false << true << skip << error << reason;
            }
    }
    void aSwitchThatFailsSaysWhy()
    {
        QFETCH(int, failAt);
        QFETCH(bool, failSync);
        QFETCH(bool, failFolderSync);
        QFETCH(int, skip);
        QFETCH(int, error);
        QFETCH(QString, reason);
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        SafeFile::Testing::Fault fault{failAt, error, failSync, SafeFile::Testing::Stop::Never, skip};
        fault.failFolderSync = failFolderSync;
        SafeFile::Testing::setFault(fault);
        const DataMove::Result r = switchByCopy(home.appSupport(), to);
        SafeFile::Testing::clearFault();
        QCOMPARE(r.outcome, DataMove::Outcome::Failed);
        QVERIFY2(r.error.contains(reason), qPrintable(r.error));
        QVERIFY2(!r.error.contains("Unknown error"), qPrintable(r.error));
        QCOMPARE(contents(home.appSupport() + "/Hourloom"), before);
        QCOMPARE(entries(home.appSupport()), QStringList{"Hourloom"});
        QCOMPARE(entries(to), QStringList());
    }

    // Into a real full disk (the test script mounts a small one): the
    // message says the disk is full, and nothing is left on it.
    void aSwitchIntoAFullDiskSaysSo()
    {
        const QString smallFs = qEnvironmentVariable("HOURLOOM_TEST_SMALL_FS");
        if (smallFs.isEmpty())
            QSKIP("HOURLOOM_TEST_SMALL_FS names no small file system");
        TempHome home;
        home.makeProgramFolders();
        fillProgramFolder();
        Fixture::write(gHRLFolder + "/0|2024-01-01|Big|Many sessions|1", QByteArray(400 * 1024, 'x'));
        const auto before = contents(gHRLFolder);
        const QString to = smallFs + "/hourloom-switch-test";
        QDir(to).removeRecursively();
        QVERIFY(QDir().mkpath(to));
        const auto tidy = qScopeGuard([&] { QDir(to).removeRecursively(); });
        const DataMove::Result r = DataMove::moveProgramFolder(home.appSupport(), to);
        QCOMPARE(r.outcome, DataMove::Outcome::Failed);
        QVERIFY2(r.error.contains("The disk is full"), qPrintable(r.error));
        QCOMPARE(contents(gHRLFolder), before);
        QCOMPARE(entries(to), QStringList());
    }

    // A folder "Hourloom" made in the new root while the copy is under way
    // (another computer's, through Dropbox) is never replaced.
    void aFolderMadeAtTheTargetDuringTheCopyIsKept()
    {
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        DataMove::Options meanwhile;
        meanwhile.beforeCopy = [&](const QString &) { return QDir().mkpath(to + "/Hourloom"); };
        const DataMove::Result r = switchByCopy(home.appSupport(), to, meanwhile);
        QVERIFY(!r.moved());
        QVERIFY2(r.error.contains(QString::fromLocal8Bit(std::strerror(EEXIST))), qPrintable(r.error));
        QCOMPARE(entries(to), QStringList{"Hourloom"});
        QCOMPARE(entries(to + "/Hourloom"), QStringList());
        QCOMPARE(contents(home.appSupport() + "/Hourloom"), before);
    }

    // A root beside the program folder whose name begins with its name.
    void aSwitchIntoASiblingFolderNamedLikeTheProgramFolder_data()
    {
        QTest::addColumn<bool>("allowRename");
        QTest::newRow("renamed") << true;
        QTest::newRow("copied") << false;
    }
    void aSwitchIntoASiblingFolderNamedLikeTheProgramFolder()
    {
        QFETCH(bool, allowRename);
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString to = home.appSupport() + "/Hourloom Backup";
        QDir().mkpath(to);
        DataMove::Options options;
        options.allowRename = allowRename;
        const DataMove::Result r = DataMove::moveProgramFolder(home.appSupport(), to, options);
        QVERIFY2(r.moved(), qPrintable(r.error));
        QCOMPARE(contents(to + "/Hourloom"), before);
        QCOMPARE(entries(home.appSupport()), QStringList{"Hourloom Backup"});
    }

    // Each copied file and folder keeps its permissions under the usual
    // umask, and its time of last change.
    void aCopiedSwitchKeepsPermissionsAndTimes()
    {
        TempHome home;
        home.makeProgramFolders();
        fillProgramFolder();
        const QString project = gHRLFolder + "/" + kProject;
        const mode_t mask = ::umask(022);
        const auto restore = qScopeGuard([mask] { ::umask(mask); });
        QCOMPARE(::chmod(QFile::encodeName(project).constData(), 0664), 0);
        QCOMPARE(::chmod(QFile::encodeName(gDataFolder).constData(), 0770), 0);
        const struct utimbuf then {
            1500000000, 1500000000
        };
        QCOMPARE(::utime(QFile::encodeName(project).constData(), &then), 0);
        const QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        QVERIFY(switchByCopy(home.appSupport(), to).moved());
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(to + "/Hourloom/" + kProject).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0664);
        QCOMPARE(qint64(st.st_mtime), qint64(1500000000));
        QCOMPARE(::stat(QFile::encodeName(to + "/Hourloom/Data").constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0770);
    }

    // A root in which nothing can be made (held by the system), or whose
    // old folder cannot leave its place: the message says the system's
    // reason, and nothing changes.
    void aRootThatRefusesSaysWhy_data()
    {
        QTest::addColumn<bool>("holdNewRoot");
        QTest::newRow("the new root") << true;
        QTest::newRow("the old root") << false;
    }
    void aRootThatRefusesSaysWhy()
    {
        QFETCH(bool, holdNewRoot);
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        ArchiveFixture::Locked held(holdNewRoot ? to : home.appSupport());
        if (!held.locked())
            QSKIP("folders cannot be held in place here");
        const DataMove::Result r = switchByCopy(home.appSupport(), to);
        QCOMPARE(r.outcome, DataMove::Outcome::Failed);
        QVERIFY2(r.error.contains(QString::fromLocal8Bit(std::strerror(EPERM))), qPrintable(r.error));
        QCOMPARE(contents(home.appSupport() + "/Hourloom"), before);
        QCOMPARE(entries(to), QStringList());
    }

    // A named pipe in the program folder (something another program made)
    // is no file to copy: the switch stops and says so at once, instead of
    // waiting for ever for something to be written into the pipe.
    void aPipeInTheProgramFolderStopsTheSwitchAtOnce()
    {
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString pipe = gHRLFolder + "/pipe";
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString from = home.appSupport(), to = home.path() + "/Dropbox";
        QDir().mkpath(to);

        std::atomic<bool> done{false};
        DataMove::Result r;
        std::thread worker([&] {
            r = switchByCopy(from, to);
            done = true;
        });
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 5000)
            QThread::msleep(10);
        if (!done) {
            // Let the stuck copy go, so that the test can end.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        worker.join();
        QVERIFY2(waited.elapsed() < 5000, "the switch waited on the pipe");
        QCOMPARE(r.outcome, DataMove::Outcome::Failed);
        QVERIFY2(r.error.contains(pipe), qPrintable(r.error));
        QCOMPARE(entries(to), QStringList());
        auto after = contents(gHRLFolder);
        QCOMPARE(after, before);
        QVERIFY(QFileInfo(pipe).exists());
    }
};

// The moc file has to be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
HL_TEST(DataLocationTest)
#include "tst_data_location.moc"
