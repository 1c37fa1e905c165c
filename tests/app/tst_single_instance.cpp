// One copy of the program per data folder: a second start brings the
// running copy to the front (or says that it runs) and ends without
// touching a file; a lock left by a crashed run does not stop a start.
#include "app/app.h"
#include "app/folders.h"
#include "app/globals.h"
#include "app/list_file.h"
#include "app/single_instance.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every item under a folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> items;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        items.insert(QDir(folder).relativeFilePath(it.filePath()),
                     it.fileInfo().isDir() ? QByteArray("<folder>") : Fixture::read(it.filePath()));
    }
    return items;
}

QString lockPath()
{
    return QDir(gDataFolder).filePath(Folders::lockFileName());
}

// A data folder that a first copy of the program has been using.
void makeData(TempHome &home)
{
    home.makeProgramFolders();
    Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Website|100001", "#####\n0\n100001\n$0.00\n#####\n\n#####\n50.00\n");
    Fixture::write(gDataFolder + "/Clients", "Acme@#@Jane@#@\n");
    Fixture::write(gDataFolder + "/Preferences", "Acme Design\n");
}

// The first copy, as far as the data folder and its socket show it.
struct RunningCopy {
    QLockFile lock{lockPath()};
    int askedToComeForward = 0;
    std::unique_ptr<SingleInstance::Listener> listener;
    explicit RunningCopy(bool listening)
    {
        lock.setStaleLockTime(0);
        QVERIFY(lock.tryLock(0));
        if (listening) {
            listener = std::make_unique<SingleInstance::Listener>(gDataFolder, [this] { ++askedToComeForward; });
            QVERIFY(listener->isListening());
        }
    }
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ListFile::clearProtection(); }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->deleteLater();
        flushDeletes();
    }

    void aSecondStartBringsTheRunningCopyForward()
    {
        TempHome home;
        makeData(home);
        RunningCopy first(true);
        const auto before = snapshot(home.appSupport());
        {
            ScriptedDialogs dialogs;   // nothing to ask or tell
            App second;
            QVERIFY(!second.Event_Open());
            QCOMPARE(second.exitStatus(), 0);
            QVERIFY(second.hasQuit());
            QVERIFY2(dialogs.ok(), dialogs.failures());
        }
        QTRY_COMPARE(first.askedToComeForward, 1);
        QCOMPARE(snapshot(home.appSupport()), before);
        QVERIFY(first.lock.isLocked());
    }

    void aSecondStartThatCannotReachTheRunningCopySaysSo()
    {
        TempHome home;
        makeData(home);
        RunningCopy first(false);
        const auto before = snapshot(home.appSupport());
        {
            ScriptedDialogs dialogs;
            dialogs.message("Hourloom is already running.");
            App second;
            QVERIFY(!second.Event_Open());
            QCOMPARE(second.exitStatus(), 0);
            QVERIFY2(dialogs.ok(), dialogs.failures());
        }
        QCOMPARE(snapshot(home.appSupport()), before);
    }

    // The real program, started a second time on the same data folder.
    void theProgramStartedTwiceEndsAndLeavesTheFiles()
    {
        const QString program = QCoreApplication::applicationDirPath() + "/../hourloom";
        if (!QFileInfo(program).isExecutable())
            QSKIP("the hourloom program is not built next to the tests");
        TempHome home;
        makeData(home);
        RunningCopy first(true);
        const auto before = snapshot(home.appSupport());
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        second.start(program, {});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(first.askedToComeForward, 1);
        QCOMPARE(snapshot(home.appSupport()), before);
    }

    void aLockLeftByACrashedRunDoesNotStopTheStart()
    {
        TempHome home;
        makeData(home);
        // A run that took the lock and died without letting it go.
        const pid_t child = ::fork();
        if (child == 0) {
            QLockFile crashed(lockPath());
            crashed.setStaleLockTime(0);
            ::_exit(crashed.tryLock(0) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFileInfo::exists(lockPath()));

        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // The lock is this run's now: another start is turned away.
        QLockFile other(lockPath());
        QVERIFY(!other.tryLock(0));
        QCOMPARE(other.error(), QLockFile::LockFailedError);
    }

    void aLockSyncedFromAnotherComputerDoesNotStopTheStart()
    {
        TempHome home;
        makeData(home);
        // What a copy running on another computer keeps in the synced folder.
        const QString theirs = QDir(gDataFolder).filePath(".Hourloom-othercomputer.lock");
        const QByteArray lock = "4242\nhourloom\nothercomputer\n";
        Fixture::write(theirs, lock);

        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(QFileInfo::exists(lockPath()));
        QCOMPARE(Fixture::read(theirs), lock);
    }
};

HL_TEST(SingleInstanceTest)
#include "tst_single_instance.moc"
