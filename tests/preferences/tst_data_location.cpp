// Moving the program folder between the application data folder and the
// Dropbox folder: from the window's two buttons, and the move itself.
#include "prefs_fixture.h"

#include "manager/archive_fixture.h"
#include "manager/manager_fixture.h"

#include "app/list_box.h"
#include "app/safe_file.h"
#include "app/single_window.h"
#include "manager/manager_window.h"
#include "preferences/data_move.h"
#include "project/session_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRadioButton>
#include <QtTest>

#include <unistd.h>

using namespace PrefsFixture;

namespace {

const QString kProject = "0|2024-03-01|Acme|Website|1001";

// Every file below folder with its bytes, by path inside it.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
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

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A small picture file of one colour; its bytes.
QByteArray writePicture(const QString &path, const QColor &colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path, "PNG") ? Fixture::read(path) : QByteArray();
}

// The project of the program folder, opened from the manager's list as the
// user does it.
SessionWindow *openTheProject()
{
    managerWindow *m = ManagerFixture::shownManager();
    const int row = ManagerFixture::column(m->ProjectListBox, 4).indexOf("Website");
    if (row < 0)
        return nullptr;
    ManagerFixture::doubleClickRow(m->ProjectListBox, row);
    return gFrontWindow.data();
}

}

class DataLocationTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { close(); }

    void dropboxMovesTheWholeFolderAndDefaultMovesItBack()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString dropbox = home.path() + "/Dropbox";
        QDir().mkpath(dropbox);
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
        QVERIFY(!QFileInfo::exists(home.appSupport() + "/Hourloom"));
        QCOMPARE(entries(home.appSupport()), QStringList());   // nothing left behind
        QCOMPARE(entries(dropbox), QStringList{"Hourloom"});

        // A reopened window shows the new place.
        w->close();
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
        QCOMPARE(contents(gHRLFolder), before);
        QCOMPARE(entries(dropbox), QStringList());
    }

    void aProgramFolderAlreadyInTheTargetIsUsedAsItIs()
    {
        TempHome home;
        home.makeProgramFolders();
        const auto before = fillProgramFolder();
        const QString other = home.path() + "/Dropbox/Hourloom";
        Fixture::write(other + "/Data/Clients", "Other@#@\n");
        const auto otherBefore = contents(other);
        ClosedAtEnd closed;
        PrefsWindow *w = open();

        ScriptedDialogs d;
        d.message("Hourloom now uses the folder \"Hourloom\" that was already in the Dropbox folder.");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        // The folders now point at the one found there; neither folder changed.
        QCOMPARE(gRootFolder, home.path() + "/Dropbox");
        QCOMPARE(gHRLFolder, other);
        QCOMPARE(gDataFolder, other + "/Data");
        QCOMPARE(contents(home.appSupport() + "/Hourloom"), before);
        QCOMPARE(contents(other), otherBefore);
        QVERIFY(w->RadioButton7->isChecked());
        QVERIFY(!w->RadioButton8->isChecked());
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
        QCOMPARE(Fixture::read(home.appSupport() + "/Hourloom/Data/Clients"), QByteArray("Mine@#@@#@@#@@#@@#@@#@@#@\n"));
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
        ManagerFixture::WindowsClosedAtEnd windowsClosed;
        ClosedAtEnd closed;

        // Both ways, each time with the project open and changed.
        for (const QString &note : {QString("to Dropbox"), QString("and back")}) {
            const QString former = gHRLFolder;
            QPointer<SessionWindow> project = openTheProject();
            QVERIFY(project);
            project->notesField->setFocus();
            QTest::keyClicks(project->notesField, note);
            PrefsWindow *w = open();
            ScriptedDialogs d;   // no dialog expected
            click(note == "to Dropbox" ? w->RadioButton7 : w->RadioButton8);
            QVERIFY2(d.ok(), d.failures());
            destroyClosed();
            QVERIFY(!project);
            QCOMPARE(gHRLFolder, (note == "to Dropbox" ? dropbox : home.appSupport()) + "/Hourloom");
            QCOMPARE(entries(QFileInfo(former).path()), QStringList());
            // Every file came along as it was; the project with what its
            // window had.
            auto moved = contents(gHRLFolder);
            QVERIFY(moved.value(kProject).contains(note.toUtf8()));
            moved.remove(kProject);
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
        const QByteArray logo = writePicture(gDataFolder + "/logo.png", Qt::red);
        gInvoiceImage = QImage::fromData(logo);   // as start-up loads it
        const QString former = gHRLFolder;
        auto formerBefore = contents(former);
        const QString other = home.path() + "/Dropbox/Hourloom";
        Fixture::write(other + "/Data/Clients", "Other@#@@#@@#@@#@@#@@#@@#@\n");
        Fixture::write(other + "/0|2023-01-01|Other|Theirs|7", "theirs\n");
        // The other computer's folder has a picture of that name of its own.
        writePicture(other + "/Data/logo.png", Qt::blue);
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
        expected.insert("Data/logo (2).png", logo);
        QCOMPARE(contents(other), expected);

        // Closing everything writes nothing into the former folder.
        w->close();
        destroyClosed();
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
        gInvoiceImage = QImage(2, 2, QImage::Format_RGB32);
        const QString other = home.path() + "/Dropbox/Hourloom";
        QDir().mkpath(other + "/Data");
        ClosedAtEnd closed;
        PrefsWindow *w = open();
        ScriptedDialogs d;
        d.message("Hourloom now uses the folder").message("Your invoices now use the default header.");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(d.seen().at(1).explanation.contains("logo.png"));
        QCOMPARE(gInvoiceImageName, QString());
        QVERIFY(gInvoiceImage.isNull());
        QVERIFY(w->CheckBox2->isChecked());
        QCOMPARE(entries(other + "/Data"), QStringList());
    }

    void aWindowThatStaysOpenStopsTheSwitch()
    {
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
        QVERIFY(project->sessionRunning());
        const auto before = contents(gHRLFolder);

        PrefsWindow *w = open();
        ScriptedDialogs d;
        d.confirm("There is a session running.", false).message("Your data was not moved to the Dropbox folder.");
        click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(d.seen().at(1).explanation.contains("\"Website\""));
        QVERIFY(project && project->isVisible());
        QCOMPARE(gHRLFolder, home.appSupport() + "/Hourloom");
        QCOMPARE(contents(gHRLFolder), before);
        QCOMPARE(entries(dropbox), QStringList());
        QVERIFY(w->RadioButton8->isChecked());
        QVERIFY(!w->RadioButton7->isChecked());
        project->Timer1->stop();
    }

    // The project cannot be saved as its window closes (a full disk). Closing
    // without saving moves the file as it was, and nothing writes it back;
    // keeping the window stops the switch.
    void aWindowWhoseSaveFailsMovesAsItWasOrStopsTheSwitch_data()
    {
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
        d.confirm("could not be saved", closeWithoutSaving);
        if (!closeWithoutSaving)
            d.message("Your data was not moved to the Dropbox folder.");
        SafeFile::Testing::setFault({0});
        click(w->RadioButton7);
        SafeFile::Testing::clearFault();
        QVERIFY2(d.ok(), d.failures());
        destroyClosed();
        if (closeWithoutSaving) {
            QVERIFY(!project);
            QCOMPARE(gHRLFolder, dropbox + "/Hourloom");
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
        if (!elsewhere.isValid()
            || ArchiveFixture::deviceOf(elsewhere.path()) == ArchiveFixture::deviceOf(home.path()))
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
        copyOnly.allowRename = false;
        const DataMove::Result r = DataMove::moveProgramFolder(home.appSupport(), to, copyOnly);
        QVERIFY2(r.moved(), qPrintable(r.error));
        QVERIFY(r.warning.isEmpty());
        QCOMPARE(contents(to + "/Hourloom"), before);
        QCOMPARE(entries(to), QStringList{"Hourloom"});
        QCOMPARE(entries(home.appSupport()), QStringList());
        QCOMPARE(gHRLFolder, home.appSupport() + "/Hourloom");   // no global touched
    }

    void aMoveThatFailsHalfWayChangesNothing_data()
    {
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
                copied = contents(to + "/Hourloom") == before;   // the whole copy stands there
                return false;
            };
        const DataMove::Result r = DataMove::moveProgramFolder(home.appSupport(), to, failing);
        QCOMPARE(r.outcome, DataMove::Outcome::Failed);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(copied, !copyFails);
        QCOMPARE(contents(home.appSupport() + "/Hourloom"), before);
        QCOMPARE(entries(home.appSupport()), QStringList{"Hourloom"});
        QCOMPARE(entries(to), QStringList());   // no "Hourloom", no half copy, no hidden leftovers
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("outcome");
        QTest::newRow("same root") << "same" << int(DataMove::Outcome::SameRoot);
        QTest::newRow("no target root") << "noTarget" << int(DataMove::Outcome::NoTargetRoot);
        QTest::newRow("target holds a file named Hourloom") << "fileTaken" << int(DataMove::Outcome::TargetTaken);
        QTest::newRow("no program folder") << "noProgram" << int(DataMove::Outcome::NoProgramFolder);
        QTest::newRow("target inside the program folder") << "inside" << int(DataMove::Outcome::Failed);
        QTest::newRow("program folder is a link") << "link" << int(DataMove::Outcome::Failed);
    }

    void outcomes()
    {
        QFETCH(QString, setUp);
        QFETCH(int, outcome);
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
        else if (setUp == "link") {
            from = home.path() + "/Linked";
            QDir().mkpath(from);
            QFile::link(gHRLFolder, from + "/Hourloom");
        }
        const auto before = contents(home.path());
        const DataMove::Result r = DataMove::moveProgramFolder(from, to);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(contents(home.path()), before);
    }

    void repointed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside") << "/a/Hourloom/0|x" << "/b/Hourloom/0|x";
        QTest::newRow("the folder") << "/a/Hourloom" << "/b/Hourloom";
        QTest::newRow("a sibling with a longer name") << "/a/Hourloom2/f" << "/a/Hourloom2/f";
        QTest::newRow("elsewhere") << "/c/f" << "/c/f";
        QTest::newRow("none") << "" << "";
    }

    void repointed()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(DataMove::repointed(path, "/a/Hourloom", "/b/Hourloom"), expected);
    }
};

HL_TEST(DataLocationTest)
#include "tst_data_location.moc"
