// A switch of the data onto another disk that meets a folder it cannot list,
// a file it cannot read to its end, or a copy that is not the folder: the
// old folder stays whole and in use, and nothing of the copy is left.
#include "app/data_location.h"
#include "app/folder_tree.h"
#include "app/leftover_copies.h"
#include "app/safe_file.h"
#include "manager/manager_fixture.h"
#include "manager/manager_window.h"
#include "preferences/data_move.h"
#include "prefs_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kProject = "0|2024-03-01|Acme|Website|1001";
const QByteArray kOddName("0|2024-03-02|Caf\xe9|Menu|1002");   // Latin-1, no valid UTF-8

// Every file and link below `folder` with its bytes (a link: its target),
// every folder with "<folder>", on raw names.
QMap<QByteArray, QByteArray> tree(const QByteArray &folder)
{
    QMap<QByteArray, QByteArray> out;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return out;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat st;
        ::lstat(path.constData(), &st);
        if (S_ISDIR(st.st_mode)) {
            out.insert(name, "<folder>");
            const auto inner = tree(path);
            for (auto it = inner.begin(); it != inner.end(); ++it)
                out.insert(name + '/' + it.key(), it.value());
        } else if (S_ISLNK(st.st_mode)) {
            QByteArray target;
            FolderTree::linkTarget(path, &target);
            out.insert(name, "-> " + target);
        } else {
            QByteArray bytes;
            FolderTree::readWhole(path, &bytes);
            out.insert(name, bytes);
        }
    }
    ::closedir(dir);
    return out;
}

QMap<QByteArray, QByteArray> tree(const QString &folder)
{
    return tree(QFile::encodeName(folder));
}

void writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

// A program folder as a user has it: projects, the clients file, the
// preferences, the header picture and a kept version, in gHRLFolder.
void fillProgramFolder()
{
    Fixture::write(gHRLFolder + "/" + kProject, ManagerFixture::projectContent("0", "1001", "$150.00", 40));
    Fixture::write(gHRLFolder + "/0|2024-04-01|Bolt|Logo|1003", ManagerFixture::projectContent("1", "1003", "$75.00"));
    Fixture::write(gDataFolder + "/Clients", "Acme@#@Jo@#@Smith@#@@#@@#@@#@@#@\nBolt@#@Al@#@Li@#@@#@@#@@#@@#@\n");
    Fixture::write(gDataFolder + "/Preferences", QByteArray(23, '\n'));
    Fixture::write(gDataFolder + "/logo.png", QByteArray("\x89PNG fake picture", 17));
    Fixture::write(gDataFolder + "/Other versions/Clients 2024-03-01 10.00.00", "Acme@#@older@#@\n");
    Fixture::write(gDataFolder + "/Other versions/Clients 2024-03-02 11.00.00", "Acme@#@old@#@\n");
    QFile::link("logo.png", gDataFolder + "/header link");
}

// A filled program folder in the application data folder and an empty
// Dropbox folder to switch into.
struct SwitchFixture {
    TempHome home;
    QMap<QByteArray, QByteArray> before;
    QString to;
    SwitchFixture()
    {
        home.makeProgramFolders();
        fillProgramFolder();
        before = tree(gHRLFolder);
        to = home.path() + "/Dropbox";
        QDir().mkpath(to);
    }
};

DataMove::Result switchByCopy(const QString &fromRoot, const QString &toRoot, DataMove::Options options = {})
{
    options.allowRename = false;
    return DataMove::moveProgramFolder(fromRoot, toRoot, options);
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A folder on another file system than `path`'s, for a switch that has to
// copy; empty when this machine has none at hand.
QString otherFileSystem(const QString &path)
{
    struct stat here;
    if (::stat(QFile::encodeName(path).constData(), &here) != 0)
        return {};
    for (const QString &candidate : {qEnvironmentVariable("HOURLOOM_TEST_SMALL_FS"), QStringLiteral("/dev/shm")}) {
        struct stat there;
        if (!candidate.isEmpty() && ::stat(QFile::encodeName(candidate).constData(), &there) == 0
            && there.st_dev != here.st_dev && ::access(QFile::encodeName(candidate).constData(), W_OK) == 0)
            return candidate;
    }
    return {};
}

}

class DataSwitchFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        FolderTree::Testing::clearFault();
        PrefsFixture::close();
        ManagerFixture::closeManager();
    }

    // A folder that cannot be listed, at its start or part-way, fails the
    // switch with the system's reason before anything has a new name.
    void aFolderThatCannotBeListedStopsTheSwitch_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("error");
        for (const char *folder : {"/Hourloom", "/Hourloom/Data", "/Hourloom/Data/Other versions"})
            for (int after : {0, 1})
                for (int error : {EIO, EACCES})
                    QTest::addRow("%s, after %d names, %s", folder, after, error == EIO ? "EIO" : "EACCES")
                        << QString(folder) << after << error;
    }
    void aFolderThatCannotBeListedStopsTheSwitch()
    {
        QFETCH(QString, folder);
        QFETCH(int, after);
        QFETCH(int, error);
        SwitchFixture f;
        const TempHome &home = f.home;
        const auto &before = f.before;
        const QString &to = f.to;
        FolderTree::Testing::setFault({QFile::encodeName(folder), after, -1, error});
        const DataMove::Result r = switchByCopy(home.appSupport(), to);
        FolderTree::Testing::clearFault();
        QCOMPARE(r.outcome, DataMove::Outcome::Failed);
        QVERIFY2(r.error.contains(reason(error)), qPrintable(r.error));
        QVERIFY2(!r.error.contains(".Hourloom-"), qPrintable(r.error));
        QCOMPARE(tree(gHRLFolder), before);
        QCOMPARE(QDir(home.appSupport()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Hourloom"});
        QCOMPARE(tree(to), (QMap<QByteArray, QByteArray>{}));
    }

    // The copy is read back against the folder: a file that reads short,
    // on either side, or a copy that differs, stops the switch.
    void aCopyThatCannotBeShownWholeIsTakenBack_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        QTest::newRow("the original reads short") << "short original" << reason(EIO);
        QTest::newRow("the copy reads short") << "short copy" << reason(EIO);
        QTest::newRow("the copy cannot be listed") << "unlistable copy" << reason(EACCES);
        QTest::newRow("a byte of the copy differs") << "byte"
                                                    << "other bytes";
        QTest::newRow("a file of the copy is cut short") << "cut"
                                                         << "another size";
        QTest::newRow("a file is missing from the copy") << "missing"
                                                         << "missing";
        QTest::newRow("the copy holds one more file") << "extra"
                                                      << "not in the original";
        QTest::newRow("a link of the copy points elsewhere") << "link"
                                                             << "points elsewhere";
        QTest::newRow("a folder of the copy is a file") << "kind"
                                                        << "a file in the copy";
    }
    void aCopyThatCannotBeShownWholeIsTakenBack()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        SwitchFixture f;
        const TempHome &home = f.home;
        const auto &before = f.before;
        const QString &to = f.to;
        DataMove::Options options;
        options.beforeVerify = [&](const QString &copy) {
            const QString clients = copy + "/Data/Clients";
            if (fault == "short original")
                FolderTree::Testing::setFault({"/Hourloom/Data/Clients", -1, 10, EIO});
            else if (fault == "short copy")
                FolderTree::Testing::setFault({QFile::encodeName(clients), -1, 10, EIO});
            else if (fault == "unlistable copy")
                FolderTree::Testing::setFault({QFile::encodeName(copy + "/Data"), 2, -1, EACCES});
            else if (fault == "byte") {
                QByteArray b = Fixture::read(clients);
                b[3] = 'X';
                Fixture::write(clients, b);
            } else if (fault == "cut")
                QFile::resize(clients, 5);
            else if (fault == "missing")
                QFile::remove(copy + "/Data/logo.png");
            else if (fault == "extra")
                Fixture::write(copy + "/Data/stray", "x");
            else if (fault == "link") {
                QFile::remove(copy + "/Data/header link");
                QFile::link("Clients", copy + "/Data/header link");
            } else if (fault == "kind") {
                QDir(copy + "/Data/Other versions").removeRecursively();
                Fixture::write(copy + "/Data/Other versions", "");
            }
        };
        const DataMove::Result r = switchByCopy(home.appSupport(), to, options);
        FolderTree::Testing::clearFault();
        QCOMPARE(r.outcome, DataMove::Outcome::Failed);
        QVERIFY2(r.error.contains(said), qPrintable(r.error));
        QVERIFY2(!r.error.contains(".Hourloom-"), qPrintable(r.error));
        QCOMPARE(tree(gHRLFolder), before);
        QStringList left = QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (fault == "unlistable copy") {
            // A copy that cannot be listed cannot be taken apart either: it
            // stays under its hidden name for the next start's clean-up.
            QCOMPARE(left.size(), 1);
            QVERIFY(left.at(0).startsWith(".Hourloom-moving-"));
        } else {
            QCOMPARE(left, QStringList());
        }
    }

    // A name that is no valid text goes along with the rest, byte for byte,
    // and nothing is left in the old root.
    void aNameThatIsNoTextIsMovedWithTheRest()
    {
        TempHome home;
        home.makeProgramFolders();
        fillProgramFolder();
        writeRaw(QFile::encodeName(gHRLFolder) + '/' + kOddName, "odd\n");
        QVERIFY(::mkdir((QFile::encodeName(gDataFolder) + "/Sub\xff").constData(), 0755) == 0);
        writeRaw(QFile::encodeName(gDataFolder) + "/Sub\xff/in\xfe", "inside\n");
        const auto before = tree(gHRLFolder);
        QVERIFY(before.contains(kOddName));
        const QString to = home.path() + "/Dropbox";
        QDir().mkpath(to);
        const auto tidy = qScopeGuard([&] {
            FolderTree::removeAll(QFile::encodeName(to));
            FolderTree::removeAll(QFile::encodeName(home.appSupport()));
        });
        const DataMove::Result r = switchByCopy(home.appSupport(), to);
        QVERIFY2(r.moved(), qPrintable(r.error));
        QVERIFY2(r.warning.isEmpty(), qPrintable(r.warning));
        QCOMPARE(tree(to + "/Hourloom"), before);
        QCOMPARE(tree(home.appSupport()), (QMap<QByteArray, QByteArray>{}));
    }

    // While both folders stand, the new root holds a note naming the old
    // one, for a start after a crash; it goes with the switch's end, made
    // or taken back.
    void theSwitchNotesTheOldFolderWhileBothStand_data()
    {
        QTest::addColumn<bool>("retires");
        QTest::newRow("the old folder goes") << true;
        QTest::newRow("the old folder cannot go") << false;
    }
    void theSwitchNotesTheOldFolderWhileBothStand()
    {
        QFETCH(bool, retires);
        SwitchFixture f;
        const TempHome &home = f.home;
        const auto &before = f.before;
        const QString &to = f.to;
        const QString note = LeftoverCopies::switchNoteIn(to);
        QByteArray noted;
        DataMove::Options options;
        options.beforeRetire = [&] {
            noted = Fixture::read(note);
            return retires;
        };
        const DataMove::Result r = switchByCopy(home.appSupport(), to, options);
        QCOMPARE(r.moved(), retires);
        QCOMPARE(noted, QFile::encodeName(home.appSupport() + "/Hourloom"));
        QVERIFY(!QFileInfo::exists(note));
        QCOMPARE(tree(retires ? to + "/Hourloom" : gHRLFolder), before);
    }

    // The old folder, renamed aside once the copy is in use, cannot all be
    // removed: the warning says why, and the next start takes it away.
    void anOldFolderThatCannotBeRemovedSaysWhyAndGoesLater()
    {
        SwitchFixture f;
        const TempHome &home = f.home;
        const auto &before = f.before;
        const QString &to = f.to;
        DataMove::Options options;
        options.beforeRetire = [] {
            FolderTree::Testing::setFault({"/Data", 0, -1, EACCES});
            return true;
        };
        const DataMove::Result r = switchByCopy(home.appSupport(), to, options);
        FolderTree::Testing::clearFault();
        QVERIFY2(r.moved(), qPrintable(r.error));
        QVERIFY2(r.warning.contains(reason(EACCES)), qPrintable(r.warning));
        QCOMPARE(tree(to + "/Hourloom"), before);
        const QStringList left = QDir(home.appSupport()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left.size(), 1);
        QVERIFY(r.warning.contains(left.at(0)));

        const LeftoverCopies::Report tidied = LeftoverCopies::cleanRoots({home.appSupport(), to}, to + "/Hourloom");
        QVERIFY2(tidied.kept.isEmpty(), qPrintable(tidied.reasons.join(", ")));
        QCOMPARE(tree(home.appSupport()), (QMap<QByteArray, QByteArray>{}));
        QCOMPARE(tree(to + "/Hourloom"), before);
    }

    // The old folder cannot go and the copy cannot be renamed aside either:
    // it is removed where it is, so that no start takes it for the data.
    void aFailedUndoLeavesNoCopyNamedHourloom()
    {
        SwitchFixture f;
        const TempHome &home = f.home;
        const auto &before = f.before;
        const QString &to = f.to;
        DataMove::Options options;
        options.beforeRetire = [&] {
            FolderTree::Testing::Fault fault;
            fault.pathEnd = QFile::encodeName(to + "/Hourloom");
            fault.renameError = EIO;
            FolderTree::Testing::setFault(fault);
            return false;
        };
        const DataMove::Result r = switchByCopy(home.appSupport(), to, options);
        FolderTree::Testing::clearFault();
        QCOMPARE(r.outcome, DataMove::Outcome::Failed);
        QCOMPARE(tree(to), (QMap<QByteArray, QByteArray>{}));   // no "Hourloom", no note
        QCOMPARE(tree(gHRLFolder), before);
    }

    // Switching onto a folder already there: client edits whose save failed
    // are saved first, or, when they still cannot be, the switch is refused
    // and the edits stay.
    void clientEditsNotYetSavedAreSavedOrStopTheSwitch_data()
    {
        QTest::addColumn<bool>("saveWorksNow");
        QTest::newRow("the save works now") << true;
        QTest::newRow("the save still fails") << false;
    }
    void clientEditsNotYetSavedAreSavedOrStopTheSwitch()
    {
        QFETCH(bool, saveWorksNow);
        TempHome home;
        home.makeProgramFolders();
        fillProgramFolder();
        const QString dropbox = home.path() + "/Dropbox";
        Fixture::write(dropbox + "/Hourloom/Data/Clients", "Zed@#@@#@@#@@#@@#@@#@@#@\n");
        const QString oldData = gDataFolder;
        managerWindow *m = ManagerFixture::shownManager();
        m->TabPanel1->setCurrentIndex(1);
        ManagerFixture::select(m->clientListbox, {0});
        {
            ScriptedDialogs d;
            d.message("could not be saved");
            SafeFile::Testing::setFault({0, EIO});
            m->clientEmail->setFocus();
            QTest::keyClicks(m->clientEmail, "jo@acme.test");
            QTest::keyClick(m->clientEmail, Qt::Key_Return);
            QVERIFY2(d.ok(), d.failures());
        }
        if (saveWorksNow)
            SafeFile::Testing::clearFault();
        PrefsFixture::ClosedAtEnd closed;
        PrefsWindow *w = PrefsFixture::open();
        ScriptedDialogs d;
        d.message(saveWorksNow ? "now uses the folder" : "was not moved");
        PrefsFixture::click(w->RadioButton7);
        SafeFile::Testing::clearFault();
        QVERIFY2(d.ok(), d.failures());
        if (!saveWorksNow)
            QVERIFY(d.seen().at(0).explanation.contains("client list could not be saved"));
        QVERIFY(Fixture::read(oldData + "/Clients").contains("jo@acme.test") == saveWorksNow);
        if (saveWorksNow) {
            QCOMPARE(gDataFolder, dropbox + "/Hourloom/Data");
            QCOMPARE(ManagerFixture::column(m->clientListbox, 0), QStringList{"Zed"});
        } else {
            QCOMPARE(gDataFolder, oldData);
            QVERIFY(w->RadioButton8->isChecked());
            QCOMPARE(m->clientListbox->cell(0, 3), QString("jo@acme.test"));   // the e-mail column
        }
    }

    // An archive folder inside the program folder moves with it, and the
    // archive window lists it at its new place.
    void anArchiveFolderInsideTheProgramFolderIsRepointed()
    {
        TempHome home;
        home.makeProgramFolders();
        fillProgramFolder();
        const QString dropbox = home.path() + "/Dropbox";
        QDir().mkpath(dropbox);
        Fixture::write(gHRLFolder + "/Archive/0|2023-01-01|Old|Thing|9", "x");
        gArchiveFolder = gHRLFolder + "/Archive";
        gInvoiceFolder = home.path() + "/Invoices";
        PrefsFixture::ClosedAtEnd closed;
        PrefsWindow *w = PrefsFixture::open();
        ScriptedDialogs quiet;
        PrefsFixture::click(w->RadioButton7);
        QVERIFY2(quiet.ok(), quiet.failures());
        QCOMPARE(gArchiveFolder, dropbox + "/Hourloom/Archive");
        QCOMPARE(gInvoiceFolder, home.path() + "/Invoices");   // outside: as it was
        QVERIFY(QFileInfo::exists(gArchiveFolder + "/0|2023-01-01|Old|Thing|9"));
    }

    // Each refusal of the window says its own reason, and nothing changes.
    void eachRefusalSaysItsOwnReason_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("said");
        QTest::newRow("no Dropbox folder") << "none"
                                           << "There is no folder";
        QTest::newRow("a file named Hourloom there") << "file"
                                                     << "There is already an item named";
        QTest::newRow("the program folder is gone") << "gone"
                                                    << "is missing";
        QTest::newRow("the program folder is a link") << "link"
                                                      << "is a link";
    }
    void eachRefusalSaysItsOwnReason()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, said);
        TempHome home;
        home.makeProgramFolders();
        const QString dropbox = home.path() + "/Dropbox";
        if (setUp != "none")
            QDir().mkpath(dropbox);
        if (setUp == "file")
            Fixture::write(dropbox + "/Hourloom", "mine\n");
        if (setUp == "gone")
            QDir(gHRLFolder).removeRecursively();
        if (setUp == "link") {
            const QString real = home.path() + "/Real";
            QVERIFY(QDir().rename(gHRLFolder, real));
            QVERIFY(QFile::link(real, gHRLFolder));
        }
        const QString folder = gHRLFolder;
        const auto before = tree(home.path());
        PrefsFixture::ClosedAtEnd closed;
        PrefsWindow *w = PrefsFixture::open();
        ScriptedDialogs d;
        d.message("");
        PrefsFixture::click(w->RadioButton7);
        QVERIFY2(d.ok(), d.failures());
        const QString told = d.seen().at(0).message + "\n" + d.seen().at(0).explanation;
        QVERIFY2(told.contains(said), qPrintable(told));
        QCOMPARE(gHRLFolder, folder);
        QCOMPARE(tree(home.path()), before);
        QVERIFY(!w->RadioButton7->isChecked());
    }

    // The switch killed at each step that changes the disk (a child
    // process ends there, as a kill would end the program), then the next
    // start: one program folder holds all the data, it is the one a start
    // takes, and nothing else of the switch is left.
    void aSwitchKilledAtAnyStepLosesNothing_data()
    {
        QTest::addColumn<bool>("intoDropbox");
        QTest::newRow("into Dropbox") << true;
        QTest::newRow("away from Dropbox") << false;
    }
    void aSwitchKilledAtAnyStepLosesNothing()
    {
        QFETCH(bool, intoDropbox);
        int steps = 0;
        for (int killAt = 1;; ++killAt) {
            TempHome home;
            const QString dropbox = home.path() + "/Dropbox";
            const QString fromRoot = intoDropbox ? home.appSupport() : dropbox;
            const QString toRoot = intoDropbox ? dropbox : home.appSupport();
            QDir().mkpath(home.appSupport());
            QDir().mkpath(dropbox);
            gHRLFolder = fromRoot + "/Hourloom";
            gDataFolder = gHRLFolder + "/Data";
            QDir().mkpath(gDataFolder);
            fillProgramFolder();
            const auto before = tree(gHRLFolder);

            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                int seen = 0;
                SafeFile::Testing::setTrace([&](const char *, const QString &) {
                    if (++seen == killAt)
                        ::_exit(3);
                });
                ::_exit(switchByCopy(fromRoot, toRoot).moved() ? 0 : 1);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            const bool killed = WEXITSTATUS(status) == 3;
            QVERIFY2(killed || WEXITSTATUS(status) == 0, qPrintable(QString("step %1").arg(killAt)));

            // The next start, as App::Event_Open makes it.
            const LeftoverCopies::TwoFolders pair =
                LeftoverCopies::settleTwoFolders(home.appSupport(), dropbox, DataLocation::chooseRoot());
            QVERIFY2(LeftoverCopies::twoFoldersMessage(pair).isEmpty(), qPrintable(pair.error));
            const QString inUse = DataLocation::chooseRoot() + "/Hourloom";
            const LeftoverCopies::Report tidied = LeftoverCopies::cleanRoots({home.appSupport(), dropbox}, inUse);
            QVERIFY2(tidied.kept.isEmpty(), qPrintable(tidied.reasons.join(", ")));
            const QString step = QString("killed at step %1").arg(killAt);
            QVERIFY2(tree(inUse) == before, qPrintable(step));
            for (const QString &root : {home.appSupport(), dropbox}) {
                const QStringList left = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                QVERIFY2(left == (root + "/Hourloom" == inUse ? QStringList{"Hourloom"} : QStringList()),
                         qPrintable(step + ": " + root + ": " + left.join(", ")));
            }
            if (!killed) {
                QCOMPARE(inUse, toRoot + "/Hourloom");
                steps = killAt - 1;
                break;
            }
        }
        QVERIFY2(steps > 30, qPrintable(QString::number(steps)));   // every file's copy had its steps
    }

    // Through the window, onto a real second file system: the folder that
    // cannot be listed leaves the data in use where it was, and the client
    // list saved afterwards goes there without a word.
    void aSwitchFromTheWindowThatCannotListKeepsTheDataInUse()
    {
        TempHome home;
        const QString other = otherFileSystem(home.path());
        if (other.isEmpty())
            QSKIP("no second file system at hand");
        QTemporaryDir there(other + "/hourloom-switch-XXXXXX");
        QVERIFY(there.isValid());
        home.makeProgramFolders();
        fillProgramFolder();
        const auto before = tree(gHRLFolder);
        const QString oldFolder = gHRLFolder;
        QVERIFY(QFile::link(there.path(), home.path() + "/Dropbox"));
        managerWindow *m = ManagerFixture::shownManager();
        QCOMPARE(m->clientListbox->rowCount(), 2);

        PrefsFixture::ClosedAtEnd closed;
        PrefsWindow *w = PrefsFixture::open();
        ScriptedDialogs d;
        d.message("could not be moved");
        FolderTree::Testing::setFault({"/Hourloom/Data", 1, -1, EIO});
        PrefsFixture::click(w->RadioButton7);
        FolderTree::Testing::clearFault();
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(d.seen().at(0).explanation.contains(reason(EIO)));
        QVERIFY(!d.seen().at(0).explanation.contains(".Hourloom-"));
        QCOMPARE(gHRLFolder, oldFolder);
        QVERIFY(w->RadioButton8->isChecked());
        QCOMPARE(tree(there.path()), (QMap<QByteArray, QByteArray>{}));
        QCOMPARE(tree(gHRLFolder), before);

        ScriptedDialogs quiet;   // the save at closing says nothing
        m->close();
        QVERIFY2(quiet.ok(), quiet.failures());
        QCOMPARE(Fixture::read(gDataFolder + "/Clients"), before.value("Data/Clients"));
    }
};

HL_TEST(DataSwitchFaultsTest)
#include "tst_data_switch_faults.moc"
