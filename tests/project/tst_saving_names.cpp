// What the project's file is called after a save: a project renamed with
// Rename Project is written under its new name when its window closes, even
// though nothing else changed; and versions changed elsewhere that are kept
// aside in the same second each keep their own file.
#include "app/globals.h"
#include "app/list_file.h"
#include "app/safe_file.h"
#include "app/versioned_file.h"
#include "ledger/project_file.h"
#include "project/rename_window.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const QString kName = QStringLiteral("0|2024-03-05|Acme|Website|100001");
const QByteArray kProject = "session@#@2024-03-05@#@01:30@#@50.00@#@$75.00@#@Logo design@#@$75.00@#@\n"
                            "payment@#@2024-03-10@#@$100.00@#@Deposit@#@$100.00@#@\n"
                            "#####\n0\n100001\n$-25.00\n2024-03-05@#@In Progress@#@\n"
                            "#####\nCall the client first\n#####\n50.00\n";

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The time in a kept version's name: "<file> (<why> <time>)", maybe " 2".
QString timeIn(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype open = name.lastIndexOf(QLatin1Char('('));
    return name.mid(open, name.lastIndexOf(QLatin1Char(')')) - open);
}

}

class SavingNamesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ListFile::clearProtection(); }
    void cleanup()
    {
        SafeFile::Testing::setObserver({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Rename Project changes the name alone; closing the window then
    // writes the file under the new name, byte for byte what it held, and
    // the file under the old name goes.
    void closingAfterRenameProjectWritesTheNewName_data()
    {
        QTest::addColumn<QString>("typed");   // into the Rename window; empty: not renamed
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("writes");
        QTest::newRow("renamed") << "Web shop"
                                 << "0|2024-03-05|Acme|Web shop|100001" << 1;
        QTest::newRow("renamed to the name it has") << "Website" << kName << 0;
        QTest::newRow("not renamed") << QString() << kName << 0;
    }
    void closingAfterRenameProjectWritesTheNewName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fileName);
        QFETCH(int, writes);
        TempHome home;
        home.makeProgramFolders();
        const QString file = Fixture::write(gHRLFolder + "/" + kName, kProject);
        QPointer<SessionWindow> w = openProjectWindow(file);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (!typed.isEmpty()) {
            RenameWindow *r = RenameWindow::openFor(w);
            QVERIFY(r);
            r->TextField1->selectAll();
            QTest::keyClicks(r->TextField1, typed);
            QTest::mouseClick(r->PushButton1, Qt::LeftButton);
            QCOMPARE(w->windowTitle(), typed);
        }
        QStringList written;
        SafeFile::Testing::setObserver([&](const QString &path) { written << QFileInfo(path).fileName(); });
        ScriptedDialogs dialogs;
        QVERIFY(w->close());
        SafeFile::Testing::setObserver({});
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(written.count(fileName), writes);
        QCOMPARE(filesIn(gHRLFolder), QStringList{fileName});
        QCOMPARE(Fixture::read(gHRLFolder + "/" + fileName), kProject);
    }

    // A file changed elsewhere twice within one second, each time written
    // over after its version was kept aside: both versions are kept, each
    // in its own file.
    void twoVersionsKeptInOneSecondAreBothKept_data()
    {
        QTest::addColumn<bool>("project");
        QTest::newRow("a project file") << true;
        QTest::newRow("the clients file") << false;
    }
    void twoVersionsKeptInOneSecondAreBothKept()
    {
        QFETCH(bool, project);
        // Tried again in the rare case that the second ends between the two.
        for (int attempt = 0; attempt < 5; ++attempt) {
            TempHome home;
            home.makeProgramFolders();
            const QString path = project ? gHRLFolder + "/" + kName : gDataFolder + "/" + QStringLiteral("Clients");
            const QByteArray ours = project ? kProject : QByteArray("Acme@#@Jane@#@\n");
            const QByteArray first = ours + (project ? "" : "First@#@Ann@#@\n");
            const QByteArray second = ours + (project ? "" : "Second@#@Bob@#@\n");
            QByteArray theirsFirst = first, theirsSecond = second;
            if (project) {
                theirsFirst.replace("\n50.00\n", "\n60.00\n");
                theirsSecond.replace("\n50.00\n", "\n70.00\n");
            }
            Fixture::write(path, ours);
            QStringList kept;
            if (project) {
                SaveBasis basis{true, ours, ours, VersionedFile::otherVersionsFolder(), false};
                QByteArray mine = ours;
                for (const QByteArray &theirs : {theirsFirst, theirsSecond}) {
                    Fixture::write(path, theirs);
                    mine.replace("Logo design", "Logo design!");
                    const SaveResult r = saveProjectFile(gHRLFolder, kName, mine, path, basis);
                    QCOMPARE(r.outcome, SaveResult::Saved);
                    kept << r.otherVersion;
                    basis.read = basis.saved = mine;
                }
            } else {
                FileVersion version;
                version.remember(ours, ours);
                QByteArray mine = ours;
                for (const QByteArray &theirs : {theirsFirst, theirsSecond}) {
                    Fixture::write(path, theirs);
                    mine += "Mine@#@Me@#@\n";
                    const VersionedWrite r = VersionedFile::write(path, mine, version);
                    QCOMPARE(r.outcome, VersionedWrite::Written);
                    kept << r.otherVersion;
                }
            }
            if (timeIn(kept.at(0)) != timeIn(kept.at(1)))
                continue;
            QVERIFY(kept.at(0) != kept.at(1));
            QCOMPARE(filesIn(VersionedFile::otherVersionsFolder()).size(), 2);
            QCOMPARE(Fixture::read(kept.at(0)), theirsFirst);
            QCOMPARE(Fixture::read(kept.at(1)), theirsSecond);
            return;
        }
        QFAIL("every attempt spanned two seconds");
    }
};

HL_TEST(SavingNamesTest)
#include "tst_saving_names.moc"
