// Moving projects into and out of the archive folder when a folder cannot
// be synced, and when a link whose target is gone was cut off half-way:
// nothing is removed from where it was before its copy is on the disk.
#include "app/safe_file.h"
#include "archive_fixture.h"
#include "manager/archive.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace ArchiveFixture;

namespace {

const QString kName = QStringLiteral("2|2024-03-01|Acme|Web site|100004");
const QByteArray kProject = "session@#@2024-03-01@#@01:30@#@50.00@#@$75.00@#@Design@#@$75.00@#@\n";

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}

class SweepArchiveTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SafeFile::Testing::clearFault(); }

    // A link archived onto another disk whose folder cannot be synced
    // stays where it was, and no copy of it is left on the disk.
    void aLinkWhoseCopyCannotBeSyncedStays()
    {
        TempHome home;
        const auto usb = otherDisk(home.path());
        QVERIFY2(usb, "no second file system");
        const QString program = home.path() + "/Hourloom";
        QDir().mkpath(program);
        QVERIFY(QFile::link(home.path() + "/projects/" + kName, program + "/" + kName));

        SafeFile::Testing::Fault fault;
        fault.error = EIO;
        fault.failFolderSync = true;
        fault.skip = -1;   // from the first sync on: the move writes no file
        SafeFile::Testing::setFault(fault);
        const Archive::MoveResult r = Archive::moveItem(program, kName, usb->path());
        SafeFile::Testing::clearFault();

        QCOMPARE(r.outcome, Archive::MoveOutcome::Failed);
        QVERIFY2(r.error.contains(QString::fromLocal8Bit(std::strerror(EIO))), qPrintable(r.error));
        QCOMPARE(QFileInfo(program + "/" + kName).symLinkTarget(), home.path() + "/projects/" + kName);
        QCOMPARE(entries(usb->path()), QStringList());
    }

    // A move cut off with the same bytes on both sides is finished only
    // once the copy is on the disk: when its folder cannot be synced, the
    // project stays where it was.
    void aCutOffMoveWhoseCopyCannotBeSyncedKeepsTheSource()
    {
        TempHome home;
        const QString program = home.path() + "/Hourloom";
        const QString archive = home.path() + "/Archive";
        Fixture::write(program + "/" + kName, kProject);
        Fixture::write(archive + "/" + kName, kProject);

        SafeFile::Testing::Fault fault;
        fault.error = EIO;
        fault.failFolderSync = true;
        fault.skip = -1;   // from the first sync on: the move writes no file
        SafeFile::Testing::setFault(fault);
        const Archive::MoveResult r = Archive::moveItem(program, kName, archive);
        SafeFile::Testing::clearFault();

        QCOMPARE(r.outcome, Archive::MoveOutcome::Failed);
        QCOMPARE(Fixture::read(program + "/" + kName), kProject);
        QCOMPARE(Fixture::read(archive + "/" + kName), kProject);
    }

    // A link whose target is gone, cut off after its copy took the name:
    // the move is finished like any other, and the link keeps its target.
    void aCutOffMoveOfALinkToNothingIsFinished()
    {
        TempHome home;
        const QString program = home.path() + "/Hourloom";
        const QString archive = home.path() + "/Archive";
        QDir().mkpath(program);
        QDir().mkpath(archive);
        const QString gone = home.path() + "/gone/" + kName;
        QVERIFY(QFile::link(gone, program + "/" + kName));
        QVERIFY(QFile::link(gone, archive + "/" + kName));

        const Archive::MoveResult r = Archive::moveItem(program, kName, archive);

        QCOMPARE(r.outcome, Archive::MoveOutcome::Moved);
        QCOMPARE(entries(program), QStringList());
        QCOMPARE(QFileInfo(archive + "/" + kName).symLinkTarget(), gone);
    }
};

HL_TEST(SweepArchiveTest)
#include "tst_sweep_archive.moc"
