// One copy of the program per data folder: a second start brings the
// running copy to the front (or says that it runs) and ends without
// touching a file; a lock left by a crashed run does not stop a start.
#include "app/app.h"
#include "app/folders.h"
#include "app/globals.h"
#include "app/list_file.h"
#include "app/single_instance.h"
#include "app/ticks.h"
#include "support/data_folder.h"
#include "support/lock_holder.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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

// A second start on the data folder, as far as the running copy sees it: a
// connection to its socket.
struct Client {
    QLocalSocket socket;
    Client()
    {
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(SingleInstance::serverName(gDataFolder));
        socket.waitForConnected(2000);
    }
    bool isConnected() const { return socket.state() == QLocalSocket::ConnectedState; }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
    }
};

// The running copy's side of the socket, on the hand-driven clock.
struct ListeningCopy {
    int askedToComeForward = 0;
    SingleInstance::Listener listener{gDataFolder, [this] { ++askedToComeForward; }};
    ListeningCopy() { Ticks::useManualClock(true); }
    ~ListeningCopy() { Ticks::useManualClock(false); }
};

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
    // ---- the lock file ----------------------------------------------------

    void aLockThatNamesNoLiveCopyIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        const QByteArray me = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
        QTest::newRow("empty (cut off before its content)") << QByteArray();
        QTest::newRow("junk") << QByteArray("\x01\xff junk\n\n\x00 more", 15);
        QTest::newRow("pid 0") << "0\n" + me + "\n" + host + "\n";
        QTest::newRow("pid -1") << "-1\n" + me + "\n" + host + "\n";
        QTest::newRow("a pid that is gone") << QByteArray::number(endedPid()) + "\n" + me + "\n" + host + "\n";
        QTest::newRow("the live pid of another program") << "1\n" + me + "\n" + host + "\n";
        QTest::newRow("this very run") << QByteArray::number(::getpid()) + "\n" + me + "\n" + host + "\n";
        QTest::newRow("a huge pid") << "99999999999999999999\n" + me + "\n" + host + "\n";
    }

    void aLockThatNamesNoLiveCopyIsTakenOver()
    {
        QFETCH(QByteArray, content);
        TempHome home;
        makeData(home);
        Fixture::write(lockPath(), content);
        {
            ScriptedDialogs dialogs;   // no "already running"
            App app;
            QVERIFY(app.Event_Open());
            QVERIFY2(dialogs.ok(), dialogs.failures());
            QCOMPARE(Fixture::read(lockPath()), Folders::lockFileContent());
            QVERIFY(isHeld(lockPath()));
        }
        // Quitting lets it go and removes it.
        QVERIFY(!QFileInfo::exists(lockPath()));
    }

    void theLockFileContentNamesThisProgramsRunningCopies_data()
    {
        QTest::addColumn<QByteArray>("pidLine");
        QTest::addColumn<QByteArray>("hostLine");
        QTest::addColumn<bool>("live");
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("a running copy") << QByteArray("copy") << host << true;
        QTest::newRow("a running copy, no host line") << QByteArray("copy") << QByteArray() << true;
        QTest::newRow("a running copy on another computer") << QByteArray("copy") << host + "-other" << false;
        QTest::newRow("another program") << QByteArray("other") << host << false;
        QTest::newRow("gone") << QByteArray::number(endedPid()) << host << false;
        QTest::newRow("this run") << QByteArray::number(::getpid()) << host << false;
        QTest::newRow("0") << QByteArray("0") << host << false;
        QTest::newRow("-1") << QByteArray("-1") << host << false;
        QTest::newRow("signed") << QByteArray("+1") << host << false;
        QTest::newRow("junk") << QByteArray("12ab") << host << false;
        QTest::newRow("empty") << QByteArray() << host << false;
    }

    void theLockFileContentNamesThisProgramsRunningCopies()
    {
        QFETCH(QByteArray, pidLine);
        QFETCH(QByteArray, hostLine);
        QFETCH(bool, live);
        // A copy of this program: a child of this process, the same program.
        const pid_t copy = ::fork();
        if (copy == 0) {
            ::pause();
            ::_exit(0);
        }
        QProcess other;
        other.start("sleep", {"60"});
        const auto ended = qScopeGuard([&] {
            ::kill(copy, SIGKILL);
            ::waitpid(copy, nullptr, 0);
            other.kill();
            other.waitForFinished();
        });
        if (pidLine == "other") {
            if (!other.waitForStarted())
                QSKIP("no sleep program to stand for another program");
            pidLine = QByteArray::number(other.processId());
        }
        if (pidLine == "copy")
            pidLine = QByteArray::number(copy);
        const QByteArray me = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
        QByteArray content = pidLine + "\n" + me + "\n";
        if (!hostLine.isEmpty())
            content += hostLine + "\n";
        QCOMPARE(Folders::namesLiveCopy(content), live);
    }

    void aLockOlderThanThirtySecondsHeldByItsRunningCopyIsKept()
    {
        TempHome home;
        makeData(home);
        LockHolder running(gDataFolder);
        QVERIFY(running.taken());
        const QByteArray theirs = Fixture::read(lockPath());
        QVERIFY(theirs.startsWith(QByteArray::number(running.pid()) + "\n"));
        // The lock file was made a minute ago.
        struct timeval minuteAgo[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
        QCOMPARE(::utimes(QFile::encodeName(lockPath()).constData(), minuteAgo), 0);
        const auto before = snapshot(home.appSupport());
        {
            ScriptedDialogs dialogs;
            dialogs.message("Hourloom is already running.");
            App second;
            QVERIFY(!second.Event_Open());
            QVERIFY2(dialogs.ok(), dialogs.failures());
        }
        QCOMPARE(snapshot(home.appSupport()), before);
        QCOMPARE(Folders::lockDataFolder(gDataFolder), Folders::LockResult::HeldElsewhere);
        QCOMPARE(Fixture::read(lockPath()), theirs);

        // Once that copy has gone, however it went, the lock is free.
        running.crash();
        QCOMPARE(Folders::lockDataFolder(gDataFolder), Folders::LockResult::Taken);
        QCOMPARE(Fixture::read(lockPath()), Folders::lockFileContent());
        Folders::unlockDataFolder();
        QVERIFY(!QFileInfo::exists(lockPath()));
    }

    void aReadOnlyDataFolderStillRunsOnlyOneCopy()
    {
        TempHome home;
        makeData(home);
        QVERIFY(::chmod(QFile::encodeName(gDataFolder).constData(), 0555) == 0);
        const auto writable = qScopeGuard([] { ::chmod(QFile::encodeName(gDataFolder).constData(), 0755); });
        if (::access(QFile::encodeName(gDataFolder).constData(), W_OK) == 0)
            QSKIP("this user may write into a read-only folder");
        ScriptedDialogs dialogs;
        App first;
        QVERIFY(first.Event_Open());
        QVERIFY(!QFileInfo::exists(lockPath()));
        const auto before = snapshot(home.appSupport());
        {
            App second;
            QVERIFY(!second.Event_Open());
            QCOMPARE(second.exitStatus(), 0);
            QVERIFY(second.hasQuit());
        }
        QVERIFY2(dialogs.ok(), dialogs.failures());   // brought forward: nothing to tell
        QCOMPARE(snapshot(home.appSupport()), before);
    }

    // ---- the single-instance socket -----------------------------------------

    void theSocketIsNamedByTheFolderNotItsPath()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString name = SingleInstance::serverName(gDataFolder);
        const QString link = home.path() + "/link";
        QVERIFY(QFile::link(gDataFolder, link));
        QCOMPARE(SingleInstance::serverName(link), name);
        QCOMPARE(SingleInstance::serverName(gHRLFolder + "/./Data/"), name);
        // Renamed, it is still the same folder.
        QVERIFY(QDir().rename(gHRLFolder, home.path() + "/Moved"));
        QCOMPARE(SingleInstance::serverName(home.path() + "/Moved/Data"), name);
        QVERIFY(SingleInstance::serverName(home.path() + "/Moved") != name);
    }

    void aDataFolderReachedThroughALinkBringsTheRunningCopyForward()
    {
        TempHome home;
        makeData(home);
        RunningCopy first(true);
        // The same program folder, reached through a link in "Dropbox",
        // which a start prefers when both hold "Hourloom".
        QVERIFY(QDir().mkpath(home.path() + "/Dropbox"));
        QVERIFY(QFile::link(gHRLFolder, home.path() + "/Dropbox/Hourloom"));
        const auto before = snapshot(home.appSupport());
        {
            ScriptedDialogs dialogs;
            App second;
            QVERIFY(!second.Event_Open());
            QCOMPARE(gDataFolder, home.path() + "/Dropbox/Hourloom/Data");
            QVERIFY2(dialogs.ok(), dialogs.failures());
        }
        QTRY_COMPARE(first.askedToComeForward, 1);
        QCOMPARE(snapshot(home.appSupport()), before);
    }

    void theSocketLeavesNothingOnDiskAndIsTakenOverAfterACrash()
    {
        TempHome home;
        makeData(home);
        const QString name = SingleInstance::serverName(gDataFolder);
        const QStringList tempBefore =
            QDir(QDir::tempPath()).entryList({"hourloom-*"}, QDir::AllEntries | QDir::System);
        // A copy that listened and was killed without a word.
        const pid_t crashed = ::fork();
        if (crashed == 0) {
            SingleInstance::Listener listener(gDataFolder, {});
            if (listener.isListening())
                ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(crashed, &status, 0), crashed);
        QVERIFY(WIFSIGNALED(status));

        ScriptedDialogs dialogs;
        App app;
        QVERIFY(app.Event_Open());
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(SingleInstance::Listener::running()->claim(), SingleInstance::Listener::Claim::Listening);
        QVERIFY(SingleInstance::askRunningCopyToComeForward(gDataFolder));
        QVERIFY(!QFileInfo::exists(QDir(QDir::tempPath()).filePath(name)));
        QCOMPARE(QDir(QDir::tempPath()).entryList({"hourloom-*"}, QDir::AllEntries | QDir::System), tempBefore);
    }

    void aSecondListenerOnTheSameFolderFindsItInUse()
    {
        TempHome home;
        home.makeProgramFolders();
        SingleInstance::Listener first(gDataFolder, {});
        QCOMPARE(first.claim(), SingleInstance::Listener::Claim::Listening);
        SingleInstance::Listener second(gDataFolder, {});
        QCOMPARE(second.claim(), SingleInstance::Listener::Claim::InUse);
        QVERIFY(!second.isListening());
    }

    void theListenerAnswersOnlyTheComeForwardLine_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("comesForward");
        QTest::newRow("the message") << QByteArray(SingleInstance::kComeForward) << 1;
        QTest::newRow("the message, then more") << QByteArray("come forward\nquit\n") << 1;
        QTest::newRow("another line") << QByteArray("quit\n") << 0;
        QTest::newRow("capitals") << QByteArray("Come forward\n") << 0;
        QTest::newRow("a Windows line end") << QByteArray("come forward\r\n") << 0;
        QTest::newRow("a blank line") << QByteArray("\n") << 0;
        QTest::newRow("more after the words") << QByteArray("come forward now\n") << 0;
    }

    void theListenerAnswersOnlyTheComeForwardLine()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, comesForward);
        TempHome home;
        home.makeProgramFolders();
        ListeningCopy copy;
        Client client;
        QVERIFY(client.isConnected());
        client.send(sent);
        // One line is read, then the connection is closed.
        QTRY_VERIFY(!client.isConnected());
        QCOMPARE(copy.listener.openConnections(), 0);
        QCOMPARE(copy.askedToComeForward, comesForward);
    }

    void aSilentConnectionIsClosedAfterAShortTime()
    {
        TempHome home;
        home.makeProgramFolders();
        ListeningCopy copy;
        Client silent;
        silent.send("come forw");   // no line end yet
        QTRY_COMPARE(copy.listener.openConnections(), 1);
        const qint64 allowed = Ticks::ticksOf(SingleInstance::Listener::kSilenceMs);
        Ticks::advance(allowed - 1);
        QCoreApplication::processEvents();
        QVERIFY(silent.isConnected());
        QCOMPARE(copy.listener.openConnections(), 1);
        Ticks::advance(1);
        QCOMPARE(copy.listener.openConnections(), 0);
        QTRY_VERIFY(!silent.isConnected());
        QCOMPARE(copy.askedToComeForward, 0);
    }

    void aLongLineWithoutALineEndIsCutOff()
    {
        TempHome home;
        home.makeProgramFolders();
        ListeningCopy copy;
        Client client;
        client.socket.write(QByteArray(8 * 1024 * 1024, 'x'));   // no line end, ever
        client.socket.flush();
        // Cut off without waiting for the silence to end: the clock stands.
        QTRY_VERIFY(!client.isConnected());
        QCOMPARE(copy.listener.openConnections(), 0);
        QCOMPARE(copy.askedToComeForward, 0);
    }

    void onlyAFewConnectionsAreKeptOpenAtOnce()
    {
        TempHome home;
        home.makeProgramFolders();
        ListeningCopy copy;
        std::vector<std::unique_ptr<Client>> silent;
        for (int i = 0; i < SingleInstance::Listener::kMaxOpen; ++i) {
            silent.push_back(std::make_unique<Client>());
            QTRY_COMPARE(copy.listener.openConnections(), i + 1);
        }
        Client oneTooMany;
        QTRY_VERIFY(!oneTooMany.isConnected());
        QCOMPARE(copy.listener.openConnections(), SingleInstance::Listener::kMaxOpen);
        for (const auto &c : silent)
            QVERIFY(c->isConnected());

        // Once the silent ones are closed, a second start is heard again.
        Ticks::advanceSeconds(3);
        QCOMPARE(copy.listener.openConnections(), 0);
        QVERIFY(SingleInstance::askRunningCopyToComeForward(gDataFolder));
        QTRY_COMPARE(copy.askedToComeForward, 1);
    }
};

HL_TEST(SingleInstanceTest)
#include "tst_single_instance.moc"
