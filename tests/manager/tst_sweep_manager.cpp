// Mistakes in the manager's code that no other test would notice: each case
// here fails when one plausible slip is made in the code it drives.
#include "app/list_box.h"
#include "app/safe_file.h"
#include "app/single_window.h"
#include "manager/archive_window.h"
#include "manager/manager_window.h"
#include "manager/picture_button.h"
#include "manager/project_list.h"
#include "manager_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ManagerFixture;

namespace {

// Makes a file whose name is the given bytes, which need not be valid text.
bool makeRawFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "x\n", 2) == 2;
    ::close(fd);
    return written;
}

}

class SweepManagerTest : public QObject {
    Q_OBJECT

private slots:
    // A name that is not valid text is told once; when it is gone and
    // another such name has come, that one is told too, though as many
    // names are refused as before.
    void anotherRefusedNameIsToldAgain()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-02-02", "Acme", "Logo", "100001", "$5.00");
        const QByteArray first = QFile::encodeName(gHRLFolder) + "/2|2024-03-01|Caf\xE9|Menu|100002";
        const QByteArray second = QFile::encodeName(gHRLFolder) + "/2|2024-03-01|Th\xE9|Menu|100003";
        QVERIFY(makeRawFile(first));
        const auto removeThem = qScopeGuard([&] {
            ::unlink(first.constData());
            ::unlink(second.constData());
        });

        ScriptedDialogs d;
        d.message("cannot be opened");
        managerWindow *w = shownManager();
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(d.seen().at(0).explanation.contains("Caf\\xE9"));

        QCOMPARE(::rename(first.constData(), second.constData()), 0);
        d.message("cannot be opened");
        w->getProjectsList();
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(d.seen().size(), 2);
        QVERIFY(d.seen().at(1).explanation.contains("Th\\xE9"));
        QVERIFY(!d.seen().at(1).explanation.contains("Caf\\xE9"));

        // Once no name is refused, nothing is told.
        QCOMPARE(::unlink(second.constData()), 0);
        w->getProjectsList();
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(d.seen().size(), 2);
        closeManager();
    }

    // Deleted, a project's removal is on the disk before the list shows it
    // gone: the program folder is synced after each file goes.
    void aDeletionIsSyncedToTheDisk()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = shownManager();
        select(w->ProjectListBox, {4});
        QStringList steps;
        SafeFile::Testing::setTrace([&](const char *step, const QString &path) {
            if (QFile::exists(files.at(4)))
                return;   // before the removal
            steps << QString::fromLatin1(step) + " " + QFileInfo(path).absoluteFilePath();
        });
        const auto untrace = qScopeGuard([] { SafeFile::Testing::setTrace({}); });
        ScriptedDialogs d;
        d.confirm("delete the selected project", true);
        QTest::mousePress(w->DeleteProjectCanvas, Qt::LeftButton);
        QTest::mouseRelease(w->DeleteProjectCanvas, Qt::LeftButton);
        QVERIFY2(d.ok(), d.failures());
        QVERIFY(!QFile::exists(files.at(4)));
        QVERIFY2(steps.contains("sync folder " + QFileInfo(gHRLFolder).absoluteFilePath()),
                 qPrintable(steps.join('\n')));
        closeManager();
    }

    // A link to a pipe or a device is no project: opening it would hang or
    // read what is no file.
    void linksToWhatIsNoFileGiveNoRow()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString kept = addProject("2", "2024-03-01", "Acme", "Logo", "100001", "$5.00");
        const QByteArray pipe = QFile::encodeName(home.path() + "/pipe");
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        QVERIFY(QFile::link(QFile::decodeName(pipe), gHRLFolder + "/2|2024-03-02|Acme|Pipe|100002"));
        QVERIFY(QFile::link("/dev/null", gHRLFolder + "/2|2024-03-03|Acme|Null|100003"));
        QCOMPARE(ProjectList::projectFileNames(gHRLFolder), QStringList{QFileInfo(kept).fileName()});
    }

    // The program folder chosen as the archive folder by another path (a
    // link to it, a trailing "/.") is still the program folder: Reinstall
    // says so and moves nothing.
    void reinstallingFromTheProgramFolderByAnotherPathIsRefused_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("a link to it") << "link";
        QTest::newRow("with /. at its end") << "dot";
    }
    void reinstallingFromTheProgramFolderByAnotherPathIsRefused()
    {
        QFETCH(QString, way);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QString file = addProject("2", "2024-03-01", "Acme", "Logo", "100001", "$5.00");
        QString folder = gHRLFolder + "/.";
        if (way == "link") {
            folder = home.path() + "/Programs";
            QVERIFY(QFile::link(gHRLFolder, folder));
        } else if (way != "dot") {
            QFAIL(qPrintable("unknown way " + way));
        }
        const QByteArray before = Fixture::read(file);
        managerWindow *w = shownManager();
        ScriptedDialogs d;
        d.chooseFolder(folder);
        w->_FileReinstallachivedprojects_Action();
        ArchiveWindow *a = existing<ArchiveWindow>();
        QVERIFY(a);
        const auto closeIt = qScopeGuard([] {
            if (exists<ArchiveWindow>())
                existing<ArchiveWindow>()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        QVERIFY(QTest::qWaitForWindowExposed(a));
        QCOMPARE(a->ArchiveListbox->rowCount(), 1);
        const QRect cell = a->ArchiveListbox->visualRect(a->ArchiveListbox->model()->index(0, 1));
        QTest::mouseClick(a->ArchiveListbox->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(a->PushButton1->isEnabled());
        d.message("These projects are already in the program folder.");
        QTest::mouseClick(a->PushButton1, Qt::LeftButton);
        QVERIFY2(d.ok(), d.failures());
        QCOMPARE(d.seen().last().message, QString("These projects are already in the program folder."));
        QCOMPARE(Fixture::read(file), before);
        QCOMPARE(a->ArchiveListbox->rowCount(), 1);
        closeManager();
    }
};

HL_TEST(SweepManagerTest)
#include "tst_sweep_manager.moc"
