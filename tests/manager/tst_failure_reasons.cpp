// A project that cannot be deleted is named with the system's reason.
#include "manager/project_list.h"
#include "manager_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace ManagerFixture;

class FailureReasonsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { closeManager(); }

    void aProjectThatCannotBeDeletedSaysWhy()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        const QStringList files = tenProjects();
        managerWindow *w = shownManager();
        // In place of the file, a folder: the system refuses to remove it as
        // a file, whoever runs the test.
        QFile::remove(files.at(3));
        Fixture::write(files.at(3) + "/inside", "x");
        select(w->ProjectListBox, {int(column(w->ProjectListBox, ProjectList::Project).indexOf("P3"))});
        ScriptedDialogs d;
        d.confirm("delete the selected project", true).message("could not be deleted");
        QTest::mousePress(w->DeleteProjectCanvas, Qt::LeftButton);
        QTest::mouseRelease(w->DeleteProjectCanvas, Qt::LeftButton);
        QVERIFY2(d.ok(), d.failures());
        const QString told = d.seen().at(1).explanation;
        QVERIFY2(told.contains(QFileInfo(files.at(3)).fileName() + " (" + QString::fromLocal8Bit(std::strerror(EISDIR))
                               + ")"),
                 qPrintable(told));
        QVERIFY(QFile::exists(files.at(3) + "/inside"));
    }
};

HL_TEST(FailureReasonsTest)
#include "tst_failure_reasons.moc"
