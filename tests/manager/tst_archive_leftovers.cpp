// What an archive or a reinstall onto another disk leaves when it is cut
// off, as the next archive or reinstall of that folder finds it: a project
// whole on both sides is moved on, a hidden copy whole elsewhere goes, and
// any other is kept and told once.
#include "app/folder_tree.h"
#include "app/safe_file.h"
#include "app/single_window.h"
#include "archive_fixture.h"
#include "manager/archive.h"
#include "manager/archive_window.h"
#include "manager/project_list.h"
#include "manager_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <memory>
#include <unistd.h>

using namespace ManagerFixture;

namespace {

const QString kName = QStringLiteral("2|2024-03-01|Acme|Web site|100004");

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder on another file system than the test's home; none when this
// machine has no second one at hand.
std::unique_ptr<QTemporaryDir> otherDisk(const QString &home)
{
    for (const QString &base :
         {ArchiveFixture::otherFileSystemBase(), qEnvironmentVariable("HOURLOOM_TEST_SMALL_FS")}) {
        if (base.isEmpty() || !QFileInfo(base).isDir()
            || ArchiveFixture::deviceOf(base) == ArchiveFixture::deviceOf(home))
            continue;
        auto dir = std::make_unique<QTemporaryDir>(base + "/hl-usb-XXXXXX");
        if (dir->isValid())
            return dir;
    }
    return {};
}

// The manager's "Archive selected projects..." on the row of `name`, into
// `folder`, as the user gives it.
void archiveRow(managerWindow *w, const QString &name, const QString &folder, ScriptedDialogs &d)
{
    const int row = column(w->ProjectListBox, ProjectList::Project).indexOf(name.section('|', 3, 3));
    QVERIFY(row >= 0);
    select(w->ProjectListBox, {row});
    d.chooseFolder(folder);
    QVERIFY(w->_FileArchiveProjects_Action());
}

// "Reinstall achived projects..." from `folder`, the row of `name` clicked
// and "Reinstall" pressed.
void reinstallRow(managerWindow *w, const QString &name, const QString &folder, ScriptedDialogs &d)
{
    d.chooseFolder(folder);
    w->_FileReinstallachivedprojects_Action();
    ArchiveWindow *a = existing<ArchiveWindow>();
    QVERIFY(a);
    const int row = column(a->ArchiveListbox, Archive::FileName).indexOf(name);
    QVERIFY(row >= 0);
    QTest::mouseClick(a->ArchiveListbox->viewport(), Qt::LeftButton, {},
                      a->ArchiveListbox->visualRect(a->ArchiveListbox->model()->index(row, 1)).center());
    QTest::mouseClick(a->PushButton1, Qt::LeftButton);
    a->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

class ArchiveLeftoversTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        SafeFile::Testing::clearFault();
        closeManager();
    }

    // Killed after the copy took the project's name and before the source
    // went: the next archive (or reinstall) finds the same bytes on both
    // sides and finishes the move, without a word.
    void aMoveCutOffWithTheProjectOnBothSidesIsFinished_data()
    {
        QTest::addColumn<bool>("reinstall");
        QTest::newRow("archive") << false;
        QTest::newRow("reinstall") << true;
    }
    void aMoveCutOffWithTheProjectOnBothSidesIsFinished()
    {
        QFETCH(bool, reinstall);
        TempHome home;
        WindowsClosedAtEnd closed;
        const auto usbDir = otherDisk(home.path());
        if (!usbDir)
            QSKIP("no second file system at hand");
        const QString usb = usbDir->path();
        home.makeProgramFolders();
        const QByteArray bytes = projectContent("2", "100004", "$1,275.50", 30);
        const QString from = reinstall ? usb : gHRLFolder, to = reinstall ? gHRLFolder : usb;
        Fixture::write(from + "/" + kName, bytes);
        SafeFile::Testing::setFault({-1, 0, false, SafeFile::Testing::Stop::AfterRename});
        Archive::moveItem(from, kName, to);
        SafeFile::Testing::clearFault();
        QCOMPARE(Fixture::read(from + "/" + kName), bytes);   // on both sides, as the kill left it
        QCOMPARE(Fixture::read(to + "/" + kName), bytes);

        managerWindow *w = shownManager();
        ScriptedDialogs d;   // nothing to tell
        if (reinstall)
            reinstallRow(w, kName, usb, d);
        else
            archiveRow(w, kName, usb, d);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(entries(from), reinstall ? QStringList() : QStringList{"Data"});
        QCOMPARE(Fixture::read(to + "/" + kName), bytes);
    }

    // An item of the name that is not the same stays, and so does the
    // project: the user is told, and nothing is removed.
    void anItemOfTheNameThatDiffersIsNeverTakenForTheCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("other bytes of that length") << "bytes";
        QTest::newRow("the start only") << "start";
        QTest::newRow("a link to the project") << "link";
        QTest::newRow("the same file under two names") << "hard link";
        QTest::newRow("the same bytes, but the copy reads short") << "short read";
    }
    void anItemOfTheNameThatDiffersIsNeverTakenForTheCopy()
    {
        QFETCH(QString, kind);
        TempHome home;
        home.makeProgramFolders();
        const QByteArray bytes = projectContent("2", "100004", "$1,275.50");
        const QString source = Fixture::write(gHRLFolder + "/" + kName, bytes);
        const QString archive = home.path() + "/Archive";
        QDir().mkpath(archive);
        const QString target = archive + "/" + kName;
        if (kind == "bytes")
            Fixture::write(target, QByteArray(bytes.size(), 'x'));
        else if (kind == "start")
            Fixture::write(target, bytes.left(20));
        else if (kind == "link")
            QVERIFY(QFile::link(source, target));
        else if (kind == "short read") {
            Fixture::write(target, bytes);
            FolderTree::Testing::setFault({QFile::encodeName(target), -1, 30, EIO});
        } else
            QVERIFY(::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0);
        const QByteArray there = QFileInfo(target).isSymLink() ? QByteArray() : Fixture::read(target);
        if (kind == "short read")
            QCOMPARE(there, bytes);
        const Archive::MoveResult r = Archive::moveItem(gHRLFolder, kName, archive);
        FolderTree::Testing::clearFault();
        QCOMPARE(r.outcome, Archive::MoveOutcome::TargetExists);
        QCOMPARE(Fixture::read(source), bytes);
        if (kind == "link")
            QCOMPARE(QFileInfo(target).symLinkTarget(), source);
        else
            QCOMPARE(Fixture::read(target), there);
    }

    // Hidden copies a cut-off archive left in the archive folder: the next
    // archive into it removes one whose bytes are the start of its project,
    // and tells of any other, once.
    void hiddenCopiesInTheArchiveFolderAreTidiedOrToldOnce()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        const QString archive = home.path() + "/Archive";
        const QString p0 = QFileInfo(files.at(0)).fileName(), p1 = QFileInfo(files.at(1)).fileName();
        const QString whole = Fixture::write(archive + "/." + p0 + ".Ab12Cd" + SafeFile::kCopySuffix,
                                             Fixture::read(files.at(0)).left(10));
        const QString foreign =
            Fixture::write(archive + "/." + p1 + ".Zz98Yx" + SafeFile::kCopySuffix, "nowhere else\n");
        managerWindow *w = shownManager();
        {
            ScriptedDialogs d;
            d.chooseFolder(archive).message("cut off");
            select(w->ProjectListBox, {int(column(w->ProjectListBox, ProjectList::Project).indexOf("P2"))});
            QVERIFY(w->_FileArchiveProjects_Action());
            QVERIFY2(d.ok(), d.failures());
            const QString told = d.seen().last().explanation;
            QVERIFY2(told.contains(foreign + ".kept"), qPrintable(told));
        }
        QVERIFY(!QFileInfo::exists(whole));
        QCOMPARE(Fixture::read(foreign + ".kept"), QByteArray("nowhere else\n"));
        ScriptedDialogs quiet;   // told once
        archiveRow(w, files.at(3), archive, quiet);
        QVERIFY2(quiet.ok(), quiet.failures());
        QCOMPARE(Fixture::read(foreign + ".kept"), QByteArray("nowhere else\n"));
    }

    // A cut-off reinstall's hidden copy in the program folder, whole in the
    // archive, goes when that archive is next reinstalled from.
    void aReinstallsHiddenCopyGoesWhenItsArchiveIsVisited()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString archive = home.path() + "/Archive";
        const QByteArray bytes = projectContent("2", "100004", "$1,275.50");
        Fixture::write(archive + "/" + kName, bytes);
        Fixture::write(archive + "/0|2024-05-01|Bolt|Logo|100005", projectContent("0", "100005", "$5.00"));
        const QString temp = Fixture::write(gHRLFolder + "/." + kName + ".Ab12Cd" + SafeFile::kCopySuffix + ".kept",
                                            bytes.left(40));   // told at a start already
        managerWindow *w = shownManager();
        ScriptedDialogs quiet;
        reinstallRow(w, "0|2024-05-01|Bolt|Logo|100005", archive, quiet);
        QVERIFY2(quiet.ok(), quiet.failures());
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(Fixture::read(archive + "/" + kName), bytes);
    }
};

HL_TEST(ArchiveLeftoversTest)
#include "tst_archive_leftovers.moc"
