// The start-up's clean-up of what cut-off moves left, when a leftover
// cannot be read in full, when links stand among the leftovers, and when the
// folder in use is reached through a leftover's name.
#include "app/app.h"
#include "app/data_location.h"
#include "app/folder_tree.h"
#include "app/folders.h"
#include "app/globals.h"
#include "app/leftover_copies.h"
#include "app/list_file.h"
#include "app/safe_file.h"
#include "manager/archive_fixture.h"
#include "manager/manager_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kProject = "0|2024-03-01|Acme|Website|1001";
// The clients file as the manager writes it when it closes.
const QByteArray kClients = "Acme@#@@#@@#@@#@@#@@#@@#@\n";
const QByteArray kBytes = "session@#@2024-03-01@#@01:00@#@10.00@#@$10.00@#@line@#@$10.00@#@\n#####\n0\n1001\n$10.00\n";

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// One start of the program over the test's home, the windows closed again;
// the dialogs it shows are answered by `d`.
void startUp()
{
    {
        App app;
        QVERIFY(app.Event_Open());
    }
    const Dialogs::Answerer previous = Dialogs::setAnswerer([](const Dialogs::Request &) { return Dialogs::Answer{}; });
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && (w->isVisible() || qobject_cast<managerWindow *>(w)))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogs::setAnswerer(previous);
}

// The program folder with one project and the clients file, and a leftover
// of a switch in the Dropbox folder holding the same; its path.
QString leftoverBeside(TempHome &home, const QString &name = ".Hourloom-moved-abc123")
{
    home.makeProgramFolders();
    Fixture::write(gHRLFolder + "/" + kProject, kBytes);
    Fixture::write(gDataFolder + "/Clients", kClients);
    const QString left = home.path() + "/Dropbox/" + name;
    Fixture::write(left + "/" + kProject, kBytes);
    Fixture::write(left + "/Data/Clients", kClients);
    return left;
}

}

class LeftoverFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ListFile::clearProtection(); }
    void cleanup()
    {
        FolderTree::Testing::clearFault();
        ListFile::clearProtection();
    }

    // A leftover, or a file in it, that cannot be read to its end is never
    // taken for a copy: it stays, named with the system's reason.
    void aLeftoverThatCannotBeReadInFullIsKept_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("listAfter");
        QTest::addColumn<int>("readAfter");
        QTest::addColumn<int>("error");
        QTest::newRow("the folder, at once, EIO") << "" << 0 << -1 << EIO;
        QTest::newRow("the folder, part-way, EIO") << "" << 1 << -1 << EIO;
        QTest::newRow("the folder, part-way, EACCES") << "" << 1 << -1 << EACCES;
        QTest::newRow("its data folder, at once, EACCES") << "/Data" << 0 << -1 << EACCES;
        QTest::newRow("a project that reads short") << "/" + kProject << -1 << 20 << EIO;
        QTest::newRow("the clients file, no byte read") << "/Data/Clients" << -1 << 0 << EIO;
    }
    void aLeftoverThatCannotBeReadInFullIsKept()
    {
        QFETCH(QString, where);
        QFETCH(int, listAfter);
        QFETCH(int, readAfter);
        QFETCH(int, error);
        TempHome home;
        const QString left = leftoverBeside(home);
        // Something found nowhere else lies behind a listing that fails.
        if (listAfter >= 0) {
            Fixture::write(left + "/Data/zz only here", "only\n");
            Fixture::write(left + "/zz only here", "only\n");
        }
        // Once: a second look (the removal's) would see it all.
        FolderTree::Testing::setFault({QFile::encodeName(left + where), listAfter, readAfter, error, 1});
        ScriptedDialogs d;
        d.message("cut off");
        startUp();
        FolderTree::Testing::clearFault();
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(d.seen().at(0).explanation.contains(left + ".kept"));
        QVERIFY2(d.seen().at(0).explanation.contains(reason(error)), qPrintable(d.seen().at(0).explanation));
        QCOMPARE(Fixture::read(left + ".kept/" + kProject), kBytes);
        if (listAfter >= 0)
            QCOMPARE(Fixture::read(left + ".kept/Data/zz only here"), QByteArray("only\n"));
        QCOMPARE(Fixture::read(gHRLFolder + "/" + kProject), kBytes);
    }

    // A leftover whole in the folder in use that the system will not let go
    // is named with the system's reason.
    void aLeftoverThatCannotBeRemovedSaysWhy()
    {
        TempHome home;
        const QString left = leftoverBeside(home);
        if (!ArchiveFixture::setImmutable(left + "/Data/Clients", true))
            QSKIP("files cannot be made immutable here");
        ScriptedDialogs d;
        d.message("cut off");
        startUp();
        // Kept, and renamed so that it is told once.
        QVERIFY(ArchiveFixture::setImmutable(left + ".kept/Data/Clients", false));
        QVERIFY2(d.ok(), d.failures());
        const QString told = d.seen().at(0).explanation;
        QVERIFY2(told.contains(left + "/Data/Clients") && told.contains(reason(EPERM)), qPrintable(told));
    }

    // What was kept is told once: the next start says nothing of it, and
    // removes it once it is whole in the folder in use.
    void aKeptLeftoverIsToldOnceAndGoesWhenWhole()
    {
        TempHome home;
        const QString left = leftoverBeside(home);
        Fixture::write(left + "/Data/notes", "only here\n");
        {
            ScriptedDialogs d;
            d.message("cut off");
            startUp();
            QVERIFY2(d.ok(), d.failures());
        }
        {
            ScriptedDialogs quiet;
            startUp();
            QVERIFY2(quiet.ok(), quiet.failures());
            QCOMPARE(Fixture::read(left + ".kept/Data/notes"), QByteArray("only here\n"));
        }
        Fixture::write(gDataFolder + "/notes", "only here\n");
        ScriptedDialogs quiet;
        startUp();
        QVERIFY2(quiet.ok(), quiet.failures());
        QVERIFY(!QFileInfo::exists(left + ".kept"));
        QVERIFY(!QFileInfo::exists(left));
    }

    // The folder in use is never a leftover, whatever name reaches it: here
    // "Hourloom" is a link to a folder named like a switch's old folder.
    void theFolderInUseIsNeverALeftover()
    {
        TempHome home;
        const QString root = home.appSupport();
        const QString real = root + "/.Hourloom-moved-Qw12Er";
        Fixture::write(real + "/" + kProject, kBytes);
        Fixture::write(real + "/Data/Clients", kClients);
        QVERIFY(QFile::link(real, root + "/Hourloom"));
        ScriptedDialogs quiet;
        startUp();
        QVERIFY2(quiet.ok(), quiet.failures());
        QCOMPARE(Fixture::read(real + "/" + kProject), kBytes);
        QCOMPARE(Fixture::read(root + "/Hourloom/Data/Clients"), kClients);
    }

    // Links among the leftovers: one named like a leftover in the root is
    // never followed nor removed; one inside a leftover is the same as the
    // one in use only when it points at the same target.
    void linksAmongTheLeftovers_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<bool>("leftoverGoes");
        QTest::newRow("a link in the root to the folder in use") << "root link to program" << false;
        QTest::newRow("a link in the root to a copy of it") << "root link to copy" << false;
        QTest::newRow("a link inside, same target") << "same target" << true;
        QTest::newRow("a link inside, another target") << "other target" << false;
        QTest::newRow("a link inside where a file is in use") << "link for file" << false;
    }
    void linksAmongTheLeftovers()
    {
        QFETCH(QString, setUp);
        QFETCH(bool, leftoverGoes);
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(gHRLFolder + "/" + kProject, kBytes);
        Fixture::write(gDataFolder + "/Clients", kClients);
        const QString dropbox = home.path() + "/Dropbox";
        const QString left = dropbox + "/.Hourloom-moving-x1y2z3";
        QDir().mkpath(dropbox);
        QString copy;
        if (setUp == "root link to program") {
            QVERIFY(QFile::link(gHRLFolder, left));
        } else if (setUp == "root link to copy") {
            copy = home.path() + "/mine";
            Fixture::write(copy + "/" + kProject, kBytes);
            QVERIFY(QFile::link(copy, left));
        } else {
            Fixture::write(left + "/" + kProject, kBytes);
            QDir().mkpath(left + "/Data");
            QVERIFY(QFile::link("Clients", gDataFolder + "/picture"));
            if (setUp == "same target")
                QFile::link("Clients", left + "/Data/picture");
            else if (setUp == "other target")
                QFile::link("Elsewhere", left + "/Data/picture");
            else
                QFile::link("Clients", left + "/" + kProject + " link"),
                    Fixture::write(gHRLFolder + "/" + kProject + " link", kBytes);
        }
        ScriptedDialogs d;
        if (!leftoverGoes && !setUp.startsWith("root"))
            d.message("cut off");
        startUp();
        QVERIFY2(d.ok(), d.failures());
        const bool isLink = setUp.startsWith("root");
        QCOMPARE(QFileInfo(left).isSymLink(), isLink);   // a link in the root stays as it is
        if (!isLink) {
            QVERIFY(!QFileInfo::exists(left));
            QCOMPARE(QFileInfo::exists(left + ".kept"), !leftoverGoes);
        }
        QCOMPARE(Fixture::read(gHRLFolder + "/" + kProject), kBytes);
        if (!copy.isEmpty())
            QCOMPARE(Fixture::read(copy + "/" + kProject), kBytes);
    }

    // A copy cut off inside a leftover counts as held only when its bytes are
    // the start of the file in use.
    void aCutOffCopyInsideALeftoverIsHeldOnlyByItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("goes");
        QTest::newRow("nothing yet") << QByteArray() << true;
        QTest::newRow("the start") << kBytes.left(25) << true;
        QTest::newRow("the whole") << kBytes << true;
        QTest::newRow("other bytes of that length") << QByteArray(25, 'x') << false;
        QTest::newRow("longer") << kBytes + "more\n" << false;
    }
    void aCutOffCopyInsideALeftoverIsHeldOnlyByItsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, goes);
        TempHome home;
        const QString left = leftoverBeside(home, ".Hourloom-moving-x1y2z3");
        QFile::remove(left + "/" + kProject);
        Fixture::write(left + "/." + kProject + ".Ab12Cd" + SafeFile::kCopySuffix, bytes);
        ScriptedDialogs d;
        if (!goes)
            d.message("cut off");
        startUp();
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(!QFileInfo::exists(left));
        QCOMPARE(QFileInfo::exists(left + ".kept"), !goes);
    }

    // A copy cut off in the program folder whose bytes are nowhere else is
    // reported, once.
    void aCopyKeptInTheProgramFolderIsReportedOnce()
    {
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(gHRLFolder + "/" + kProject, kBytes);
        const QString temp = gHRLFolder + "/." + kProject + ".Ab12Cd" + SafeFile::kCopySuffix;
        Fixture::write(temp, "not the start\n");
        {
            ScriptedDialogs d;
            d.message("cut off");
            startUp();
            QVERIFY2(d.ok(), d.failures());
            QVERIFY(d.seen().at(0).explanation.contains(temp + ".kept"));
        }
        ScriptedDialogs quiet;
        startUp();
        QVERIFY2(quiet.ok(), quiet.failures());
        QCOMPARE(Fixture::read(temp + ".kept"), QByteArray("not the start\n"));
    }

    // A link named like a save's leftover is left alone, and so is its target.
    void aLinkNamedLikeASaveLeftoverStays()
    {
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(gHRLFolder + "/" + kProject, kBytes);
        const QString link = gHRLFolder + "/." + kProject + ".Ab12Cd" + SafeFile::kTempSuffix;
        QVERIFY(QFile::link(gHRLFolder + "/" + kProject, link));
        const QString dataLink = gDataFolder + "/.Clients.Zx98Yw" + SafeFile::kTempSuffix;
        QVERIFY(QFile::link(gHRLFolder + "/" + kProject, dataLink));
        ScriptedDialogs quiet;
        startUp();
        QVERIFY2(quiet.ok(), quiet.failures());
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo(dataLink).isSymLink());
        QCOMPARE(Fixture::read(gHRLFolder + "/" + kProject), kBytes);
    }

    // A switch cut off after its copy took the name "Hourloom" and before the
    // old folder left: the next start finishes it, whichever way it went.
    void aSwitchCutOffWithTwoWholeFoldersIsFinished_data()
    {
        QTest::addColumn<bool>("intoDropbox");
        QTest::newRow("into Dropbox") << true;
        QTest::newRow("away from Dropbox") << false;
    }
    void aSwitchCutOffWithTwoWholeFoldersIsFinished()
    {
        QFETCH(bool, intoDropbox);
        TempHome home;
        const QString appSupport = home.appSupport(), dropbox = home.path() + "/Dropbox";
        for (const QString &root : {appSupport, dropbox}) {
            Fixture::write(root + "/Hourloom/" + kProject, kBytes);
            Fixture::write(root + "/Hourloom/Data/Clients", kClients);
            Fixture::write(root + "/Hourloom/Data/" + Folders::lockFileName(), "999999\nhourloom\nelsewhere\n");
        }
        const QString from = (intoDropbox ? appSupport : dropbox) + "/Hourloom";
        const QString to = (intoDropbox ? dropbox : appSupport) + "/Hourloom";
        Fixture::write(LeftoverCopies::switchNoteIn(QFileInfo(to).path()), QFile::encodeName(from));
        ScriptedDialogs quiet;
        startUp();
        QVERIFY2(quiet.ok(), quiet.failures());
        QCOMPARE(gHRLFolder, to);
        QVERIFY(!QFileInfo::exists(from));
        QCOMPARE(QDir(QFileInfo(from).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(!QFileInfo::exists(LeftoverCopies::switchNoteIn(QFileInfo(to).path())));
        QCOMPARE(Fixture::read(to + "/" + kProject), kBytes);
    }

    // A run of the program still holds one of the two (its switch is under
    // way): a start beside it touches neither.
    void aPairOneRunStillHoldsIsLeftAlone()
    {
        TempHome home;
        const QString appSupport = home.appSupport(), dropbox = home.path() + "/Dropbox";
        for (const QString &root : {appSupport, dropbox}) {
            Fixture::write(root + "/Hourloom/" + kProject, kBytes);
            QDir().mkpath(root + "/Hourloom/Data");
        }
        Fixture::write(LeftoverCopies::switchNoteIn(dropbox), QFile::encodeName(appSupport + "/Hourloom"));
        QCOMPARE(Folders::lockDataFolder(appSupport + "/Hourloom/Data"), Folders::LockResult::Taken);
        const LeftoverCopies::TwoFolders pair =
            LeftoverCopies::settleTwoFolders(appSupport, dropbox, DataLocation::chooseRoot());
        Folders::unlockDataFolder();
        QCOMPARE(pair.state, LeftoverCopies::TwoFolders::State::One);
        QCOMPARE(Fixture::read(appSupport + "/Hourloom/" + kProject), kBytes);
        QCOMPARE(Fixture::read(dropbox + "/Hourloom/" + kProject), kBytes);
        QVERIFY(QFileInfo::exists(LeftoverCopies::switchNoteIn(dropbox)));
    }

    // The two differ (edits went into one after the cut): both stay, and the
    // user is told which is used and where the other is. Without a switch's
    // note two folders are the user's own and nothing is said.
    void twoFoldersThatDifferAreBothKept_data()
    {
        QTest::addColumn<bool>("noted");
        QTest::newRow("a switch's note") << true;
        QTest::newRow("no note") << false;
    }
    void twoFoldersThatDifferAreBothKept()
    {
        QFETCH(bool, noted);
        TempHome home;
        const QString appSupport = home.appSupport(), dropbox = home.path() + "/Dropbox";
        Fixture::write(appSupport + "/Hourloom/" + kProject, kBytes);
        Fixture::write(dropbox + "/Hourloom/" + kProject, kBytes + "more\n");
        if (noted)
            Fixture::write(LeftoverCopies::switchNoteIn(appSupport), QFile::encodeName(dropbox + "/Hourloom"));
        ScriptedDialogs d;
        if (noted)
            d.message("two places");
        startUp();
        QVERIFY2(d.ok(), d.failures());
        if (noted) {
            const QString told = d.seen().at(0).explanation;
            QVERIFY2(told.contains(dropbox + "/Hourloom") && told.contains(appSupport), qPrintable(told));
        }
        QCOMPARE(gHRLFolder, dropbox + "/Hourloom");
        QCOMPARE(Fixture::read(appSupport + "/Hourloom/" + kProject), kBytes);
        QCOMPARE(Fixture::read(dropbox + "/Hourloom/" + kProject), kBytes + "more\n");
    }

    // A save's temporary file goes at start-up only when this computer made
    // it, or when it has lain untouched so long that no save can still be
    // writing it: another computer's, through Dropbox, may be saving now.
    void onlyTemporariesNoSaveCanStillWriteGo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("daysOld");
        QTest::addColumn<bool>("goes");
        QTest::newRow("this computer's") << "" << 0 << true;
        QTest::newRow("another computer's")
            << ".Clients.Ab12Cd@other-mac" + QString(SafeFile::kTempSuffix) << 0 << false;
        QTest::newRow("another computer's, two days old")
            << ".Clients.Ab12Cd@other-mac" + QString(SafeFile::kTempSuffix) << 2 << true;
        QTest::newRow("named the former way") << ".Clients.Ab12Cd" + QString(SafeFile::kTempSuffix) << 0 << false;
        QTest::newRow("named the former way, two days old")
            << ".Clients.Ab12Cd" + QString(SafeFile::kTempSuffix) << 2 << true;
    }
    void onlyTemporariesNoSaveCanStillWriteGo()
    {
        QFETCH(QString, name);
        QFETCH(int, daysOld);
        QFETCH(bool, goes);
        TempHome home;
        home.makeProgramFolders();
        const QString clients = Fixture::write(gDataFolder + "/Clients", kClients);
        QString temp;
        if (name.isEmpty()) {
            // A save of this computer's, killed with its temporary written.
            SafeFile::Testing::setFault({-1, 0, false, SafeFile::Testing::Stop::AfterTempWritten});
            QVERIFY(SafeFile::replace(clients, "Bolt@#@@#@\n").stopped);
            SafeFile::Testing::clearFault();
            const QStringList hidden = QDir(gDataFolder).entryList({".Clients.*"}, QDir::Files | QDir::Hidden);
            QCOMPARE(hidden.size(), 1);
            temp = gDataFolder + "/" + hidden.at(0);
        } else {
            temp = Fixture::write(gDataFolder + "/" + name, "Bolt@#@@#@\n");
        }
        if (daysOld > 0) {
            QFile f(temp);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-daysOld), QFileDevice::FileModificationTime));
        }
        App::cleanUpAfterCrash(gHRLFolder, gDataFolder);
        QCOMPARE(QFileInfo::exists(temp), !goes);
        QCOMPARE(Fixture::read(clients), kClients);
        if (!goes) {
            // That computer's save still ends as it should.
            QVERIFY(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(clients).constData()) == 0);
            QCOMPARE(Fixture::read(clients), QByteArray("Bolt@#@@#@\n"));
        }
    }

    // A kill while a version was kept aside in "Other versions": its
    // temporary goes when its bytes are (the start of) a data file, and is
    // told once otherwise.
    void aVersionCutOffWhileKeptAsideIsTidied_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("goes");
        QTest::newRow("the clients file's start") << kClients.left(6) << true;
        QTest::newRow("a project's whole") << kBytes << true;
        QTest::newRow("bytes found nowhere else") << QByteArray("Zed@#@@#@\n") << false;
    }
    void aVersionCutOffWhileKeptAsideIsTidied()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, goes);
        TempHome home;
        home.makeProgramFolders();
        Fixture::write(gHRLFolder + "/" + kProject, kBytes);
        Fixture::write(gDataFolder + "/Clients", kClients);
        QDir().mkpath(gDataFolder + "/Other versions");
        SafeFile::Testing::setFault({-1, 0, false, SafeFile::Testing::Stop::AfterTempWritten});
        QVERIFY(
            SafeFile::replace(gDataFolder + "/Other versions/Clients (changed elsewhere 2024-03-01 10.00.00)", bytes)
                .stopped);
        SafeFile::Testing::clearFault();
        const QStringList left = QDir(gDataFolder + "/Other versions").entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.size(), 1);
        const QString temp = gDataFolder + "/Other versions/" + left.at(0);
        {
            ScriptedDialogs d;
            if (!goes)
                d.message("cut off");
            startUp();
            QVERIFY2(d.ok(), d.failures());
            if (!goes)
                QVERIFY(d.seen().at(0).explanation.contains(temp + ".kept"));
        }
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(QFileInfo::exists(temp + ".kept"), !goes);
        ScriptedDialogs quiet;   // told once
        startUp();
        QVERIFY2(quiet.ok(), quiet.failures());
        if (!goes)
            QCOMPARE(Fixture::read(temp + ".kept"), bytes);
    }
};

HL_TEST(LeftoverFaultsTest)
#include "tst_leftover_faults.moc"
