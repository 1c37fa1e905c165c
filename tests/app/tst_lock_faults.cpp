// The data folder's lock where things go wrong around it: a holder that ends
// while this copy takes the lock, a lock file that is no longer this copy's
// at exit, no lock of either kind to be had, a file system without locks and
// a copy run by another user.
#include "app/app.h"
#include "app/folders.h"
#include "app/globals.h"
#include "app/list_file.h"
#include "support/data_folder.h"
#include "support/lock_holder.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray thisProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

class LockFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ListFile::clearProtection(); }
    void cleanup()
    {
        Folders::Testing::setLockError(0);
        Folders::Testing::setBeforeLock({});
        Folders::Testing::setProcessFolder({});
        Folders::unlockDataFolder();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->deleteLater();
        flushDeletes();
    }

    // A running copy that ends between this copy's open of the lock file
    // and its lock removes the file this copy opened: the lock is taken on
    // the file that is at the lock file's name, never on the removed one.
    void aHolderThatEndsBetweenTheOpenAndTheLockIsNoticed()
    {
        TempHome home;
        home.makeProgramFolders();
        LockHolder holder(gDataFolder);
        QVERIFY(holder.taken());
        int opens = 0;
        Folders::Testing::setBeforeLock([&] {
            if (opens++ > 0)
                return;
            // It ends as a copy ends: its file goes while it still holds
            // it, then the lock goes with the process.
            QCOMPARE(::unlink(QFile::encodeName(lockPath()).constData()), 0);
            holder.end();
        });
        QCOMPARE(Folders::lockDataFolder(gDataFolder), Folders::LockResult::Taken);
        QCOMPARE(opens, 2);
        QVERIFY(QFileInfo::exists(lockPath()));
        QVERIFY(isHeld(lockPath()));
        QCOMPARE(Fixture::read(lockPath()), Folders::lockFileContent());
        Folders::unlockDataFolder();
        QVERIFY(!QFileInfo::exists(lockPath()));
    }

    // At exit the lock file is removed only while it is still the one this
    // copy holds.
    void atExitALockFileThatIsNoLongerThisCopysIsLeftAlone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("removed, and another copy took a new one") << "another copy";
        QTest::newRow("replaced by another file") << "replaced";
    }
    void atExitALockFileThatIsNoLongerThisCopysIsLeftAlone()
    {
        QFETCH(QString, how);
        TempHome home;
        makeData(home);
        std::unique_ptr<LockHolder> other;
        QByteArray theirs;
        {
            ScriptedDialogs dialogs;
            App app;
            QVERIFY(app.Event_Open());
            QVERIFY(isHeld(lockPath()));
            const QByteArray path = QFile::encodeName(lockPath());
            if (how == "another copy") {
                QCOMPARE(::unlink(path.constData()), 0);
                other = std::make_unique<LockHolder>(gDataFolder);
                QVERIFY(other->taken());
                theirs = Fixture::read(lockPath());
                QVERIFY(theirs.startsWith(QByteArray::number(other->pid()) + "\n"));
            } else {
                theirs = "4242\nsomething else\nhost\n";
                const QString beside = Fixture::write(gDataFolder + "/beside", theirs);
                QCOMPARE(::rename(QFile::encodeName(beside).constData(), path.constData()), 0);
            }
            for (QWidget *w : QApplication::topLevelWidgets())
                w->hide();
            QVERIFY2(dialogs.ok(), dialogs.failures());
        }   // the program ends
        QVERIFY(!Folders::holdsDataFolderLock());
        QVERIFY(QFileInfo::exists(lockPath()));
        QCOMPARE(Fixture::read(lockPath()), theirs);
        if (other)
            QVERIFY(isHeld(lockPath()));
    }

    // Neither the lock file nor the socket's name can be had (here: no
    // file can be opened at all): the start is refused with its message,
    // and the program ends with a status that says it failed.
    void noLockOfEitherKindEndsTheRunWithAFailure()
    {
        TempHome home;
        makeData(home);
        const auto before = snapshot(home.appSupport());
        ScriptedDialogs dialogs;
        dialogs.message("Hourloom cannot make sure that it runs only once.");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot lock .*Too many open files"));
        App app;
        bool opened = true;
        {
            struct rlimit old {};
            QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
            // The lowest free descriptor: every one below it is in use, so
            // with it as the limit nothing more can be opened.
            const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            QVERIFY(lowest >= 0);
            ::close(lowest);
            struct rlimit tight = old;
            tight.rlim_cur = rlim_t(lowest);
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
            const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &old); });
            opened = app.Event_Open();
        }
        QVERIFY(!opened);
        QVERIFY(app.hasQuit());
        QVERIFY(app.exitStatus() != 0);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), 1);
        QVERIFY2(dialogs.seen().at(0).explanation.contains("Too many open files"),
                 qPrintable(dialogs.seen().at(0).explanation));
        QVERIFY(!Folders::holdsDataFolderLock());
        QCOMPARE(snapshot(home.appSupport()), before);
    }

    // On a file system without locks the lock file's content tells whether
    // a copy runs: one that names a live copy of this program on this
    // computer (another user's too, whose program only its short name
    // shows) is kept; anything else is taken over. Any other failure of the
    // lock is told.
    void aFileSystemWithoutLocksGoesByTheContent_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("content");   // "copy", "ended", "other user": that process's line
        QTest::addColumn<int>("result");
        const int taken = int(Folders::LockResult::Taken), held = int(Folders::LockResult::HeldElsewhere);
        QTest::newRow("no locks, empty") << ENOLCK << QByteArray() << taken;
        QTest::newRow("no locks, junk") << ENOLCK << QByteArray("junk\n\x01\n") << taken;
        QTest::newRow("no locks, a live copy") << ENOLCK << QByteArray("copy") << held;
        QTest::newRow("locks not supported, a live copy") << EOPNOTSUPP << QByteArray("copy") << held;
        QTest::newRow("no such call, a live copy") << ENOSYS << QByteArray("copy") << held;
        QTest::newRow("locks refused, a live copy") << EINVAL << QByteArray("copy") << held;
        QTest::newRow("no locks, an ended copy") << ENOLCK << QByteArray("ended") << taken;
        QTest::newRow("no locks, another user's copy") << ENOLCK << QByteArray("other user") << held;
        QTest::newRow("the lock fails otherwise") << EIO << QByteArray("ended") << int(Folders::LockResult::Failed);
    }
    void aFileSystemWithoutLocksGoesByTheContent()
    {
        QFETCH(int, error);
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        TempHome home;
        home.makeProgramFolders();
        // A copy of this program: a child of this process, the same program.
        const pid_t copy = ::fork();
        if (copy == 0) {
            ::pause();
            ::_exit(0);
        }
        const auto ended = qScopeGuard([&] {
            ::kill(copy, SIGKILL);
            ::waitpid(copy, nullptr, 0);
        });
        // Another user's copy: a process this user may not signal (the
        // first process, unless this is the administrator), whose program
        // shows only its short name.
        QTemporaryDir processes;
        QVERIFY(processes.isValid());
        Fixture::write(processes.path() + "/1/comm", thisProgramName() + "\n");
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QByteArray pid = content;
        if (content == "copy")
            pid = QByteArray::number(copy);
        else if (content == "ended")
            pid = QByteArray::number(endedPid());
        else if (content == "other user")
            pid = "1";
        if (pid != content)
            content = pid + "\n" + thisProgramName() + "\n" + host + "\n";
        Fixture::write(lockPath(), content);
        if (pid == "1")
            Folders::Testing::setProcessFolder(QFile::encodeName(processes.path()));
        Folders::Testing::setLockError(error);

        QString why;
        QCOMPARE(int(Folders::lockDataFolder(gDataFolder, &why)), result);
        switch (Folders::LockResult(result)) {
        case Folders::LockResult::Taken:
            QVERIFY(Folders::holdsDataFolderLock());
            QCOMPARE(Fixture::read(lockPath()), Folders::lockFileContent());
            Folders::unlockDataFolder();
            QVERIFY(!QFileInfo::exists(lockPath()));
            break;
        case Folders::LockResult::HeldElsewhere:
            QVERIFY(!Folders::holdsDataFolderLock());
            QCOMPARE(Fixture::read(lockPath()), content);
            break;
        case Folders::LockResult::Failed:
            QVERIFY(!Folders::holdsDataFolderLock());
            QCOMPARE(why,
                     QString("The lock file of the data folder cannot be locked: %1.")
                         .arg(QString::fromLocal8Bit(std::strerror(error))));
            QCOMPARE(Fixture::read(lockPath()), content);
            break;
        }
    }
};

HL_TEST(LockFaultsTest)
#include "tst_lock_faults.moc"
