// Saves cut off while another computer saves the same file: a kill at any
// step of a save that swaps its new file in, followed by the next start,
// never loses the version the other computer put there meanwhile.
#include "app/app.h"
#include "app/globals.h"
#include "app/list_file.h"
#include "app/safe_file.h"
#include "app/versioned_file.h"
#include "ledger/project_file.h"
#include "manager/manager_window.h"
#include "support/all_dialogs.h"
#include "support/data_folder.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kName = QStringLiteral("0|2024-03-05|Acme|Website|100001");
const QString kRenamed = QStringLiteral("1|2024-03-05|Acme|Website|100001");
const QByteArray kProject = "session@#@2024-03-05@#@01:30@#@50.00@#@$75.00@#@Logo design@#@$75.00@#@\n"
                            "#####\n0\n100001\n$75.00\n2024-03-05@#@In Progress@#@\n#####\nCall first\n#####\n50.00\n";
const QByteArray kClients = "Acme@#@Ann@#@Smith@#@ann@acme.com@#@555@#@1 Main St@#@Pays late@#@\n";

// Another computer's save, as a sync tool makes it: a whole file renamed
// over the name, with none of this program's own steps (which a test
// counts and kills at).
void saveElsewhere(const QString &path, const QByteArray &bytes)
{
    const QByteArray temp = QFile::encodeName(QFileInfo(path).absolutePath() + "/~sync-tool-file");
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    QCOMPARE(::rename(temp.constData(), QFile::encodeName(path).constData()), 0);
}

// One start of the program over the test's home, its windows closed
// again; what it told the user.
QList<Dialogs::Request> startUp()
{
    AllDialogs dialogs;
    {
        App app;
        if (!app.Event_Open())
            return dialogs.take();
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && (w->isVisible() || qobject_cast<managerWindow *>(w)))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return dialogs.take();
}

// Every file under the program folder (hidden ones too) holding `bytes`.
QStringList holding(const QByteArray &bytes)
{
    QStringList found;
    QDirIterator it(gHRLFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (Fixture::read(it.filePath()) == bytes)
            found << QDir(gHRLFolder).relativeFilePath(it.filePath());
    }
    return found;
}

}

class MergedSavingTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ListFile::clearProtection(); }
    void cleanup()
    {
        SafeFile::Testing::setTrace({});
        SafeFile::Testing::setBeforeSwap({});
        ListFile::clearProtection();
    }

    // Another computer saves the file after this save's check; the save is
    // killed at each of its steps in turn, and the program starts again.
    // The other computer's version is still somewhere in the program
    // folder, and the user is told where when it is not in its place or in
    // "Other versions".
    void aSaveKilledAtAnyStepKeepsTheOtherComputersVersion_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("the clients file") << "clients";
        QTest::newRow("the clients file, kept as it was first") << "clients as it was";
        QTest::newRow("a project file") << "project";
        QTest::newRow("a project given a new status") << "new status";
    }
    void aSaveKilledAtAnyStepKeepsTheOtherComputersVersion()
    {
        QFETCH(QString, file);
        int steps = 0;
        for (int killAt = 1; killAt < 50; ++killAt) {
            TempHome home;
            home.makeProgramFolders();
            const bool clients = file.startsWith("clients");
            const bool asItWas = file == "clients as it was";
            const QString path = clients ? Fixture::write(gDataFolder + "/Clients", kClients)
                                         : Fixture::write(gHRLFolder + "/" + kName, kProject);
            const QByteArray theirs =
                clients ? kClients + "Beta@#@Bob@#@@#@@#@@#@@#@@#@\n" : QByteArray(kProject).replace("Call", "Ring");
            const QByteArray ours = clients ? kClients + "Gamma@#@Cy@#@@#@@#@@#@@#@@#@\n"
                                            : QByteArray(kProject).replace("\n50.00\n", "\n80.00\n");
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                SafeFile::Testing::setBeforeSwap([&](const QString &) {
                    saveElsewhere(path, theirs);
                    Fixture::write(home.path() + "/saved elsewhere", {});
                });
                int seen = 0;
                SafeFile::Testing::setTrace([&](const char *, const QString &) {
                    if (++seen == killAt)
                        ::_exit(3);
                });
                bool saved = false;
                if (clients) {
                    FileVersion version;
                    version.remember(kClients, kClients,
                                     asItWas ? QStringList{"lines laid out otherwise"} : QStringList());
                    saved = VersionedFile::write(path, ours, version, VersionedFile::Unchanged::WriteMine).ok();
                } else {
                    SaveBasis basis;
                    basis.known = true;
                    basis.read = basis.saved = kProject;
                    basis.otherVersionsFolder = VersionedFile::otherVersionsFolder();
                    saved = saveProjectFile(gHRLFolder, file == "project" ? kName : kRenamed, ours, path, basis).ok();
                }
                ::_exit(saved ? 0 : 1);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            const bool killed = WEXITSTATUS(status) == 3;
            const QString step = QStringLiteral("killed at step %1").arg(killAt);
            QVERIFY2(killed || WEXITSTATUS(status) == 0, qPrintable(step));

            const QStringList keptBefore =
                QDir(gDataFolder + "/Other versions").entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            const QList<Dialogs::Request> told = startUp();
            if (!QFileInfo::exists(home.path() + "/saved elsewhere")) {
                // Killed before anything was swapped: nothing to keep or tell.
                QVERIFY2(told.isEmpty(), qPrintable(step + ": " + told.value(0).explanation));
                continue;
            }
            if (asItWas) {   // the file as it was read is never lost either
                const QStringList original = holding(kClients);
                QVERIFY2(!original.isEmpty(), qPrintable(step + ": the file as it was is gone"));
            }
            const QStringList kept = holding(theirs);
            QVERIFY2(!kept.isEmpty(), qPrintable(step + ": the other computer's version is gone"));
            for (const QString &where : kept) {
                if (where.startsWith("Data/Other versions/") && keptBefore.contains(QFileInfo(where).fileName()))
                    continue;   // kept by the save itself, which told the user
                if (where == QDir(gHRLFolder).relativeFilePath(path))
                    continue;   // the save had not yet put its own in place
                bool named = false;
                for (const Dialogs::Request &r : told)
                    named = named || r.explanation.contains(QFileInfo(where).fileName());
                QVERIFY2(named, qPrintable(step + ": kept as " + where + " and not told"));
            }
            if (!killed) {
                steps = killAt - 1;
                break;
            }
        }
        QVERIFY2(steps >= 2, qPrintable(QString::number(steps)));
    }

    // What a cut-off swap left at the next start: it goes only when its bytes
    // are all those of another file; any other is kept and told once, and
    // another computer's that a save may still be at work on is left alone.
    void whatACutOffSwapLeftIsKeptUnlessItIsElsewhere_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("old");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("told");
        QTest::newRow("its bytes are a version in Other versions") << "other version" << true << false << false;
        QTest::newRow("its bytes are the file in place") << "in place" << true << false << false;
        QTest::newRow("its bytes are the start of the file in place") << "start" << true << true << true;
        QTest::newRow("nowhere else") << "" << true << true << true;
        QTest::newRow("another computer's, just made") << "" << false << true << false;
    }
    void whatACutOffSwapLeftIsKeptUnlessItIsElsewhere()
    {
        QFETCH(QString, elsewhere);
        QFETCH(bool, old);
        QFETCH(bool, stays);
        QFETCH(bool, told);
        TempHome home;
        home.makeProgramFolders();
        const QByteArray left = kClients;
        const QByteArray inPlace = elsewhere == "in place" ? left
            : elsewhere == "start"                         ? left + "Beta@#@@#@@#@@#@@#@@#@@#@\n"
                                                           : "X@#@\n";
        Fixture::write(gDataFolder + "/Clients", inPlace);
        if (elsewhere == "other version")
            Fixture::write(gDataFolder + "/Other versions/Clients (changed elsewhere 2027-01-04 10.00.00)", left);
        const QString swap = Fixture::write(gDataFolder + "/.Clients.Ab3xY9@elsewhere.hourloom-swap", left);
        if (old) {   // untouched for two days: no save can still be at work on it
            QFile f(swap);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        }
        const QList<Dialogs::Request> seen = startUp();
        QCOMPARE(Fixture::read(gDataFolder + "/Clients"), inPlace);
        const QString kept = told ? swap + ".kept" : swap;
        QCOMPARE(QFileInfo::exists(kept), stays);
        if (stays)
            QCOMPARE(Fixture::read(kept), left);
        QCOMPARE(seen.size(), told ? 1 : 0);
        if (told)
            QVERIFY2(seen.first().explanation.contains(kept), qPrintable(seen.first().explanation));
        QCOMPARE(startUp().size(), 0);   // told once
        QCOMPARE(QFileInfo::exists(kept), stays);
    }

    // Another computer saves the file at the moment of the save, and its
    // version finds no room just then (the disk full to the last byte, no
    // folder for other versions): it is kept in Other versions, or, where it
    // cannot be, put back in its place and this save refused with the
    // reason; nothing hidden is left.
    void aVersionSavedMeanwhileIsKeptOrPutBack_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("the disk full") << "full";
        QTest::newRow("no folder for other versions") << "no folder";
    }
    void aVersionSavedMeanwhileIsKeptOrPutBack()
    {
        QFETCH(QString, fault);
        TempHome home;
        home.makeProgramFolders();
        QString folder;
        if (fault == "full") {
            const QString smallFs = qEnvironmentVariable("HOURLOOM_TEST_SMALL_FS");
            if (smallFs.isEmpty())
                QSKIP("HOURLOOM_TEST_SMALL_FS names no small file system");
            folder = smallFs + "/merged-saving";
            QDir(folder).removeRecursively();
            QVERIFY(QDir().mkpath(folder + "/Hourloom/Data"));
            gHRLFolder = folder + "/Hourloom";
            gDataFolder = gHRLFolder + "/Data";
        } else {
            Fixture::write(gDataFolder + "/Other versions", "a file, not a folder\n");
        }
        const QString path = Fixture::write(gDataFolder + "/Clients", kClients);
        const QByteArray theirs = kClients + "Beta@#@Bob@#@@#@@#@@#@@#@@#@\n";
        const QByteArray ours = kClients + "Gamma@#@Cy@#@@#@@#@@#@@#@@#@\n";
        FileVersion version;
        version.remember(kClients, kClients);
        SafeFile::Testing::setBeforeSwap([&](const QString &) {
            saveElsewhere(path, theirs);
            if (folder.isEmpty())
                return;
            QFile filler(folder + "/.filler");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {}
            const QByteArray byte(1, 'x');
            while (filler.write(byte) == 1 && filler.flush()) {}
        });
        const VersionedWrite r = VersionedFile::write(path, ours, version, VersionedFile::Unchanged::WriteMine);
        SafeFile::Testing::setBeforeSwap({});
        const QByteArray now = Fixture::read(path);
        const QStringList others = QDir(gDataFolder + "/Other versions").entryList(QDir::Files | QDir::Hidden);
        const QStringList hidden = QDir(gDataFolder).entryList({".*"}, QDir::Files | QDir::Hidden);
        if (!folder.isEmpty())
            QFile::remove(folder + "/.filler");
        QCOMPARE(hidden, QStringList());
        if (r.ok()) {
            QCOMPARE(now, ours);
            QCOMPARE(others.size(), 1);
            QCOMPARE(Fixture::read(gDataFolder + "/Other versions/" + others.first()), theirs);
        } else {
            QCOMPARE(now, theirs);
            QVERIFY2(r.error.contains("could not be kept"), qPrintable(r.error));
        }
        if (fault == "no folder")
            QVERIFY(!r.ok());
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }

    // A clients file holding bytes the list cannot write back is kept as it
    // was before its first write over it, and another computer saves it at
    // that same moment: both versions are kept, each byte for byte, and the
    // file holds this program's.
    void aFileKeptAsItWasAndAVersionSavedMeanwhileAreBothKept()
    {
        TempHome home;
        home.makeProgramFolders();
        const QByteArray read = "Caf\xe9@#@Jos\xe9@#@@#@@#@@#@@#@@#@\n";
        const QString path = Fixture::write(gDataFolder + "/Clients", read);
        const QByteArray theirs = read + "Beta@#@Bob@#@@#@@#@@#@@#@@#@\n";
        const QByteArray ours = "Caf\u00e9@#@Jos\u00e9@#@@#@@#@@#@@#@@#@\nGamma@#@@#@@#@@#@@#@@#@@#@\n";
        FileVersion version;
        version.remember(read, "Caf\u00e9@#@Jos\u00e9@#@@#@@#@@#@@#@@#@\n", {"bytes that are not UTF-8"});
        SafeFile::Testing::setBeforeSwap([&](const QString &) { saveElsewhere(path, theirs); });
        const VersionedWrite r = VersionedFile::write(path, ours, version);
        SafeFile::Testing::setBeforeSwap({});
        QCOMPARE(r.outcome, VersionedWrite::Written);
        QCOMPARE(Fixture::read(path), ours);
        QCOMPARE(Fixture::read(r.keptAsItWas), read);
        QCOMPARE(Fixture::read(r.otherVersion), theirs);
        QCOMPARE(QDir(gDataFolder).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
    }
};

HL_TEST(MergedSavingTest)
#include "tst_merged_saving.moc"
