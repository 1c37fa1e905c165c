// Archiving onto another disk where the item is not a plain, still file: a
// link goes over as the same link, and a project file that changes size
// while it is copied stays where it was.
#include "app/safe_file.h"
#include "archive_fixture.h"
#include "manager/archive.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <unistd.h>

using namespace ArchiveFixture;

namespace {

const QByteArray kProject = "#####\n2\n100004\n$75.00\n2024-03-01@#@Invoice Sent@#@\n#####\n\n#####\n50.00\n";
const QString kName = QStringLiteral("2|2024-03-01|Acme|Web site|100004");

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray linkTarget(const QString &path)
{
    char target[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return n < 0 ? QByteArray() : QByteArray(target, int(n));
}

}

class ArchiveCopyFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SafeFile::Testing::setTrace({}); }

    // A project file that is a link is archived as that link: the stick
    // holds a link with the same target (a path beside it or a full one,
    // even one that leads nowhere), and the file it leads to is untouched.
    void aLinkArchivedToAnotherDiskKeepsItsTarget_data()
    {
        QTest::addColumn<QString>("target");   // "%home": the test's home
        QTest::newRow("a full path") << "%home/projects/" + kName;
        QTest::newRow("a path beside it") << "../projects/" + kName;
        QTest::newRow("a path that leads nowhere") << "%home/gone/" + kName;
    }
    void aLinkArchivedToAnotherDiskKeepsItsTarget()
    {
        QFETCH(QString, target);
        TempHome home;
        const auto usb = otherDisk(home.path());
        QVERIFY2(usb, "no second file system");
        target.replace("%home", home.path());
        const QString program = home.path() + "/Hourloom";
        const QString real = Fixture::write(home.path() + "/projects/" + kName, kProject);
        QDir().mkpath(program);
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(program + "/" + kName).constData()),
                 0);

        const Archive::MoveResult r = Archive::moveItem(program, kName, usb->path());
        QCOMPARE(int(r.outcome), int(Archive::MoveOutcome::Moved));
        QCOMPARE(entries(program), QStringList());
        QCOMPARE(entries(usb->path()), QStringList{kName});
        QVERIFY(QFileInfo(usb->path() + "/" + kName).isSymLink());
        QCOMPARE(linkTarget(usb->path() + "/" + kName), QFile::encodeName(target));
        QCOMPARE(Fixture::read(real), kProject);
    }

    // The file grows or shrinks while it is copied onto the stick (another
    // program writes it): no whole copy was made, so it is not removed, and
    // nothing of the copy is on the stick.
    void aFileThatChangesSizeWhileArchivedStays_data()
    {
        QTest::addColumn<bool>("grows");
        QTest::newRow("grows") << true;
        QTest::newRow("shrinks") << false;
    }
    void aFileThatChangesSizeWhileArchivedStays()
    {
        QFETCH(bool, grows);
        TempHome home;
        const auto usb = otherDisk(home.path());
        QVERIFY2(usb, "no second file system");
        const QString program = home.path() + "/Hourloom";
        const QString source = Fixture::write(program + "/" + kName, kProject);
        const QByteArray changed = grows ? kProject + "more\n" : kProject.left(10);
        SafeFile::Testing::setTrace([&](const char *step, const QString &) {
            if (QByteArray(step) == "write")
                Fixture::write(source, changed);
        });
        const Archive::MoveReport report = Archive::moveItems({kName}, program, usb->path());
        SafeFile::Testing::setTrace({});
        QCOMPARE(report.failed, QStringList{kName});
        QCOMPARE(report.moved, QStringList());
        QCOMPARE(Fixture::read(source), changed);
        QCOMPARE(entries(program), QStringList{kName});
        QCOMPARE(entries(usb->path()), QStringList());
    }
};

HL_TEST(ArchiveCopyFaultsTest)
#include "tst_archive_copy_faults.moc"
