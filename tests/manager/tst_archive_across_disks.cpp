// Archiving onto another disk (a USB stick) and reinstalling from it: the
// copy never stands under the project's name before it is whole and on the
// disk, the source goes only after that, every failure says the system's
// reason, and a move cut off at any step loses nothing.
#include "app/leftover_copies.h"
#include "app/safe_file.h"
#include "archive_fixture.h"
#include "manager/archive.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <utime.h>

using namespace ArchiveFixture;

namespace {

const QByteArray kProject = "session@#@2024-03-01@#@01:30@#@50.00@#@$75.00@#@Design@#@$75.00@#@\n"
                            "#####\n2\n100004\n$1,275.50\n2024-03-01@#@Invoice Sent@#@\n#####\n\n#####\n50.00\n";
const QString kName = QStringLiteral("2|2024-03-01|Acme|Web site|100004");

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder on another file system than the test's home: memory, or the
// small file system the test script mounts.
class OtherDisk {
public:
    explicit OtherDisk(const QString &home)
    {
        for (const QString &base : {otherFileSystemBase(), qEnvironmentVariable("HOURLOOM_TEST_SMALL_FS")}) {
            if (base.isEmpty() || !QFileInfo(base).isDir() || deviceOf(base) == deviceOf(home))
                continue;
            m_dir = std::make_unique<QTemporaryDir>(base + "/hl-usb-XXXXXX");
            if (m_dir->isValid())
                return;
            m_dir.reset();
        }
    }
    bool isValid() const { return m_dir != nullptr; }
    QString path() const { return m_dir ? m_dir->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

struct Folders2 {
    QString program, usb;
};

}

class ArchiveAcrossDisksTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ::umask(022); }
    void cleanup()
    {
        SafeFile::Testing::clearFault();
        SafeFile::Testing::setTrace({});
    }

    // Archive (program folder to stick) and reinstall (back), killed at
    // each step of the copy: no file under the project's name is ever
    // short, the source is whole, and what the kill left is tidied away.
    void aCopyKilledAtAnyStepLosesNothing_data()
    {
        QTest::addColumn<bool>("reinstall");
        QTest::addColumn<int>("stop");
        const std::pair<const char *, SafeFile::Testing::Stop> stops[] = {
            {"copy written", SafeFile::Testing::Stop::AfterTempWritten},
            {"copy synced", SafeFile::Testing::Stop::BeforeRename},
            {"copy named", SafeFile::Testing::Stop::AfterRename},
        };
        for (const auto &[what, stop] : stops) {
            QTest::addRow("archive, %s", what) << false << int(stop);
            QTest::addRow("reinstall, %s", what) << true << int(stop);
        }
    }
    void aCopyKilledAtAnyStepLosesNothing()
    {
        QFETCH(bool, reinstall);
        QFETCH(int, stop);
        TempHome home;
        OtherDisk usb(home.path());
        QVERIFY2(usb.isValid(), "no second file system");
        const QString program = home.path() + "/Hourloom";
        const QString from = reinstall ? usb.path() : program, to = reinstall ? program : usb.path();
        Fixture::write(from + "/" + kName, kProject);
        QDir().mkpath(to);

        SafeFile::Testing::setFault({-1, 0, false, SafeFile::Testing::Stop(stop)});
        Archive::moveItem(from, kName, to);
        SafeFile::Testing::clearFault();

        QCOMPARE(Fixture::read(from + "/" + kName), kProject);
        for (const QString &name : entries(to)) {
            if (name == kName)
                QCOMPARE(Fixture::read(to + "/" + name), kProject);
            else
                QVERIFY2(SafeFile::isCopyLeftover(name), qPrintable(name));
        }
        // The next move between the two folders tidies up.
        const LeftoverCopies::Report tidied = LeftoverCopies::cleanCopies({from, to});
        QVERIFY2(tidied.kept.isEmpty(), qPrintable(tidied.kept.join(", ")));
        for (const QString &name : entries(to))
            QCOMPARE(name, kName);
    }

    // Every failure the disk can give, at each step: the file stays whole
    // where it was, nothing is in the target, and the reason is the
    // system's own.
    void aFailedCopySaysWhyAndLeavesNothing_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("failSync");
        QTest::addColumn<bool>("failFolderSync");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        const std::tuple<const char *, int, QString> errors[] = {
            {"full disk", ENOSPC, "The disk is full"},
            {"full quota", EDQUOT, "The disk is full"},
            {"read error", EIO, QString::fromLocal8Bit(std::strerror(EIO))},
            {"read-only", EROFS, QString::fromLocal8Bit(std::strerror(EROFS))},
        };
        for (const auto &[what, error, reason] : errors) {
            QTest::addRow("%s at the first byte", what) << 0 << false << false << error << reason;
            QTest::addRow("%s half-way", what) << 40 << false << false << error << reason;
            QTest::addRow("%s at the last byte", what) << int(kProject.size()) << false << false << error << reason;
            QTest::addRow("%s in the sync", what) << -1 << true << false << error << reason;
            QTest::addRow("%s in the folder's sync", what) << -1 << false << true << error << reason;
        }
    }
    void aFailedCopySaysWhyAndLeavesNothing()
    {
        QFETCH(int, failAt);
        QFETCH(bool, failSync);
        QFETCH(bool, failFolderSync);
        QFETCH(int, error);
        QFETCH(QString, reason);
        TempHome home;
        OtherDisk usb(home.path());
        QVERIFY2(usb.isValid(), "no second file system");
        const QString program = home.path() + "/Hourloom";
        Fixture::write(program + "/" + kName, kProject);

        SafeFile::Testing::Fault fault{failAt, error, failSync};
        fault.failFolderSync = failFolderSync;
        SafeFile::Testing::setFault(fault);
        const Archive::MoveReport report = Archive::moveItems({kName}, program, usb.path());
        SafeFile::Testing::clearFault();

        QCOMPARE(report.failed, QStringList{kName});
        QCOMPARE(Fixture::read(program + "/" + kName), kProject);
        QCOMPARE(entries(usb.path()), QStringList());
        const Archive::Problem p = Archive::problemOf(report, "archived", "The chosen folder");
        const QString line = kName + " could not be moved: ";
        QVERIFY2(p.explanation.contains(line + reason), qPrintable(p.explanation));
        QVERIFY2(!p.explanation.contains("Unknown error") && !p.explanation.contains(".."), qPrintable(p.explanation));
    }

    // The same failures on the way back from the stick into the program
    // folder: the archived file stays whole on the stick, and nothing is
    // left in the program folder that start-up or the manager would meet.
    void aFailedReinstallSaysWhyAndLeavesNothing_data() { aFailedCopySaysWhyAndLeavesNothing_data(); }
    void aFailedReinstallSaysWhyAndLeavesNothing()
    {
        QFETCH(int, failAt);
        QFETCH(bool, failSync);
        QFETCH(bool, failFolderSync);
        QFETCH(int, error);
        QFETCH(QString, reason);
        TempHome home;
        OtherDisk usb(home.path());
        QVERIFY2(usb.isValid(), "no second file system");
        const QString program = home.path() + "/Hourloom";
        QDir().mkpath(program);
        Fixture::write(usb.path() + "/" + kName, kProject);

        SafeFile::Testing::Fault fault{failAt, error, failSync};
        fault.failFolderSync = failFolderSync;
        SafeFile::Testing::setFault(fault);
        const Archive::MoveReport report = Archive::moveItems({kName}, usb.path(), program);
        SafeFile::Testing::clearFault();

        QCOMPARE(report.failed, QStringList{kName});
        QCOMPARE(Fixture::read(usb.path() + "/" + kName), kProject);
        QCOMPARE(entries(usb.path()), QStringList{kName});
        QCOMPARE(entries(program), QStringList());
        const Archive::Problem p = Archive::problemOf(report, "reinstalled", "The program folder");
        QVERIFY2(p.explanation.contains(kName + " could not be moved: " + reason), qPrintable(p.explanation));
        QVERIFY2(!p.explanation.contains("Unknown error") && !p.explanation.contains(".."), qPrintable(p.explanation));
    }

    // Onto a stick that is really full (the test script mounts a small
    // file system): the disk says so, the project stays whole where it
    // was, and nothing is left on the stick.
    void anArchiveOntoAFullDiskSaysSo()
    {
        const QString smallFs = qEnvironmentVariable("HOURLOOM_TEST_SMALL_FS");
        if (smallFs.isEmpty())
            QSKIP("HOURLOOM_TEST_SMALL_FS names no small file system");
        TempHome home;
        const QString program = home.path() + "/Hourloom";
        const QByteArray big = kProject + QByteArray(400 * 1024, 'x');
        Fixture::write(program + "/" + kName, big);
        const QString usb = smallFs + "/hourloom-archive-test";
        QDir(usb).removeRecursively();
        QVERIFY(QDir().mkpath(usb));
        const auto tidy = qScopeGuard([&] { QDir(usb).removeRecursively(); });

        const Archive::MoveReport report = Archive::moveItems({kName}, program, usb);
        QCOMPARE(report.failed, QStringList{kName});
        QCOMPARE(Fixture::read(program + "/" + kName), big);
        QCOMPARE(entries(usb), QStringList());
        const Archive::Problem p = Archive::problemOf(report, "archived", "The chosen folder");
        QVERIFY2(p.explanation.contains(kName + " could not be moved: The disk is full"), qPrintable(p.explanation));
    }

    // The copy is synced before it takes its name, its folder after; only
    // then does the source go, and its folder is synced.
    void theSourceGoesOnlyOnceTheCopyIsOnTheDisk()
    {
        TempHome home;
        OtherDisk usb(home.path());
        QVERIFY2(usb.isValid(), "no second file system");
        const QString program = home.path() + "/Hourloom";
        Fixture::write(program + "/" + kName, kProject);
        QStringList steps;
        SafeFile::Testing::setTrace([&](const char *step, const QString &path) {
            const QString where =
                QFileInfo(path).absolutePath() == usb.path() || path == usb.path() ? "usb" : "program";
            steps << QString("%1 %2").arg(step, where);
        });
        QCOMPARE(Archive::moveItem(program, kName, usb.path()).outcome, Archive::MoveOutcome::Moved);
        SafeFile::Testing::setTrace({});
        QCOMPARE(steps,
                 QStringList({"write usb", "sync usb", "rename usb", "sync folder usb", "remove program",
                              "sync folder program"}));
    }

    // What the file was, it stays: its time of last change (set well in
    // the past, so that a copy made now shows) and its permissions, which
    // the usual umask would narrow.
    void theCopyKeepsTimeAndPermissions_data()
    {
        QTest::addColumn<bool>("reinstall");
        QTest::addColumn<int>("mode");
        QTest::newRow("archive 0664") << false << 0664;
        QTest::newRow("reinstall 0664") << true << 0664;
        QTest::newRow("archive read-only 0444") << false << 0444;
        QTest::newRow("archive private 0600") << false << 0600;
    }
    void theCopyKeepsTimeAndPermissions()
    {
        QFETCH(bool, reinstall);
        QFETCH(int, mode);
        TempHome home;
        OtherDisk usb(home.path());
        QVERIFY2(usb.isValid(), "no second file system");
        const QString program = home.path() + "/Hourloom";
        const QString from = reinstall ? usb.path() : program, to = reinstall ? program : usb.path();
        const QString file = Fixture::write(from + "/" + kName, kProject);
        QDir().mkpath(to);
        const struct utimbuf then {
            1500000000, 1500000000
        };   // July 2017
        QCOMPARE(::utime(QFile::encodeName(file).constData(), &then), 0);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);

        QCOMPARE(Archive::moveItem(from, kName, to).outcome, Archive::MoveOutcome::Moved);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(to + "/" + kName).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), mode);
        QCOMPARE(qint64(st.st_mtime), qint64(1500000000));
        QCOMPARE(Fixture::read(to + "/" + kName), kProject);
        QVERIFY(!QFileInfo::exists(file));
    }

    // A sibling folder of the program folder, whose name begins with it, is
    // an archive folder like any other.
    void aSiblingFolderNamedLikeTheProgramFolder()
    {
        TempHome home;
        const QString program = home.path() + "/Hourloom", backup = home.path() + "/Hourloom Backup";
        Fixture::write(program + "/" + kName, kProject);
        QDir().mkpath(backup);
        QVERIFY(!Archive::sameFolder(program, backup));
        const Archive::MoveReport r = Archive::moveItems({kName}, program, backup);
        QCOMPARE(r.moved, QStringList{kName});
        QCOMPARE(Fixture::read(backup + "/" + kName), kProject);
        QCOMPARE(entries(program), QStringList());
    }

    // A file of the same name made in the target while the copy is under
    // way is never replaced: the copy goes, the source stays.
    void anItemMadeAtTheTargetDuringTheCopyIsKept_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("a file") << false;
        QTest::newRow("an empty folder") << true;
    }
    void anItemMadeAtTheTargetDuringTheCopyIsKept()
    {
        QFETCH(bool, folder);
        TempHome home;
        OtherDisk usb(home.path());
        QVERIFY2(usb.isValid(), "no second file system");
        const QString program = home.path() + "/Hourloom";
        Fixture::write(program + "/" + kName, kProject);
        const QString target = usb.path() + "/" + kName;
        SafeFile::Testing::setTrace([&](const char *step, const QString &) {
            if (QByteArray(step) == "sync") {   // the copy is written, not yet named
                if (folder)
                    QDir().mkdir(target);
                else
                    Fixture::write(target, "the user's own\n");
            }
        });
        const Archive::MoveResult r = Archive::moveItem(program, kName, usb.path());
        SafeFile::Testing::setTrace({});
        QCOMPARE(r.outcome, Archive::MoveOutcome::TargetExists);
        QCOMPARE(Fixture::read(program + "/" + kName), kProject);
        QCOMPARE(entries(usb.path()), QStringList{kName});
        if (folder)
            QVERIFY(QFileInfo(target).isDir());
        else
            QCOMPARE(Fixture::read(target), QByteArray("the user's own\n"));
    }

    // A name of 250 bytes of two-byte letters: its hidden copy's name is
    // shortened to fit in 255 bytes, at the end of a letter, and what a
    // kill leaves of it is still tidied away.
    void aLongNameOfTwoByteLettersCrosses()
    {
        TempHome home;
        OtherDisk usb(home.path());
        QVERIFY2(usb.isValid(), "no second file system");
        const QString program = home.path() + "/Hourloom";
        QString name = "0|2024-01-01|Caf";
        while ((name + QString::fromUtf8("\xC3\xA9") + "|1").toUtf8().size() <= 255)
            name += QString::fromUtf8("\xC3\xA9");
        name += "|1";
        Fixture::write(program + "/" + name, kProject);

        SafeFile::Testing::setFault({-1, 0, false, SafeFile::Testing::Stop::BeforeRename});
        Archive::moveItem(program, name, usb.path());
        SafeFile::Testing::clearFault();
        const QStringList left = entries(usb.path());
        QCOMPARE(left.size(), 1);
        const QByteArray raw = QFile::encodeName(left.first());
        QVERIFY(raw.size() <= 255);
        QCOMPARE(QFile::encodeName(QFile::decodeName(raw)), raw);   // no letter cut in two
        QVERIFY2(SafeFile::isCopyLeftover(left.first()), qPrintable(left.first()));

        QCOMPARE(Archive::moveItems({name}, program, usb.path()).moved, QStringList{name});
        QCOMPARE(entries(usb.path()), QStringList{name});
        QCOMPARE(Fixture::read(usb.path() + "/" + name), kProject);
        QCOMPARE(entries(program), QStringList());
    }

    // A hidden copy whose bytes are not the start of the file it was made
    // for may hold something found nowhere else: it stays.
    void aHiddenCopyIsRemovedOnlyWhenItIsTheStartOfItsFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("removed");
        QTest::newRow("nothing yet") << QByteArray() << true;
        QTest::newRow("the start") << kProject.left(30) << true;
        QTest::newRow("the whole") << kProject << true;
        QTest::newRow("other bytes of that length") << QByteArray(30, 'x') << false;
        QTest::newRow("longer") << kProject + "more\n" << false;
    }
    void aHiddenCopyIsRemovedOnlyWhenItIsTheStartOfItsFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, removed);
        TempHome home;
        const QString program = home.path() + "/Hourloom", usb = home.path() + "/usb";
        Fixture::write(program + "/" + kName, kProject);
        const QString temp = Fixture::write(usb + "/." + kName + ".Ab12Cd" + SafeFile::kCopySuffix, bytes);
        Fixture::write(usb + "/.someone else's" + SafeFile::kCopySuffix, "keep\n");
        const LeftoverCopies::Report r = LeftoverCopies::cleanCopies({program, usb});
        QVERIFY(!QFileInfo::exists(temp));   // removed, or kept under the name that says it was told
        QCOMPARE(QFileInfo::exists(temp + ".kept"), !removed);
        QCOMPARE(r.kept.contains(temp + ".kept"), !removed);
        QCOMPARE(Fixture::read(program + "/" + kName), kProject);
        QVERIFY(QFileInfo::exists(usb + "/.someone else's" + SafeFile::kCopySuffix));
    }
};

HL_TEST(ArchiveAcrossDisksTest)
#include "tst_archive_across_disks.moc"
